// The first playable path, headless on scripted input with its own data folder: from the main menu New Game loads
// the vault, the player steps off the top gallery onto the pile, digs with the hands, turns to the top station and
// banks by holding Interact; he leaves through the pause screen with a save and Continue brings the run back; a
// second round of digging and banking ends with Quit Game, and Continue brings that back too. Every frame keeps the
// coin count and the frame's work within bounds.
#include "PlayerAim.h"

#include "screens/menu/MenuTestFixture.h"

#include "scenes/vault/GameSceneController.h"
#include "scenes/vault/VaultScene.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "screens/hud/VelmoraHUD.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "vault/DepositMachine.h"
#include "vault/DepositMachineVisual.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::test {
namespace {

constexpr int Goal = GameProgressManager::TotalCoinGoal;
/// The pile is drawn in at most about 80 instanced batches a frame (up to 88 from the top gallery's edge).
constexpr int PileBatchBudget = 90;
/// Below this height the body's fall guard would put the player back: it must never come to that.
constexpr float FallGuardHeight = -3.0f;
/// Frames the hands may reach no coin before the player steps aside, and the frames the step lasts.
constexpr int StepAsideFrames = 20;
/// Metres (horizontal) from the station's hopper the player walks to before he aims at it.
constexpr float BankingDistance = 2.0f;

class VaultMilestoneTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::AudioSystem::Initialize();
        SoundAssets::Register();
        CoinAssets::Register();
        VaultScene::Register();
    }
    void TearDown() override {
        MenuTest::TearDown();
        engine::AudioSystem::Reset();
    }

    /// Runs frames until the vault has been composed; finds its pieces.
    void WaitForTheVault() {
        composition = nullptr;
        for (int frame = 0; frame < 30 && composition == nullptr; ++frame) {
            Frame();
            composition = engine::SceneManager::FindObjectOfType<GameSceneController>();
        }
        ASSERT_NE(composition, nullptr) << "the vault did not load";
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
        pile = engine::SceneManager::FindObjectOfType<GranularCoinPile>();
        run = engine::SceneManager::FindObjectOfType<GameProgressManager>();
        body = engine::SceneManager::FindObjectOfType<FirstPersonController>();
        hud = engine::SceneManager::FindObjectOfType<VelmoraHUD>();
        station = composition->KeptDepositStation();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(pile, nullptr);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(station, nullptr);
        ASSERT_EQ(station->RequiredStationRank(), 0);
        tools = composition->Tools();
        ASSERT_NE(tools, nullptr);
        eye = &body->GetGameObject().GetComponentInChildren<engine::Camera>()->GetTransform();
        counted = station->CoinsTransferred().Subscribe([this](int coins) { raised += coins; });
    }

    /// One frame, then the checks that hold on every frame: every coin is in the pile, the bag or the bank while no
    /// pickup holds a reservation; the bank holds what the station raised; the pile is drawn once, by one camera,
    /// in at most about 80 batches; the body never falls out of the vault.
    void CheckedFrame() {
        Frame();
        if (run->ReservedCarryCoins() == 0) {
            ASSERT_EQ(field->TotalRemaining() + run->CarriedCoins() + run->TotalDepositedCoins(), Goal);
        }
        ASSERT_EQ(run->Money(), raised);
        const engine::RenderStats& drawn = engine::RenderSystem::LastFrameStats();
        ASSERT_EQ(drawn.cameras, 1);
        ASSERT_LE(pile->RenderedBatches(), PileBatchBudget);
        // Everything else the frame drew is far fewer instances than the pile's coins: a second draw of the pile
        // would double them.
        ASSERT_LT(drawn.submittedInstances - pile->RenderedInstances(), pile->RenderedInstances());
        ASSERT_GT(body->GetTransform().Position().y, FallGuardHeight) << "the fall guard must never fire";
    }
    void CheckedFrames(int count) {
        for (int frame = 0; frame < count && !HasFatalFailure(); ++frame) {
            CheckedFrame();
        }
    }

    /// Off the top gallery through the rail's gap, walking ahead until he has dropped onto the pile below.
    void StepOntoThePile() {
        const float gallery = body->GetTransform().Position().y;
        engine::ScriptedInput::PressKey("w");
        for (int frame = 0; frame < 600 && body->GetTransform().Position().y > gallery - 0.5f; ++frame) {
            CheckedFrame();
        }
        engine::ScriptedInput::ReleaseKey("w");
        CheckedFrames(60);
        ASSERT_LT(body->GetTransform().Position().y, gallery - 0.5f) << "the player stands on the pile";
    }

    /// Turns the view with the mouse until it points at `target`, within a third of a degree.
    void LookAt(const engine::Vector3& target) {
        for (int frame = 0; frame < 120; ++frame) {
            if (!TurnTowards(*eye, target)) {
                return;
            }
            CheckedFrame();
            if (HasFatalFailure()) {
                return;
            }
        }
        FAIL() << "the view did not turn to the target";
    }

    /// Digs with the hands, looking down at the coins, until the bag is full; returns the coins dug. Where the hands
    /// reach no coin any more (the hollow they dug, or one dug on an earlier visit), he steps aside.
    int DigUntilTheBagIsFull() {
        const engine::Vector3 ahead = eye->Position() + body->GetTransform().Forward() * 1.5f;
        LookAt(ahead + engine::Vector3{0.0f, -1.8f, 0.0f});
        const int before = run->CarriedCoins();
        engine::ScriptedInput::PressMouseButton("leftButton");
        int outOfReach = 0;
        for (int frame = 0; frame < 60 * 40 && run->CarriedCoins() < run->CarryCapacity() && !HasFatalFailure();
             ++frame) {
            outOfReach = tools->CoinTargetInRange() ? 0 : outOfReach + 1;
            if (outOfReach == StepAsideFrames) {
                engine::ScriptedInput::PressKey("d");
            } else if (outOfReach == 0 || outOfReach == StepAsideFrames * 2) {
                engine::ScriptedInput::ReleaseKey("d");
                outOfReach = 0;
            }
            CheckedFrame();
        }
        engine::ScriptedInput::ReleaseKey("d");
        engine::ScriptedInput::ReleaseMouseButton("leftButton");
        CheckedFrame();
        return run->CarriedCoins() - before;
    }

    /// Walks up to the top station, aims at its hopper and holds Interact until the bag is empty.
    void BankAtTheTopStation() {
        const engine::Vector3 hopper = HopperOf(*station);
        engine::ScriptedInput::PressKey("w");
        for (int frame = 0; frame < 60 * 10 && !HasFatalFailure(); ++frame) {
            const engine::Vector3 to = hopper - body->GetTransform().Position();
            if (std::hypot(to.x, to.z) < BankingDistance) {
                break;
            }
            const engine::Vector2 want = HeadingAndPitch(to);
            const engine::Vector2 now = HeadingAndPitch(body->GetTransform().Forward());
            engine::ScriptedInput::MoveMouse(
                {std::remainder(want.x - now.x, 360.0f) / FirstPersonController::LookSensitivity, 0.0f});
            CheckedFrame();
        }
        engine::ScriptedInput::ReleaseKey("w");
        CheckedFrames(20);
        LookAt(hopper);
        ASSERT_TRUE(hud->InteractionPrompt().has_value()) << "the station answers the aim";

        engine::ScriptedInput::PressKey("e");
        for (int frame = 0; frame < 60 * 20 && run->CarriedCoins() > 0 && !HasFatalFailure(); ++frame) {
            CheckedFrame();
        }
        engine::ScriptedInput::ReleaseKey("e");
        CheckedFrame();
        ASSERT_EQ(run->CarriedCoins(), 0) << "the bag was banked";
    }

    /// Escape, then the pause screen's `choice` ("Main menu" or "Quit Game") and its save-and-leave button.
    void LeaveThroughThePause(const char* choice, const char* confirm) {
        Tap("escape");
        ASSERT_TRUE(hud->Screens().State().paused);
        ClickText(choice);
        ClickText(confirm);
    }

    /// On the main menu: presses Continue and waits for the vault.
    void ContinueFromTheMenu() {
        Frames(3);
        std::string label;
        for (const std::string& text : Texts()) {
            if (text.rfind("Continue", 0) == 0) {
                label = text;
            }
        }
        ASSERT_FALSE(label.empty()) << "the menu offers Continue";
        ClickText(label);
        WaitForTheVault();
    }

    /// What a save must bring back.
    struct RunRecord {
        int money = 0;
        int carried = 0;
        int collected = 0;
        std::string pile;
        int counter = 0;
    };
    RunRecord Record() const {
        return {run->Money(), run->CarriedCoins(), run->CollectedCoins(), field->EncodeDensity(), Counter()};
    }
    int Counter() const { return station->GetGameObject().GetComponent<DepositMachineVisual>()->DisplayedTotal(); }
    void ExpectRestored(const RunRecord& saved) {
        EXPECT_EQ(run->Money(), saved.money);
        EXPECT_EQ(run->CarriedCoins(), saved.carried);
        EXPECT_EQ(run->CollectedCoins(), saved.collected);
        EXPECT_EQ(field->EncodeDensity(), saved.pile);
        EXPECT_EQ(field->TotalRemaining(), Goal - saved.collected);
        CheckedFrames(2);
        EXPECT_EQ(Counter(), saved.counter);
    }

    GameSceneController* composition = nullptr;
    CoinFieldManager* field = nullptr;
    GranularCoinPile* pile = nullptr;
    GameProgressManager* run = nullptr;
    FirstPersonController* body = nullptr;
    VelmoraHUD* hud = nullptr;
    DepositMachine* station = nullptr;
    ToolController* tools = nullptr;
    engine::Transform* eye = nullptr;
    /// Coins the top station reported banked in this scene, plus what the run had banked when it was loaded.
    int raised = 0;
    engine::Subscription counted;
};

TEST_F(VaultMilestoneTest, NewGameDigBankLeaveContinueBankAgainQuitAndContinue) {
    OpenMenu();
    ClickText("New Game");
    ASSERT_NO_FATAL_FAILURE(WaitForTheVault());
    ASSERT_EQ(field->TotalRemaining(), Goal);

    ASSERT_NO_FATAL_FAILURE(StepOntoThePile());
    const int dug = DigUntilTheBagIsFull();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(dug, 0);
    EXPECT_EQ(run->CollectedCoins(), dug);
    ASSERT_NO_FATAL_FAILURE(BankAtTheTopStation());
    EXPECT_EQ(run->Money(), dug);
    EXPECT_EQ(Counter(), dug) << "the station's counter shows the bank";

    const RunRecord first = Record();
    ASSERT_NO_FATAL_FAILURE(LeaveThroughThePause("Main menu", "Save and return to menu"));
    ASSERT_NO_FATAL_FAILURE(ContinueFromTheMenu());
    raised = run->Money();
    ExpectRestored(first);

    // A second round, ended by quitting the game.
    ASSERT_NO_FATAL_FAILURE(StepOntoThePile());
    const int more = DigUntilTheBagIsFull();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(more, 0);
    ASSERT_NO_FATAL_FAILURE(BankAtTheTopStation());
    EXPECT_EQ(run->Money(), dug + more);
    const RunRecord second = Record();
    ASSERT_NO_FATAL_FAILURE(LeaveThroughThePause("Quit Game", "Save and quit"));
    for (int frame = 0; frame < 120 && !engine::Application::IsQuitting(); ++frame) {
        Frame();
    }
    ASSERT_TRUE(engine::Application::IsQuitting());

    // The next start of the game.
    engine::Application::Reset();
    OpenMenu();
    ASSERT_NO_FATAL_FAILURE(ContinueFromTheMenu());
    raised = run->Money();
    ExpectRestored(second);

    // Once the pile has settled, an idle frame builds no new collision mesh for it.
    CheckedFrames(60 * 3);
    const int revision = pile->Model()->Revision();
    const std::size_t triangles = pile->SurfaceCollider().TriangleCount();
    for (int frame = 0; frame < 60 && !HasFatalFailure(); ++frame) {
        CheckedFrame();
        ASSERT_EQ(pile->Model()->Revision(), revision) << "the settled pile changed, so its collider was rebuilt";
        ASSERT_EQ(pile->SurfaceCollider().TriangleCount(), triangles);
    }
}

} // namespace
} // namespace velmora::test
