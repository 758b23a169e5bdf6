// The curse ending on the real run state and saves, a small real pile and a manual clock: the completion, Keep
// Playing's next vault, the shots and the refill, the hold on lost focus, a run restored mid-scene, the rumble, and a
// reload that does not come.
#include "VaultSceneFixture.h"

#include "vault/FinalCoinSequence.h"
#include "vault/VaultAssets.h"
#include "vault/VaultCurseEnding.h"
#include "vault/VaultCurseRumble.h"

#include "support/TempDir.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "presentation/GameNavigation.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"
#include "run/SaveManager.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "tools/player/PlayerInteraction.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr float Frame = 0.1f;

// Reads in binary so that two reads can be compared byte for byte. A file that can't be opened
// gives an empty string rather than a failure, so a test sees the problem only when it parses or
// compares the text.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds a player with an eye camera and a held tool, the podium and the ending on one hatch
// object, and a save manager writing to a temporary folder. Tests complete the run, press on with
// Keep Playing, then move the scene either by whole frames or by calling Tick directly.
class VaultCurseEndingTest : public VaultScene {
protected:
    // The base comes first because run(), hud and the scene that later objects are created in are
    // its work. The ending comes last because Initialize is handed pointers to the stock, podium,
    // camera, player and saves.
    void SetUp() override {
        VaultScene::SetUp();
        GameNavigation::Reset();
        engine::AudioSystem::Initialize();
        VaultAssets::Register();
        SoundAssets::Register();
        // Only messages of type Error are kept, so errors.size() counts failed loads without being
        // upset by warnings or plain log lines.
        _errors = engine::Log::MessageLogged().Subscribe([this](engine::LogType type, const std::string& text) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
        MakeStock(6);
        MakePlayer({8.0f, 1.0f, 8.0f});
        body = &player->AddComponent<FirstPersonController>();
        tools = &player->AddComponent<ToolController>();
        interaction = &player->AddComponent<PlayerInteraction>();
        engine::GameObject& eye = player->CreateChild("Eye");
        eye.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
        // The tool is a child of the eye, so its renderer stands for what the player would see in
        // his hands during the shots.
        heldTool = &eye.CreateChild("Held tool").AddComponent<engine::MeshRenderer>();
        engine::GameObject& hatch = engine::GameObject::Create("Final coin vault hatch");
        hatch.GetTransform().SetPosition({-1.0f, 0.0f, -1.0f});
        podium = &hatch.AddComponent<FinalCoinSequence>();
        podium->Initialize(&run(), field, nullptr, hud, nullptr, &player->GetTransform());
        saves = &engine::GameObject::Create("Saves").AddComponent<SaveManager>();
        saves->Initialize(field, &run(), folder / "vault-slot-1.json");
        ending = &hatch.AddComponent<VaultCurseEnding>();
        ending->Initialize(&run(), stock, podium, camera, &player->GetTransform(), hud, saves, nullptr);
    }
    void TearDown() override {
        // The callback writes into this fixture's errors, so it is dropped before the teardown
        // below, which may still log.
        _errors.Reset();
        VaultScene::TearDown();
        engine::AudioSystem::Reset();
    }

    /// The final coin delivered: the bank reaches 1,000,000.
    void CompleteRun() {
        // No recovered and no spilled coins leaves one coin carried and 999,999 banked, so the
        // single deposit below is the one that completes the run.
        CarryFinalCoin(0, 0);
        ASSERT_EQ(run().DepositCoins(1, true), 1);
        ASSERT_TRUE(run().IsComplete());
    }

    /// Keep Playing with a reload that only counts its runs.
    void KeepPlaying() {
        CompleteRun();
        // Both counts are taken after the completion, which has already opened the results once.
        // Tests then check how far the counts moved from here, not their absolute values.
        presentationsBefore = hud->presentations;
        resultsBefore = hud->resultsShown;
        // Since this reload leaves the scene standing, the ending outlives its own end and can
        // still be inspected afterwards.
        ASSERT_TRUE(ending->BeginContinuation([this] { ++reloads; }));
    }

    /// Frames of `seconds` of real time each, `count` of them.
    static void Frames(int count, double seconds = Frame) { engine::PlayerLoop::RunFrames(count, seconds); }
    /// Frames until the scene has played out.
    void PlayToTheEnd() {
        // The limit of 200 frames is 20 s of scene time. A scene that gets stuck therefore fails
        // the assertion below instead of hanging the run.
        for (int frame = 0; frame < 200 && ending->IsPlaying(); ++frame) {
            Frames(1);
        }
        ASSERT_FALSE(ending->IsPlaying());
    }

    TempDir folder;
    // These pointers don't own anything: the objects belong to the scene, and a scene load
    // destroys them. A test that replaces the scene has to watch the ending through a Weak
    // instead.
    FirstPersonController* body = nullptr;
    ToolController* tools = nullptr;
    PlayerInteraction* interaction = nullptr;
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* heldTool = nullptr;
    FinalCoinSequence* podium = nullptr;
    SaveManager* saves = nullptr;
    VaultCurseEnding* ending = nullptr;
    // Counts runs of the stored reload. Nought means it is still held or was dropped, and anything
    // above one means it ran again.
    int reloads = 0;
    int presentationsBefore = 0;
    int resultsBefore = 0;
    std::vector<std::string> errors;

private:
    engine::Subscription _errors;
};

TEST_F(VaultCurseEndingTest, TheCompletedRunIsSavedAndItsResultsOpen) {
    EXPECT_EQ(hud->ending, ending);
    CompleteRun();
    EXPECT_EQ(hud->resultsShown, 1);
    // The save goes to the save manager's worker; the file is there once it has reported.
    ASSERT_TRUE(saves->WaitForPendingSave());
    const std::optional<GameSaveData> saved = GameSaveData::FromJson(Bytes(saves->SavePath()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->finalCoinStage, FinalCoinStage::Delivered);
    // Completing the run only saves and shows results. The scene waits for BeginContinuation, so
    // neither playing nor view ownership may be set yet.
    EXPECT_FALSE(ending->IsPlaying());
    EXPECT_FALSE(ending->OwnsView());
}

TEST_F(VaultCurseEndingTest, KeepPlayingIsRefusedUntilTheRunIsCompleteAndWithoutAReload) {
    // The run is not complete here, so even a usable reload is turned down.
    EXPECT_FALSE(ending->BeginContinuation([this] { ++reloads; }));
    CompleteRun();
    EXPECT_FALSE(ending->BeginContinuation(nullptr));
    EXPECT_FALSE(ending->IsPlaying());
    ASSERT_TRUE(saves->WaitForPendingSave());
    // A refused call must not touch the save: had the null reload been noticed only after the
    // advance to the next vault, the file would say 1 here.
    EXPECT_EQ(GameSaveData::FromJson(Bytes(saves->SavePath()))->completedVaults, 0);
}

TEST_F(VaultCurseEndingTest, AFrameOfHalfASecondAdvancesTheSceneByATenth) {
    KeepPlaying();
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(ending->Elapsed(), 0.1f);
}

TEST_F(VaultCurseEndingTest, TheSceneTakesThePlayerAndHisHeldToolOutOfTheView) {
    KeepPlaying();
    EXPECT_TRUE(ending->IsPlaying());
    EXPECT_TRUE(ending->OwnsView());
    // Starting the scene tells the HUD exactly once that the presentation changed. The restore
    // test expects a second call when the view is handed back.
    EXPECT_EQ(hud->presentations, presentationsBefore + 1);
    EXPECT_FALSE(body->Enabled());
    EXPECT_FALSE(tools->Enabled());
    EXPECT_FALSE(interaction->Enabled());
    EXPECT_FALSE(heldTool->Enabled());
}

TEST_F(VaultCurseEndingTest, TheShotsHoldOnTheDeliveryThenFrameTheCoinAndThenTheRefillingVault) {
    // Taken before Keep Playing, so the first shot is compared with the player's own view and not
    // with a pose the ending may already have set.
    const engine::Vector3 delivery = camera->GetTransform().Position();
    KeepPlaying();
    struct Case {
        float at;
        float fieldOfView;
        float refill;
    };
    // The refill runs from 3.2 s to 7.2 s, so 5.2 s gives (5.2 - 3.2) / 4 = 0.5, and 8.0 s checks
    // that the fraction stays at 1. The field of view goes from 60 to 52 for the coin and 68 for
    // the vault.
    const Case cases[] = {{0.5f, 60.0f, 0.0f}, {1.0f, 60.0f, 0.0f}, {2.0f, 52.0f, 0.0f}, {3.2f, 68.0f, 0.0f},
                          {5.2f, 68.0f, 0.5f}, {7.2f, 68.0f, 1.0f}, {8.0f, 68.0f, 1.0f}};
    for (const Case& c : cases) {
        // Ticks by the difference to reach each time exactly. A direct Tick takes its step whole,
        // such as the 2.0 s from 3.2 to 5.2, so the tenth-of-a-second limit applies to frames
        // only.
        ending->Tick(c.at - ending->Elapsed());
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(ending->Elapsed(), c.at, 1e-5f);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), c.fieldOfView);
        EXPECT_NEAR(ending->RefillFraction(), c.refill, 1e-5f);
        // The two boundaries differ: at exactly 1.0 s the sigil is still hidden, while at 3.2 s
        // the refill pile already exists.
        EXPECT_EQ(ending->Sigil() != nullptr && ending->Sigil()->ActiveSelf(), c.at > 1.0f);
        EXPECT_EQ(ending->RefillPile() != nullptr, c.at >= 3.2f);
        if (c.at <= 1.0f) {
            EXPECT_NEAR(glm::distance(camera->GetTransform().Position(), delivery), 0.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(ending->RefillPile()->IsPresentationCopy());
    EXPECT_TRUE(ending->RefillPile()->GetGameObject().ActiveSelf());
}

TEST_F(VaultCurseEndingTest, TheCoinShotCirclesInOnTheCoinAsItsTableSays) {
    KeepPlaying();
    ending->Tick(2.1f);
    // The coin shot starts at 1.0 s and lasts 2.2 s, so 2.1 s is halfway: t = 0.5. The offset from
    // the coin is then (1.8, 0.75, -3.15) and the sigil's scale 0.625.
    const float t = 1.1f / 2.2f;
    const engine::Vector3 coin = podium->CoinDisplayPosition();
    const engine::Vector3 expected = coin + engine::Vector3{2.2f - 0.8f * t, 1.0f - 0.5f * t, -3.6f + 0.9f * t};
    EXPECT_NEAR(glm::distance(camera->GetTransform().Position(), expected), 0.0f, 1e-4f);
    const engine::Vector3 toward = glm::normalize(coin - expected);
    // Both vectors have length one, so a dot product of 1 means the camera looks straight at the
    // coin.
    EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(), toward), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ending->Sigil()->GetTransform().LocalScale().x, 0.2f + 0.85f * t);
}

TEST_F(VaultCurseEndingTest, TheReloadRunsOnceAtTheEndAndASecondKeepPlayingIsRefused) {
    KeepPlaying();
    // Four seconds in, the scene is still running. Had the second call replaced the stored reload,
    // its 100 would show in the count at the end.
    Frames(40);
    EXPECT_FALSE(ending->BeginContinuation([this] { reloads += 100; }));
    EXPECT_EQ(reloads, 0);
    PlayToTheEnd();
    // The last step must not carry the time past the end, so the value is compared with Duration
    // itself.
    EXPECT_FLOAT_EQ(ending->Elapsed(), VaultCurseEnding::Duration);
    EXPECT_EQ(reloads, 1);
    // Half a second stays inside the first second after the reload, before the fallback to the
    // main menu sets in. The unchanged count is therefore due to the reload running once.
    Frames(5);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(ending->IsPlaying());
    EXPECT_TRUE(ending->OwnsView()) << "the view stays with the ending until the reload replaces the scene";
    EXPECT_FALSE(body->Enabled());
    EXPECT_FALSE(ending->Sigil()->ActiveSelf());
    EXPECT_TRUE(run().EndingCurseSeen());
}

TEST_F(VaultCurseEndingTest, TheSceneRunsOnRealTimeWhateverTheTimeScale) {
    KeepPlaying();
    engine::Time::setTimeScale(0.0f);
    Frames(10);
    EXPECT_NEAR(ending->Elapsed(), 1.0f, 1e-5f);
    // The time scale is global, so it goes back to 1 before another test runs.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(VaultCurseEndingTest, LostFocusFreezesTheSceneAndItsVoicesWhichGoOnWhereTheyStopped) {
    KeepPlaying();
    // At 4.0 s the refill is under way, so both the rumble and the coin clicks have started and
    // there is something to pause.
    Frames(40);
    engine::AudioSource* rumble = ending->RumbleVoice();
    ASSERT_NE(rumble, nullptr);
    ASSERT_TRUE(rumble->IsPlaying());
    engine::AudioSource* clicks = ending->ClickVoice();
    ASSERT_GT(clicks->OneShotCount(), 0);

    focus.hasFocus = false;
    // One frame lets the ending notice the lost focus and pause its voices. Only then is the
    // rumble's time read, to be compared after 19 more frames.
    Frames(1);
    const float heard = rumble->Time();
    Frames(19);
    EXPECT_NEAR(ending->Elapsed(), 4.0f, 1e-4f);
    EXPECT_TRUE(rumble->IsPaused());
    EXPECT_TRUE(clicks->IsPaused());
    EXPECT_FLOAT_EQ(rumble->Time(), heard);

    focus.hasFocus = true;
    Frames(1);
    EXPECT_NEAR(ending->Elapsed(), 4.1f, 1e-4f);
    EXPECT_TRUE(rumble->IsPlaying());
    EXPECT_FALSE(clicks->IsPaused());
    Frames(1);
    // Two frames have passed since focus returned, yet the voice gained only 0.1 s: the first
    // frame resumes it and the second moves it on. The scene itself already advances in the first.
    EXPECT_NEAR(rumble->Time(), heard + 0.1f, 1e-4f);
}

TEST_F(VaultCurseEndingTest, ARunRestoredMidSceneHandsTheViewBackAndDestroysTheRefill) {
    const engine::Vector3 eye = camera->GetTransform().LocalPosition();
    KeepPlaying();
    // At 4.5 s the third shot is on and the refill pile exists, so the restore has a changed
    // camera, a hidden player and a live pile to undo.
    Frames(45);
    ASSERT_NE(ending->RefillPile(), nullptr);
    ASSERT_FLOAT_EQ(camera->FieldOfView(), 68.0f);

    GameSaveData loaded = run().Capture("");
    loaded.skillTreeId = "vault-1.2"; // the identity a save of the current ruleset carries
    run().Restore(loaded);
    // The ending gets one frame to see that the run beneath it was restored, and everything
    // checked below must be done by its end.
    Frames(1);
    EXPECT_FALSE(ending->IsPlaying());
    EXPECT_FALSE(ending->OwnsView());
    EXPECT_EQ(ending->RefillPile(), nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_NEAR(glm::distance(camera->GetTransform().LocalPosition(), eye), 0.0f, 1e-5f);
    EXPECT_TRUE(body->Enabled());
    EXPECT_TRUE(tools->Enabled());
    EXPECT_TRUE(interaction->Enabled());
    EXPECT_TRUE(heldTool->Enabled());
    EXPECT_FALSE(ending->Sigil()->ActiveSelf());
    EXPECT_FALSE(ending->RumbleVoice()->IsPlaying());
    EXPECT_EQ(hud->freezesEnded, 1) << "the stored reload was dropped unrun";
    // One change for the start of the scene and one for handing the view back.
    EXPECT_EQ(hud->presentations, presentationsBefore + 2);
    EXPECT_EQ(hud->resultsShown, resultsBefore + 1) << "the restored run is still complete";
    // Ten more seconds show that the dropped reload is not waiting for the time at which the scene
    // would have ended.
    Frames(100);
    EXPECT_EQ(reloads, 0);
}

TEST_F(VaultCurseEndingTest, AfterKeepPlayingTheFileHoldsTheNextVaultUntouchedToTheEnd) {
    KeepPlaying();
    // Read without waiting for the save worker, unlike the completion's save: once
    // BeginContinuation has returned true, the next vault must already be on disk. Quitting during
    // the scene then loses nothing.
    const std::string written = Bytes(saves->SavePath());
    const std::optional<GameSaveData> next = GameSaveData::FromJson(written);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->completedVaults, 1);
    EXPECT_EQ(next->collectedCoins, 0);
    EXPECT_EQ(next->money, 0);
    EXPECT_EQ(next->finalCoinStage, FinalCoinStage::Locked);
    EXPECT_FALSE(next->endingCurseSeen);
    PlayToTheEnd();
    ASSERT_EQ(reloads, 1);
    // Comparing bytes catches a later save that changes anything in the file, not only the fields
    // checked above.
    EXPECT_EQ(Bytes(saves->SavePath()), written);
}

TEST_F(VaultCurseEndingTest, TheRumbleIsSevenPointEightSecondsAndItsThirdSecondMatchesTheTone) {
    const std::vector<float> samples = VaultCurseRumble::Samples();
    // 7.8 s at 22,050 samples a second are 171,990 samples.
    ASSERT_EQ(samples.size(), 171990u);
    EXPECT_FLOAT_EQ(samples.front(), 0.0f);
    // The phase after sample i is the sum of every step so far: 47 Hz to 2.2 s, then a ramp of 13.5 Hz a second.
    constexpr double Rate = 22050.0;
    constexpr int i = 66150;         // 3 s
    constexpr int rampStart = 48511; // the first sample past 2.2 s
    // The count is i + 1 because sample 0 already adds a step to the phase. Each ramp sample adds
    // its excess over 47 Hz, which by 3 s has grown to 13.5 * 0.8 = 10.8, making 57.8 Hz.
    double hertzSum = 47.0 * (i + 1);
    for (int k = rampStart; k <= i; ++k) {
        hertzSum += 54.0 * 0.25 * (k / Rate - 2.2);
    }
    const double phase = hertzSum * 2.0 * std::numbers::pi / Rate;
    const double t = 3.0;
    // The 0.2 is the same ramp at 3 s, 0.25 * (3.0 - 2.2), which puts the fast sine at 900 + 280 =
    // 1180 radians a second. The three later terms share one phase, so an error in the summing
    // shows in each.
    const double expected = 0.08 * std::sin(17.0 * t) * std::sin(t * (900.0 + 1400.0 * 0.2)) + 0.42 * std::sin(phase) +
                            0.23 * std::sin(1.013 * phase) + 0.12 * std::sin(2.91 * phase);
    EXPECT_NEAR(samples[i], expected, 1e-5);
    EXPECT_EQ(VaultCurseRumble::CreateClip()->Name(), "Vault curse — rising rumble");
}

TEST_F(VaultCurseEndingTest, AReloadThatNeverStartsFallsBackToTheMainMenu) {
    bool menuBuilt = false;
    // The menu has to be registered for the fallback to find it. The last test leaves it out to
    // make the fallback fail as well.
    engine::SceneManager::RegisterScene(std::string(GameNavigation::MenuScene),
                                        [&menuBuilt](engine::Scene&) { menuBuilt = true; });
    KeepPlaying();
    PlayToTheEnd();
    ASSERT_EQ(reloads, 1);
    // 0.9 s after the reload ran, still inside the wait. The six frames after it bring the total
    // to 1.5 s, enough for exactly one error and one fallback.
    Frames(9);
    EXPECT_TRUE(errors.empty()) << "within the first second the load may still start";
    Frames(6);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(menuBuilt);
}

TEST_F(VaultCurseEndingTest, AReloadThatReplacesTheSceneWithinItsCallEndsTheEndingCleanly) {
    bool built = false;
    engine::SceneManager::RegisterScene("Scenes/Next vault", [&built](engine::Scene&) { built = true; });
    CompleteRun();
    ASSERT_TRUE(ending->BeginContinuation([] { engine::SceneManager::LoadScene("Scenes/Next vault"); }));
    // The load destroys the ending while its own reload call is still on the stack, so the raw
    // pointer can't be used afterwards. The Weak turns null instead and also ends the loop.
    const engine::Weak<VaultCurseEnding> watched(ending);
    for (int frame = 0; frame < 200 && watched.Get() != nullptr; ++frame) {
        Frames(1);
    }
    EXPECT_TRUE(built);
    EXPECT_EQ(watched.Get(), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VaultCurseEndingTest, WhenTheMainMenuDoesNotComeEitherTheViewGoesBackWithTheResults) {
    KeepPlaying();
    PlayToTheEnd();
    // 1.2 s after the reload the first wait has run out and the menu load has failed, but the
    // ending keeps the view while it waits a second time.
    Frames(12);
    ASSERT_EQ(errors.size(), 1u) << "the main menu is not part of this build";
    EXPECT_TRUE(ending->OwnsView());
    // At 2.4 s the second wait is over too, so the ending gives up: it logs once more, returns the
    // controls and shows the results with a notice.
    Frames(12);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(ending->OwnsView());
    EXPECT_TRUE(body->Enabled());
    EXPECT_TRUE(heldTool->Enabled());
    EXPECT_EQ(hud->freezesEnded, 1);
    EXPECT_EQ(hud->resultsShown, resultsBefore + 1);
    ASSERT_FALSE(hud->notices.empty());
    EXPECT_EQ(hud->notices.back(),
              "The next vault could not be loaded. It is saved: Continue opens it from the main menu.");
    EXPECT_FLOAT_EQ(hud->noticeSeconds.back(), 6.0f);
    // Another 20 s without a third error shows that giving up is final and no load is tried again.
    Frames(200);
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
} // namespace velmora::test
