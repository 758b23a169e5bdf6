/*
 * Plays the level's display as a player would, with key taps and clicks on drawn text, and checks
 * the screen state, clock, cursor, run and drawn texts that result. A test first sets Wire or
 * restore if it needs a special setup, then calls OpenLevel, which builds the scene and hands back
 * the display. Input changes the screen state first, and the new screen's texts are looked up once
 * a frame has drawn them. The save tests also have to wait for a worker before the outcome can
 * reach the screen.
 */
#include "HudTestFixture.h"

#include "run/GameProgressSavedRun.h"
#include "run/SaveManagerFakes.h"

#include <fstream>

namespace velmora::test {
namespace {

class HudInputTests : public HudTest {
protected:
    /// What a real save manager saves through; kept past the scene, which goes in TearDown.
    FakeCoinStock stock;
    // Empty until a test's Wire builds it from the run. The save manager is given its address, so
    // it must not be emplaced again while that manager is in use.
    std::optional<GameProgressSavedRun> saved;
};

// Pausing has to stop the game clock as well as open the screen, and Resume has to undo all of it:
// the state, the time scale back to 1 and the cursor locked again for looking around.
TEST_F(HudInputTests, ThePauseKeyPausesAndResumeResumes) {
    VelmoraHUD& display = OpenLevel();
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
    Tap("escape");
    ASSERT_TRUE(display.Screens().State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_NE(Drawn("Paused"), nullptr);
    ClickText("Resume");
    EXPECT_FALSE(display.Screens().State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
}

// The confirmation lies on top of the pause screen, so cancelling takes away that one layer and
// leaves the game paused.
TEST_F(HudInputTests, MainMenuAsksFirstAndCancelReturnsToThePauseScreen) {
    VelmoraHUD& display = OpenLevel();
    Tap("escape");
    ClickText("Main menu");
    ASSERT_TRUE(display.Screens().State().leaveConfirmation);
    // Gives the display a frame to draw the question before Drawn searches for it.
    Frame();
    ASSERT_NE(Drawn("Return to the main menu?"), nullptr);
    ClickText("Cancel  [Esc]");
    EXPECT_FALSE(display.Screens().State().leaveConfirmation);
    EXPECT_TRUE(display.Screens().State().paused);
    Frame();
    EXPECT_NE(Drawn("Paused"), nullptr);
}

// One press of Escape closes one layer. The first takes away the question and leaves the pause,
// the second ends the pause; a press that reached both layers would drop the player straight back
// into the game.
TEST_F(HudInputTests, EscapeClosesTheLeaveConfirmationBeforeThePause) {
    VelmoraHUD& display = OpenLevel();
    Tap("escape");
    ClickText("Quit Game");
    Frame();
    ASSERT_NE(Drawn("Quit game?"), nullptr);
    Tap("escape");
    EXPECT_FALSE(display.Screens().State().leaveConfirmation);
    EXPECT_TRUE(display.Screens().State().paused);
    Tap("escape");
    EXPECT_FALSE(display.Screens().State().paused);
}

// Three layers are open here: controls inside settings inside pause. The first Escape must be used
// up by the controls page, or the settings would close along with it; the second closes the
// settings and leaves the pause.
TEST_F(HudInputTests, ABackInsideTheSettingsControlsIsConsumedByTheDialog) {
    VelmoraHUD& display = OpenLevel();
    Tap("escape");
    ClickText("Settings");
    ASSERT_TRUE(display.Screens().State().optionsOpen);
    Frame();
    ClickText("Controls");
    ASSERT_TRUE(SettingsPanel::ControlsOpen());
    Tap("escape");
    EXPECT_FALSE(SettingsPanel::ControlsOpen());
    EXPECT_TRUE(display.Screens().State().optionsOpen);
    Tap("escape");
    EXPECT_FALSE(display.Screens().State().optionsOpen);
    EXPECT_TRUE(display.Screens().State().paused);
}

// The lists are indexed by floor, and each floor shows a different case. Floor 3 is accessible but
// not authorized, floor 2 is where the lift stands, floor 0 is authorized but not accessible, and
// floor 1 alone passes every condition and can be pressed.
TEST_F(HudInputTests, ALiftRowAsksTheLiftToTravelAndOnlyAllowedRowsArePressable) {
    FakeLift lift;
    lift.authorized = {true, true, true, false};
    lift.accessible = {false, true, true, true};
    lift.floor = 2;
    VelmoraHUD& display = OpenLevel();
    display.OpenCargoElevator(&lift);
    Frame();
    const std::vector<std::string> rows{"Layer 3 · Not authorized", "Layer 2 · You are here", "Layer 1",
                                        "Layer 0 · Excavate landing"};
    // Starts above the screen, so the top row passes even at y = 0. The growing y then proves that
    // the rows run from the highest layer down to the lowest.
    float previousY = -1.0f;
    for (const auto& row : rows) {
        const engine::gui::GuiDrawnItem* item = Drawn(row);
        ASSERT_NE(item, nullptr) << row;
        EXPECT_GT(item->rect.y, previousY) << row;
        previousY = item->rect.y;
    }
    // Both refused rows are clicked before the allowed one, while the list of travels is still
    // empty, so a wrongly accepted click can't hide behind the valid one.
    ClickText("Layer 3 · Not authorized");
    ClickText("Layer 2 · You are here");
    EXPECT_TRUE(lift.travels.empty());
    ClickText("Layer 1");
    EXPECT_EQ(lift.travels, std::vector<int>{1});
    // A successful choice also closes the lift panel and gives the mouse back to the game.
    EXPECT_FALSE(display.Screens().State().elevatorOpen);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
}

TEST_F(HudInputTests, SaveGameReportsProgressSavedWithAWritableSaveFolder) {
    const std::filesystem::path folder = engine::Application::PersistentDataPath() / "saves";
    std::filesystem::create_directories(folder);
    SaveManager* saves = nullptr;
    // The lambda captures locals by reference and has run by the time OpenLevel returns, which is
    // what makes the saves pointer usable afterwards.
    Wire = [&](engine::Scene& scene) {
        // The saved run must exist before the manager is initialized, because the manager is given
        // its address.
        saved.emplace(*run);
        auto& manager = scene.CreateGameObject("Save manager").AddComponent<SaveManager>();
        manager.Initialize(&stock, &*saved, folder / "bunker-save.json");
        hud->Initialize(run, nullptr, nullptr, &manager, nullptr);
        saves = &manager;
    };
    VelmoraHUD& display = OpenLevel();
    Tap("escape");
    ClickText("Save game");
    // The save is written on the save worker; the feedback comes with the first frame after it reported.
    ASSERT_TRUE(saves->WaitForPendingSave());
    Frame();
    EXPECT_EQ(display.PauseSaveStatus(), std::optional<std::string>("Progress saved"));
    // The frame before took up the worker's report and set the status; this one draws it.
    Frame();
    EXPECT_NE(Drawn("Progress saved"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder / "bunker-save.json"));
}

// A plain file stands where the folder should be, so no save file can be created beneath it,
// whatever rights the user running the test has.
TEST_F(HudInputTests, SaveGameAsksToRetryWhenTheSaveFolderCannotBeWritten) {
    const std::filesystem::path blocker = engine::Application::PersistentDataPath() / "not-a-folder";
    SaveManager* saves = nullptr;
    // The temporary stream is closed at the end of this statement, so the blocking file is on disk
    // before the level opens.
    std::ofstream(blocker) << "a file where the save folder should be";
    Wire = [&](engine::Scene& scene) {
        saved.emplace(*run);
        auto& manager = scene.CreateGameObject("Save manager").AddComponent<SaveManager>();
        manager.Initialize(&stock, &*saved, blocker / "bunker-save.json");
        hud->Initialize(run, nullptr, nullptr, &manager, nullptr);
        saves = &manager;
    };
    OpenLevel();
    Tap("escape");
    ClickText("Save game");
    // The click's own frames may already have taken the worker's report, so only the screen tells the outcome.
    saves->WaitForPendingSave();
    Frame();
    EXPECT_NE(Drawn("Save failed · Please retry"), nullptr);
}

// On a new run the last skill of the tree can't be learned yet. Pinning it is still accepted, so
// the refusal has to come from the shortcut, which must neither grant the skill nor spend a point.
TEST_F(HudInputTests, QuickBuyWithAPinnedSkillThatCannotBeLearnedLearnsNothing) {
    OpenLevel();
    // The ids are copied out through a lambda called on the spot, which lets the list be const.
    const std::vector<SkillId> all = [&] {
        std::vector<SkillId> ids;
        for (const auto& skill : run->SkillTree().All()) {
            ids.push_back(skill.Id());
        }
        return ids;
    }();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(all.empty());
    ASSERT_TRUE(run->SelectQuickBuy(all.back()));
    // Shift has to stay down during the tap, since the shortcut is the two keys together.
    engine::ScriptedInput::PressKey("leftShift");
    Tap("r");
    engine::ScriptedInput::ReleaseKey("leftShift");
    EXPECT_FALSE(run->HasSkill(all.back()));
    EXPECT_EQ(run->SpentSkillPoints(), 0);
}

TEST_F(HudInputTests, QuickBuyLearnsThePinnedSkillWhenItCanBeLearned) {
    OpenLevel();
    // Fills and banks the bag until the first skill point is available. The limit of 200 rounds
    // turns a run that earns nothing into a failed assertion further down instead of an endless
    // loop.
    for (int i = 0; i < 200 && run->AvailableSkillPoints() == 0; ++i) {
        run->DepositCoins(run->CollectCoinsImmediately(run->CarryCapacity()), true);
    }
    std::optional<SkillId> learnable;
    for (const auto& skill : run->SkillTree().All()) {
        // A skill with no lock reason that is not yet owned can be learned now; the first such
        // skill in the tree's order is taken.
        if (!run->HasSkill(skill.Id()) && !run->SkillLockReason(skill.Id())) {
            learnable = skill.Id();
            break;
        }
    }
    ASSERT_TRUE(learnable.has_value());
    ASSERT_TRUE(run->SelectQuickBuy(*learnable));
    engine::ScriptedInput::PressKey("leftShift");
    Tap("r");
    engine::ScriptedInput::ReleaseKey("leftShift");
    EXPECT_TRUE(run->HasSkill(*learnable));
}

// The setting is read at each loss of focus. With background play allowed the game runs on but the
// cursor is still released; once it is switched off, the same call pauses and stops the clock.
TEST_F(HudInputTests, LosingFocusPausesUnlessBackgroundPlayIsAllowed) {
    VelmoraHUD& display = OpenLevel();
    PresentationSettings::SetAllowBackgroundPlay(true);
    display.OnApplicationFocus(false);
    EXPECT_FALSE(display.Screens().State().paused);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    PresentationSettings::SetAllowBackgroundPlay(false);
    display.OnApplicationFocus(false);
    EXPECT_TRUE(display.Screens().State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(HudInputTests, TheSteamOverlayPausesTheGameUntilThePlayerResumes) {
    VelmoraHUD& display = OpenLevel();
    overlay.open = true;
    Frame();
    EXPECT_TRUE(display.Screens().State().paused);
    overlay.open = false;
    // Several frames with the overlay closed show that the pause is not lifted on its own a little
    // later.
    Frames(3);
    EXPECT_TRUE(display.Screens().State().paused);
}

// 3723.0004 seconds are 1 hour, 2 minutes, 3 seconds and 0.4 of a millisecond. The part of a
// millisecond is rounded up, hence the ending .001.
TEST_F(HudInputTests, TheResultsOpenOnTheFirstFrameOfACompletedRun) {
    restore = CompletedRun(3723.0004);
    VelmoraHUD& display = OpenLevel();
    // Checked before any further frame: the results must already be open when OpenLevel returns.
    EXPECT_TRUE(display.Screens().State().completionOpen);
    Frame();
    EXPECT_NE(Drawn("Every last coin."), nullptr);
    EXPECT_NE(Drawn("01:02:03.001"), nullptr);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
}

TEST_F(HudInputTests, TheResultsStayClosedWhileTheEndingPlays) {
    restore = CompletedRun(100.0);
    FakeEnding ending;
    ending.playing = true;
    Wire = [&](engine::Scene&) {
        // The ending is handed over before Initialize, so the display knows that it is playing
        // from the moment it is wired to a completed run.
        hud->SetEnding(&ending);
        hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
    };
    VelmoraHUD& display = OpenLevel();
    EXPECT_FALSE(display.Screens().State().completionOpen);
}

// OpenLevel has already wired the display here, so the later session must not replace that wiring,
// and its status text must not appear.
TEST_F(HudInputTests, ASecondWiringIsIgnored) {
    VelmoraHUD& display = OpenLevel();
    FakeSession session;
    session.status = "Saved by the session";
    display.InitializeSession(run, nullptr, &session);
    Frame();
    EXPECT_EQ(Drawn("Saved by the session"), nullptr);
}

TEST_F(HudInputTests, AWiringWithoutASessionNamesItAndBindsNothing) {
    // An empty Wire leaves the display unwired, so the calls below are the first it gets.
    Wire = [](engine::Scene&) {};
    VelmoraHUD& display = OpenLevel();
    try {
        display.InitializeSession(run, nullptr, nullptr);
        // Reached only when nothing was thrown; it fails the test and leaves it at once.
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "session");
    }
    FakeSession session;
    session.status = "Saved by the session";
    // The refused call must not count as the one wiring a display accepts. If it did, this valid
    // session would be ignored and its status would not be drawn.
    display.InitializeSession(run, nullptr, &session);
    Frame();
    EXPECT_NE(Drawn("Saved by the session"), nullptr);
}

} // namespace
} // namespace velmora::test
