// The final-coin podium on the real run state: presenting the stock's last coin, the reveal and the lid, the
// prompts, the holds, a restored run, the release from the pile and a stock that does not hold exactly one coin.
#include "VaultSceneFixture.h"

#include "vault/FinalCoinSequence.h"
#include "vault/VaultAssets.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"
#include "run/ISteamOverlay.h"
#include "run/RunServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace velmora::test {
namespace {

// Stands in for the overlay service, with a flag the test can flip between frames.
class OpenableOverlay : public ISteamOverlay {
public:
    bool OverlayOpen() const override { return open; }
    bool open = false;
};

// Drives the podium through the run state. Coins are taken from the stock and banked, which makes
// the podium check for the last coin, present it and let Tick play the reveal. MakePlayer and
// MakeStock have to come before MakePodium, because the podium is handed whatever player and field
// exist at that moment. Logged errors are collected so that tests can demand either silence or one
// exact message.
class FinalCoinSequenceTest : public VaultScene {
protected:
    void SetUp() override {
        VaultScene::SetUp();
        // The podium carries audio sources, so the audio system is started before any podium is
        // built and reset only after the scene is gone.
        engine::AudioSystem::Initialize();
        VaultAssets::Register();
        _errors = engine::Log::MessageLogged().Subscribe([this](engine::LogType type, const std::string& text) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
    }
    void TearDown() override {
        // Dropped first, so that messages logged while the scene is torn down no longer reach this
        // fixture.
        _errors.Reset();
        VaultScene::TearDown();
        engine::AudioSystem::Reset();
    }

    /// The podium on a new object, on the coin field when one was made.
    FinalCoinSequence& MakePodium() {
        engine::GameObject& hatch = engine::GameObject::Create("Final coin vault hatch");
        podium = &hatch.AddComponent<FinalCoinSequence>();
        // Without a stock the podium runs with no field, a case some tests use on purpose.
        if (field != nullptr) {
            field->SetFinalCoinRelease(FinalCoinSequence::PileRelease());
        }
        podium->Initialize(&run(), field, nullptr, hud, nullptr, player != nullptr ? &player->GetTransform() : nullptr);
        return *podium;
    }

    /// Takes coins off the top of the pile's columns, in order, until `left` remain.
    void DrainPile(GranularCoinPile& pile, int left) {
        GranularPileModel& model = *pile.Model();
        GranularCoinPose coin;
        for (int cell = 0; cell < model.Size() * model.Size() && model.Remaining() > left; ++cell) {
            // Empties one column before moving to the next; a failed extraction means that the
            // column has no more coins.
            while (model.Remaining() > left && model.ExtractTop(cell, coin)) {
            }
        }
        ASSERT_EQ(model.Remaining(), left);
    }

    /// Banks the coins the stock gave up, leaving it with `left` and the run at 1,000,000 minus `left` collected.
    void BankStockDownTo(int left) {
        const int before = PileCoins();
        DrainPile(*stock, left);
        run().BankWorldCoins(before - left);
    }

    /// The podium presented and fully risen, the player away from the hatch.
    void Reveal() {
        // Well away from the hatch, since a player standing on it would hold the reveal.
        MakePlayer({10.0f, 0.0f, 10.0f});
        MakeStock(6);
        MakePodium();
        BankStockDownTo(1);
        ASSERT_EQ(run().FinalCoinStage(), FinalCoinStage::Presented);
        // Four seconds is the whole reveal, first the floor lids and then the lift.
        podium->Tick(4.0f);
        ASSERT_TRUE(podium->PresentationReady());
    }

    // The name must match a part below the podium's object.
    engine::Transform& Part(const char* name) const {
        return podium->GetGameObject().FindDescendant(name)->GetTransform();
    }

    FinalCoinSequence* podium = nullptr;
    std::vector<std::string> errors;

private:
    engine::Subscription _errors;
};

TEST_F(FinalCoinSequenceTest, TheLastCoinOfTheStockIsPresentedOnceNineHundredNinetyNineThousandAreBanked) {
    MakeStock(6);
    MakePodium();
    // With 999,998 banked and two coins in the stock, nothing is presented yet.
    BankStockDownTo(2);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Locked);
    EXPECT_FALSE(podium->CoinObject()->ActiveSelf());
    EXPECT_FALSE(podium->Spotlight()->Enabled());

    DrainPile(*stock, 1);
    run().BankWorldCoins(1);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Presented);
    // The last coin has moved from the stock to the podium, so it counts there: 999,999 + 1 makes
    // the goal.
    EXPECT_EQ(PileCoins(), 0);
    EXPECT_EQ(run().CollectedCoins() + run().PodiumCoinCount(), GameProgressManager::TotalCoinGoal);
    EXPECT_TRUE(podium->CoinObject()->ActiveSelf());
    EXPECT_TRUE(podium->Spotlight()->Enabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinalCoinSequenceTest, PromptsFollowTheStageTheRevealAndTheBag) {
    Reveal();
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("E  •  Open the final coin lid"));
    podium->Interact();
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Open);
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("Opening lid…"));
    // A press while the lid is still swinging must not take the coin.
    podium->Interact();
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Open);
    // Matches the 1.1 s the lid needs to open fully.
    podium->Tick(1.1f);
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("E  •  Take the final coin"));

    podium->Interact();
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Carried);
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(hud->pickups, std::vector<int>{1});
    EXPECT_EQ(podium->Prompt(), std::nullopt);
    EXPECT_FALSE(podium->CoinObject()->ActiveSelf());
}

// Puts the run into a state with the lid open and the bag full by editing a saved copy and
// restoring it. Taking the coin must then be refused without a pickup, and the coin stays on the
// podium.
TEST_F(FinalCoinSequenceTest, AFullBagIsAskedToBankFirstAndKeepsTheCoinOnThePodium) {
    Reveal();
    podium->Interact();
    podium->Tick(1.1f);
    GameSaveData data = run().Capture("");
    data.skillTreeId = "vault-1.2";
    data.collectedCoins = GameProgressManager::OrdinaryCoinGoal;
    // Money and carried coins together equal the collected total, which keeps the edited save
    // consistent.
    data.money = GameProgressManager::OrdinaryCoinGoal - 25;
    data.carriedCoins = 25;
    data.finalCoinStage = FinalCoinStage::Open;
    run().Restore(data);
    // Confirms that the restore kept the edited stage; otherwise the prompt below would say
    // nothing about a full bag.
    ASSERT_EQ(run().FinalCoinStage(), FinalCoinStage::Open);
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("Bank your carried coins to make room"));
    podium->Interact();
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Open);
    EXPECT_TRUE(hud->pickups.empty());
}

// The same prompt covers the time before the coin is presented and the reveal itself. At 3.9 of 4
// seconds a press must still leave the stage alone, or the lid could open on a podium that is
// still moving.
TEST_F(FinalCoinSequenceTest, BeforeTheRevealEndsThePromptAsksToStandClearAndPressesDoNothing) {
    MakeStock(6);
    MakePodium();
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("Final coin podium rising — stand clear"));
    BankStockDownTo(1);
    podium->Tick(3.9f);
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("Final coin podium rising — stand clear"));
    podium->Interact();
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Presented);
}

TEST_F(FinalCoinSequenceTest, TheRevealSlidesTheFloorLidsThenRaisesThePodiumAndTheLidSwingsOpen) {
    MakeStock(6);
    MakePodium();
    BankStockDownTo(1);
    EXPECT_NEAR(Part("Hydraulic contraption").LocalPosition().y, -2.25f, 1e-5f);
    EXPECT_NEAR(Part("Sliding floor lid left").LocalPosition().x, -0.67f, 1e-5f);

    // Half of the 1.5 s slide, so each lid has moved 0.71 of its 1.42 while the lift still waits
    // at the bottom.
    podium->Tick(0.75f);
    EXPECT_NEAR(Part("Sliding floor lid left").LocalPosition().x, -0.67f - 0.71f, 1e-5f);
    EXPECT_NEAR(Part("Sliding floor lid right").LocalPosition().x, 0.67f + 0.71f, 1e-5f);
    EXPECT_NEAR(Part("Hydraulic contraption").LocalPosition().y, -2.25f, 1e-5f);

    // Now at 2.25 s. The lift has 2.5 s, from 1.5 to 4, so it is 0.3 of the way through. Eased,
    // that is 0.3 * 0.3 * (3 - 0.6) = 0.216 of the 2.37 rise, which puts it at about -1.74.
    podium->Tick(1.5f);
    EXPECT_NEAR(Part("Sliding floor lid left").LocalPosition().x, -0.67f - 1.42f, 1e-5f);
    EXPECT_NEAR(Part("Hydraulic contraption").LocalPosition().y, 2.37f * 0.216f - 2.25f, 1e-4f);

    // Completes the 4 seconds: -2.25 + 2.37 = 0.12.
    podium->Tick(1.75f);
    EXPECT_NEAR(Part("Hydraulic contraption").LocalPosition().y, 0.12f, 1e-5f);
    EXPECT_FLOAT_EQ(podium->Reveal(), 4.0f);

    podium->Interact();
    // Half of the lid's 1.1 s gives half of its 112 degrees.
    podium->Tick(0.55f);
    EXPECT_NEAR(engine::Quat::Angle(Part("Hinged display lid").LocalRotation(), engine::Quat::Identity), 56.0f, 0.01f);
    podium->Tick(0.55f);
    EXPECT_NEAR(engine::Quat::Angle(Part("Hinged display lid").LocalRotation(), engine::Quat::Identity), 112.0f, 0.01f);
    EXPECT_TRUE(podium->LidFullyOpen());
}

// Each of four causes must stop both the reveal and the lift sound, and lifting it must resume
// both from where they stopped. The causes are tried one at a time in the same reveal, so each
// must be undone before the next.
TEST_F(FinalCoinSequenceTest, StandingOnTheHatchPauseLostFocusOrTheOverlayHoldTheRevealAndPauseItsSound) {
    OpenableOverlay overlay;
    RunServices::SetSteamOverlay(&overlay);
    MakePlayer({10.0f, 0.0f, 10.0f});
    MakeStock(6);
    MakePodium();
    BankStockDownTo(1);
    // Stops partway through the lift, where its sound is playing.
    podium->Tick(2.0f);
    engine::AudioSource& lift =
        *podium->GetGameObject().FindDescendant("Hydraulic contraption")->GetComponents<engine::AudioSource>().front();
    ASSERT_TRUE(lift.IsPlaying());

    struct Hold {
        const char* name;
        std::function<void(bool)> set;
    };
    const engine::Vector3 hatch = podium->GetTransform().Position();
    const Hold holds[] = {
        {"standing on the hatch",
         [&](bool on) {
             // One metre off in each direction still counts as standing on the hatch.
             player->GetTransform().SetPosition(on ? hatch + engine::Vector3{1.0f, 1.0f, -1.0f}
                                                   : engine::Vector3{10.0f, 0.0f, 10.0f});
         }},
        {"paused", [&](bool on) { hud->blocksSimulation = on; }},
        {"no focus", [&](bool on) { focus.hasFocus = !on; }},
        {"overlay open", [&](bool on) { overlay.open = on; }},
    };
    // Follows only the free ticks: a held 0.3 s adds nothing and each released 0.1 s counts. Four
    // causes bring the reveal to 2.4, well short of its end at 4, so the sound has reason to
    // resume each time.
    float expected = 2.0f;
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        hold.set(true);
        podium->Tick(0.3f);
        EXPECT_FLOAT_EQ(podium->Reveal(), expected);
        EXPECT_FALSE(lift.IsPlaying());
        hold.set(false);
        podium->Tick(0.1f);
        expected += 0.1f;
        EXPECT_NEAR(podium->Reveal(), expected, 1e-5f);
        EXPECT_TRUE(lift.IsPlaying());
    }
    // The service holds a pointer to the local overlay, so it is cleared before that object goes
    // out of scope.
    RunServices::SetSteamOverlay(nullptr);
}

TEST_F(FinalCoinSequenceTest, ARunRestoredWithTheLidOpenShowsThePodiumRisenSilently) {
    MakePodium();
    GameSaveData data = run().Capture("");
    data.skillTreeId = "vault-1.2";
    data.collectedCoins = GameProgressManager::OrdinaryCoinGoal;
    data.money = GameProgressManager::OrdinaryCoinGoal;
    data.finalCoinStage = FinalCoinStage::Open;
    run().Restore(data);
    ASSERT_EQ(run().FinalCoinStage(), FinalCoinStage::Open);

    // Checked before any Tick: restoring puts the parts straight into their final places instead
    // of replaying the reveal.
    EXPECT_TRUE(podium->PresentationReady());
    EXPECT_TRUE(podium->LidFullyOpen());
    EXPECT_NEAR(Part("Hydraulic contraption").LocalPosition().y, 0.12f, 1e-5f);
    EXPECT_NEAR(engine::Quat::Angle(Part("Hinged display lid").LocalRotation(), engine::Quat::Identity), 112.0f, 0.01f);
    EXPECT_TRUE(podium->CoinObject()->ActiveSelf());
    // A podium that was already up when the game was saved must not play its lift or lid sounds on
    // loading.
    for (engine::AudioSource* voice :
         Part("Hydraulic contraption").GetGameObject().GetComponents<engine::AudioSource>()) {
        EXPECT_FALSE(voice->IsPlaying());
    }
    podium->Tick(0.5f);
    EXPECT_EQ(podium->Prompt(), std::optional<std::string>("E  •  Take the final coin"));
}

// Goes through the four cases: no pile, two coins, one coin and an empty pile. Only the single
// coin is taken. A refusal leaves the pile as it was, so the caller can ask again later.
TEST_F(FinalCoinSequenceTest, ReleaseFromPileTakesOnlyALastCoin) {
    GranularCoinPile& pile = MakePile(8, 6);
    Level(pile, 6);
    EXPECT_FALSE(FinalCoinSequence::ReleaseFromPile(nullptr));
    DrainPile(pile, 2);
    EXPECT_FALSE(FinalCoinSequence::ReleaseFromPile(&pile));
    EXPECT_EQ(pile.Model()->Remaining(), 2);
    DrainPile(pile, 1);
    ASSERT_TRUE(FinalCoinSequence::ReleaseFromPile(&pile));
    EXPECT_EQ(pile.Model()->Remaining(), 0);
    EXPECT_FALSE(FinalCoinSequence::ReleaseFromPile(&pile));
}

TEST_F(FinalCoinSequenceTest, AProgressChangeRaisedWhileSyncingIsIgnored) {
    MakeStock(6);
    MakePodium();
    BankStockDownTo(2);
    // Leaves one coin unbanked for the moment, so that the banking below brings the run to 999,999
    // with the stock ready.
    DrainPile(*stock, 1);
    int fieldChanges = 0;
    // Taking the last coin changes the field, and this handler answers by raising a progress
    // change from inside the podium's own update. Without a guard the podium would start a second
    // update before finishing the first. One field change in total shows that the nested call did
    // nothing.
    engine::Subscription nested = field->FieldChanged().Subscribe([&] {
        ++fieldChanges;
        run().ProgressChanged().Raise();
    });
    run().BankWorldCoins(1);
    EXPECT_EQ(fieldChanges, 1);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Presented);
    EXPECT_EQ(PileCoins(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinalCoinSequenceTest, AMissingCoinModelIsReplacedByABrassCube) {
    engine::Resources::ClearGenerators();
    // Both are cleared: with the generators gone, a mesh left in the cache could still be found.
    engine::Resources::ClearCache();
    MakePodium();
    EXPECT_NE(podium->CoinObject()->FindDescendant("Missing coin fallback"), nullptr);
    EXPECT_EQ(podium->CoinObject()->FindDescendant("Coin_LP1 — final coin mesh"), nullptr);
    // The whole list is compared, so the missing mesh is reported once and nothing else goes
    // wrong.
    EXPECT_EQ(errors, std::vector<std::string>{"Final coin resource mesh is missing."});
}

TEST_F(FinalCoinSequenceTest, TheCoinModelStandsOnEdgeAtTwoThirdsOfAMetre) {
    MakePodium();
    const engine::GameObject* coin = podium->CoinObject()->FindDescendant("Coin_LP1 — final coin mesh");
    ASSERT_NE(coin, nullptr);
    const engine::Bounds bounds = coin->GetComponent<engine::MeshRenderer>()->WorldBounds();
    // The longest side is the coin's diameter.
    EXPECT_NEAR(std::max({bounds.Size().x, bounds.Size().y, bounds.Size().z}), 0.67f, 1e-3f);
    ExpectVectorNear(bounds.center, podium->CoinDisplayPosition(), 1e-3f);
    // A coin lying flat would be only as high as it is thick, so a height near the diameter proves
    // that it stands upright.
    EXPECT_GT(bounds.Size().y, 0.6f);
}

// No stock is made here, so there is no coin to take from a pile. The run still has to become
// completable, and this is not treated as an error.
TEST_F(FinalCoinSequenceTest, AnEmptyStockStillPresentsTheFinalCoin) {
    MakePodium();
    run().BankWorldCoins(GameProgressManager::OrdinaryCoinGoal);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Presented);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FinalCoinSequenceTest, AStockHoldingMoreThanOneCoinIsReportedOnceAndTheCoinPresentedAnyway) {
    MakeStock(6);
    MakePodium();
    // These coins are taken but not banked, so pile and run no longer agree.
    DrainPile(*stock, 2);
    // Brings the run to exactly 999,999 whatever MakeStock had already collected.
    run().BankWorldCoins(GameProgressManager::OrdinaryCoinGoal - run().CollectedCoins());
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Presented);
    // The stock is left untouched, since neither of its two coins can be called the last.
    EXPECT_EQ(PileCoins(), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("2 coins left in the stock"), std::string::npos);
    EXPECT_NE(errors[0].find("999999"), std::string::npos);
    // Another progress change must not log the same mismatch again.
    run().ProgressChanged().Raise();
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace velmora::test
