/*
 * Checks the display's dealings with the rest of the game: freeing a stuck player, leaving the
 * level, going on after a completed run, and marking the tool in hand. Fakes stand in for session,
 * lift, pump and station, and tests switch their results to make a save or a continuation fail.
 * Those that write to the shared log let a test compare the order of calls across several objects.
 * As elsewhere, Wire, restore and the fakes' results are set before OpenLevel, and buttons are
 * clicked by the text they draw.
 */
#include "HudTestFixture.h"

#include "presentation/ui/art/ThemeFaceArt.h"

#include "engine/render/Texture2D.h"

#include "tools/player/FirstPersonController.h"

#include "engine/physics/CharacterController.h"

#include <algorithm>

namespace velmora::test {
namespace {

class HudScreenFactsTests : public HudTest {
protected:
    /// A session level with a player body standing at its spawn point (0, 1, 0).
    void WireSessionWithBody() {
        // All fakes write to one list, since separate lists could not show which of them was
        // called first.
        session.log = &log;
        lift.log = &log;
        pump.log = &log;
        Wire = [this](engine::Scene& scene) {
            auto& player = scene.CreateGameObject("Player");
            // The body is placed before the session is wired to its transform. This is the
            // position Unstuck brings the player back to, so moving it later counts as having
            // strayed.
            player.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
            auto& capsule = player.AddComponent<engine::CharacterController>();
            capsule.SetHeight(1.8f);
            capsule.SetRadius(0.35f);
            engine::GameObject& eye = player.CreateChild("Player camera");
            body = &player.AddComponent<FirstPersonController>();
            body->Initialize(eye.GetTransform(), hud, nullptr, nullptr);
            hud->InitializeSession(run, &player.GetTransform(), &session);
            hud->SetCargoElevator(&lift);
            hud->SetSalvageAutomation(&pump);
        };
    }

    // The fakes are members because the scene holds their addresses; as members they are destroyed
    // after TearDown.
    FakeSession session;
    FakeLift lift;
    FakePump pump;
    FirstPersonController* body = nullptr;
    std::vector<std::string> log;
};

// The player is moved to (5, 9, 5) during a lift ride and has to end at the spawn point again. The
// ride is cancelled first, so that it can't carry the player on, and the save comes last, after
// the walk has been forgotten.
TEST_F(HudScreenFactsTests, UnstuckCancelsTheRideTeleportsForgetsTheWalkChargesAMinuteAndSaves) {
    WireSessionWithBody();
    VelmoraHUD& display = OpenLevel();
    // The game is not paused yet, and Unstuck belongs to the pause screen.
    EXPECT_FALSE(display.CanUnstuck());
    display.SetElevatorMoving(true);
    display.EditScreens().PauseForOutsideOverlay();
    body->GetGameObject().GetTransform().SetPosition({5.0f, 9.0f, 5.0f});
    // Read just before the call, so that the difference of 60 seconds is the penalty alone and not
    // time played.
    const double before = run->ExactPlayTimeSeconds();
    ASSERT_TRUE(display.CanUnstuck());
    ASSERT_TRUE(display.TryUnstuck());
    EXPECT_EQ(log, (std::vector<std::string>{"cancel ride", "forget walk", "save"}));
    const engine::Vector3 at = body->GetGameObject().GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
    EXPECT_EQ(run->UnstuckUses(), 1);
    EXPECT_NEAR(run->ExactPlayTimeSeconds() - before, 60.0, 1e-6);
    EXPECT_FALSE(display.Screens().State().paused);
    EXPECT_EQ(display.Notification(), std::optional<std::string>("UNSTUCK · +60 seconds to your final time"));
}

// The deposit takes the place of the ride in the log: Unstuck cancels what is under way, and with
// no lift moving there is no ride to cancel.
TEST_F(HudScreenFactsTests, UnstuckCancelsTheActiveStationsDeposit) {
    WireSessionWithBody();
    VelmoraHUD& display = OpenLevel();
    FakeStation& station = engine::GameObject::Create("Deposit station").AddComponent<FakeStation>();
    station.log = &log;
    ASSERT_TRUE(run->TryBeginDeposit(&station));
    display.EditScreens().PauseForOutsideOverlay();
    ASSERT_TRUE(display.TryUnstuck());
    EXPECT_EQ(log, (std::vector<std::string>{"cancel deposit", "forget walk", "save"}));
    EXPECT_FALSE(station.depositing);
}

// The teleport and the penalty are not rolled back when the save fails; the message tells the
// player to save again.
TEST_F(HudScreenFactsTests, UnstuckSaysWhenItsSaveFailedButTheTeleportAndPenaltyStand) {
    WireSessionWithBody();
    session.saveWorks = false;
    VelmoraHUD& display = OpenLevel();
    display.EditScreens().PauseForOutsideOverlay();
    ASSERT_TRUE(display.TryUnstuck());
    EXPECT_EQ(run->UnstuckUses(), 1);
    EXPECT_EQ(display.Notification(),
              std::optional<std::string>("UNSTUCK · +60 seconds · Save failed; please retry saving"));
}

TEST_F(HudScreenFactsTests, UnstuckIsOnlyOfferedOnThePauseScreensMainPage) {
    WireSessionWithBody();
    VelmoraHUD& display = OpenLevel();
    display.EditScreens().PauseForOutsideOverlay();
    // The flags are set directly to reach each sub-page without clicks. Either of them alone has
    // to block Unstuck, and the refused attempt must not count as a use.
    display.EditScreens().Edit().optionsOpen = true;
    EXPECT_FALSE(display.CanUnstuck());
    EXPECT_FALSE(display.TryUnstuck());
    display.EditScreens().Edit().optionsOpen = false;
    display.EditScreens().Edit().leaveConfirmation = true;
    EXPECT_FALSE(display.CanUnstuck());
    EXPECT_EQ(run->UnstuckUses(), 0);
}

TEST_F(HudScreenFactsTests, AFreeplayClearAfterTwoVaultsIsTheThirdVaultAndNotRanked) {
    // The second argument is the number of vaults cleared before, so 2 makes this the third one,
    // and the time goes unranked.
    restore = CompletedRun(500.0, 2);
    VelmoraHUD& display = OpenLevel();
    EXPECT_EQ(display.ResultsNote(), "FREEPLAY · Vault 3 cleared. This time is not ranked.");
    Frame();
    EXPECT_NE(Drawn("FREEPLAY · Vault 3 cleared. This time is not ranked."), nullptr);
}

TEST_F(HudScreenFactsTests, WithoutASteamServiceTheResultsSayTheRunWasNotSubmitted) {
    restore = CompletedRun(500.0, 0);
    VelmoraHUD& display = OpenLevel();
    // The heading is checked only if the display reports an issue, while the note below is
    // required either way.
    if (display.CompletionIssue()) {
        Frame();
        EXPECT_NE(Drawn("NOT SUBMITTED TO LEADERBOARDS"), nullptr);
        EXPECT_NE(Drawn(*display.CompletionIssue()), nullptr);
    }
    EXPECT_EQ(display.ResultsNote(), "Steam is unavailable. This run has not been submitted.");
}

TEST_F(HudScreenFactsTests, LeavingWithoutTheMainMenuSceneStaysAndSaysSo) {
    VelmoraHUD& display = OpenLevel();
    // Done after the level has opened: only the level remains registered, so the main menu can't
    // be loaded and the display has to stay and say so.
    engine::SceneManager::ClearRegistrations();
    engine::SceneManager::RegisterScene(Scene, [](engine::Scene&) {});
    Tap("escape");
    ClickText("Main menu");
    Frame();
    ClickText("Leave without saving");
    EXPECT_EQ(display.Notification(), std::optional<std::string>("Main menu scene is missing from this build."));
    EXPECT_FALSE(GameNavigation::IsLoading());
}

TEST_F(HudScreenFactsTests, AFailedSaveBeforeLeavingKeepsThePlayerInTheLevel) {
    Wire = [this](engine::Scene&) { hud->InitializeSession(run, nullptr, &session); };
    session.saveWorks = false;
    VelmoraHUD& display = OpenLevel();
    Tap("escape");
    ClickText("Main menu");
    Frame();
    ClickText("Save and return to menu");
    EXPECT_EQ(display.Notification(),
              std::optional<std::string>("Save failed. Your session is still open; retry saving before leaving."));
    // Leaving is prepared only once the save has succeeded, so a failed one must stop before this
    // step as well as before the loading.
    EXPECT_EQ(session.prepared, 0);
    EXPECT_FALSE(GameNavigation::IsLoading());
}

// A completed run is carried on into its next vault instead of being saved as it stands: one
// continuation, no ordinary save, and then the level is left.
TEST_F(HudScreenFactsTests, LeavingACompletedRunWithoutSavingWritesTheNextVault) {
    restore = CompletedRun(500.0, 0);
    Wire = [this](engine::Scene&) { hud->InitializeSession(run, nullptr, &session); };
    VelmoraHUD& display = OpenLevel();
    ASSERT_TRUE(display.Screens().State().completionOpen);
    Frame();
    ClickText("Main menu");
    EXPECT_EQ(session.continuations, 1);
    EXPECT_EQ(session.saves, 0);
    EXPECT_EQ(session.prepared, 1);
    EXPECT_TRUE(GameNavigation::IsLoading());
}

TEST_F(HudScreenFactsTests, KeepPlayingThroughTheSessionReloadsTheLevelAndFreezesTheResults) {
    restore = CompletedRun(500.0, 0);
    Wire = [this](engine::Scene&) { hud->InitializeSession(run, nullptr, &session); };
    VelmoraHUD& display = OpenLevel();
    Frame();
    ClickText("Keep Playing");
    EXPECT_EQ(session.continuations, 1);
    // The flag is set while the reload is still pending, which keeps the results from being used a
    // second time in the meantime.
    EXPECT_TRUE(display.Screens().State().startingNewGame);
    EXPECT_TRUE(engine::SceneManager::IsLoading());
}

// The continuation is refused before anything has changed, so the results must stay open and
// usable, with a message giving the reason.
TEST_F(HudScreenFactsTests, ARefusedKeepPlayingKeepsTheResultsOpen) {
    restore = CompletedRun(500.0, 0);
    session.continueWorks = false;
    Wire = [this](engine::Scene&) { hud->InitializeSession(run, nullptr, &session); };
    VelmoraHUD& display = OpenLevel();
    Frame();
    ClickText("Keep Playing");
    EXPECT_TRUE(display.Screens().State().completionOpen);
    EXPECT_FALSE(display.Screens().State().startingNewGame);
    EXPECT_EQ(display.Notification(),
              std::optional<std::string>("Could not start freeplay. Your completed run is still open."));
}

TEST_F(HudScreenFactsTests, ALevelSessionWithoutToolsMarksTheHandsSlotAsEquipped) {
    WireSessionWithBody();
    OpenLevel();
    Frame();
    // Compared by pixels: the theme keeps the faces it loaded first, and each case starts on fresh resources.
    const std::shared_ptr<engine::Texture2D> selected = ThemeFaceArt::Paint("HudSelected");
    ASSERT_NE(selected, nullptr);
    const auto isSelected = [&](const std::shared_ptr<engine::Texture>& texture) {
        // The cast gives null for an empty texture or one of another type, which then counts as
        // not selected. The sizes are compared before the bytes, so equal bytes in another shape
        // don't match.
        const auto* drawn = dynamic_cast<const engine::Texture2D*>(texture.get());
        return drawn != nullptr && drawn->Width() == selected->Width() && drawn->Height() == selected->Height() &&
               std::ranges::equal(drawn->RawData(), selected->RawData());
    };
    std::vector<float> plates;
    std::vector<bool> marked;
    for (const auto& item : engine::gui::GuiSystem::Recorder()->Items(engine::gui::GuiDrawnKind::Texture)) {
        // The slot plates are recognised by their size of 52 by 36, so a change to that size in
        // the display has to be made here too.
        if (std::abs(item.guiRect.width - 52.0f) < 1e-3f && std::abs(item.guiRect.height - 36.0f) < 1e-3f) {
            plates.push_back(item.guiRect.x);
            marked.push_back(isSelected(item.texture));
        }
    }
    // Fatal, because the checks below index the first three plates. They rely on painting order,
    // with the hands slot first at x = 24.
    ASSERT_GE(plates.size(), 3u) << "hands, shovel and magnet";
    EXPECT_FLOAT_EQ(plates[0], 24.0f);
    EXPECT_TRUE(marked[0]) << "the mine digs by hand";
    EXPECT_FALSE(marked[1]);
    EXPECT_FALSE(marked[2]);
}

} // namespace
} // namespace velmora::test
