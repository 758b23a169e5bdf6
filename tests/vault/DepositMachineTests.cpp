// Deposit stations on the real run state: when sessions start and stop, how fast they bank, the notices, the final
// coin and the gold-rush intake, with every coin accounted for.
#include "VaultSceneFixture.h"

#include "vault/DepositMachine.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/PlayerLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

namespace velmora::test {
namespace {

// Each test places a player, one or two stations and a bag of coins, then drives the station by
// hand: SetInteractionHeld stands for the Interact key, Tick for one frame of a chosen length.
// Results are read from the run state, from the lists the HUD double keeps, and from
// `transferred`, which fills only after Watch is called. Using explicit time steps lets the
// expected coin counts be worked out exactly.
class DepositMachineTest : public VaultScene {
protected:
    /// Counts what a station reports it banked.
    void Watch(DepositMachine& machine) {
        // Batches are appended and never cleared here, so a test that watches several stations in
        // turn must empty `transferred` itself.
        _watch = machine.CoinsTransferred().Subscribe([this](int count) { transferred.push_back(count); });
    }
    // Adds up the batches, since one event may report several coins.
    int Transferred() const { return std::accumulate(transferred.begin(), transferred.end(), 0); }

    // One entry per event, holding the size of that batch rather than a running total.
    std::vector<int> transferred;

private:
    // Kept as a member so that the subscription lasts beyond Watch. Its handler captures the
    // fixture and must not outlive it.
    engine::Subscription _watch;
};

TEST_F(DepositMachineTest, HoldingInteractBanksTheBagAndReleasingStops) {
    MakePlayer({0.0f, 0.0f, 2.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Watch(station);
    Carry(20);

    station.SetInteractionHeld(true);
    ASSERT_TRUE(station.IsDepositing());
    EXPECT_EQ(run().ActiveDeposit(), &station);
    EXPECT_TRUE(station.BlocksToolUse());
    // Half a second at 6 coins per second is 3 coins, so the bag goes from 20 to 17.
    station.Tick(0.5f, false);
    EXPECT_EQ(run().CarriedCoins(), 17);

    station.SetInteractionHeld(false);
    EXPECT_FALSE(station.IsDepositing());
    EXPECT_EQ(run().ActiveDeposit(), nullptr);
    // The HUD hears exactly one start and one end, the end being reported as a null station.
    EXPECT_EQ(hud->activeDeposits, (std::vector<DepositStation*>{&station, nullptr}));
    station.Tick(0.5f, false);
    EXPECT_EQ(run().CarriedCoins(), 17);
    // Comparing with the whole of Money works because nothing was banked before Watch; other tests
    // take a difference.
    EXPECT_EQ(Transferred(), run().Money());
}

// At 3.5 m with the skill learned, a Tick alone opens the session. An automatic session leaves
// tools usable, while a press turns the same session into a manual one that blocks them. Letting
// go then ends it outright instead of handing it back to automatic mode.
TEST_F(DepositMachineTest, WalkingIntoTheIntakeStartsAnAutomaticSessionThatAPressTakesOver) {
    Learn({VaultSkills::AutoDeposit});
    MakePlayer({0.0f, 0.0f, 3.5f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(20);

    station.Tick(0.05f, false);
    ASSERT_TRUE(station.IsDepositing());
    EXPECT_FALSE(station.BlocksToolUse());

    station.SetInteractionHeld(true);
    EXPECT_TRUE(station.BlocksToolUse());
    station.SetInteractionHeld(false);
    EXPECT_FALSE(station.IsDepositing());
}

// Tries the two conditions separately: first in range without the skill, then with the skill but
// at 4.5 m. The test above starts at 3.5 m with the skill, so each failure here has a single
// cause.
TEST_F(DepositMachineTest, NoAutomaticSessionOutsideTheIntakeOrWithoutTheSkill) {
    MakePlayer({0.0f, 0.0f, 3.5f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(20);
    station.Tick(0.05f, false);
    EXPECT_FALSE(station.IsDepositing());

    Learn({VaultSkills::AutoDeposit});
    player->GetTransform().SetPosition({0.0f, 0.0f, 4.5f});
    station.Tick(0.05f, false);
    EXPECT_FALSE(station.IsDepositing());
}

TEST_F(DepositMachineTest, ASecondStationRefusesSilentlyAndStartsOnceTheFirstEnds) {
    // Standing midway puts both stations 1 m away, so the refusal cannot come from distance.
    MakePlayer({0.0f, 0.0f, 0.0f});
    DepositMachine& first = MakeStation({-1.0f, 0.0f, 0.0f});
    DepositMachine& second = MakeStation({1.0f, 0.0f, 0.0f});
    Carry(20);

    first.SetInteractionHeld(true);
    second.SetInteractionHeld(true);
    EXPECT_TRUE(first.IsDepositing());
    EXPECT_FALSE(second.IsDepositing());
    EXPECT_TRUE(hud->notices.empty());

    first.SetInteractionHeld(false);
    // No Tick runs in between, so the start must come from this call. The earlier refused press
    // does not prevent it.
    second.SetInteractionHeld(true);
    EXPECT_TRUE(second.IsDepositing());
    EXPECT_EQ(run().ActiveDeposit(), &second);
}

TEST_F(DepositMachineTest, AnAutomaticStationWaitsForTheActiveOneToEnd) {
    Learn({VaultSkills::AutoDeposit});
    MakePlayer({0.0f, 0.0f, 0.0f});
    DepositMachine& first = MakeStation({-1.0f, 0.0f, 0.0f});
    DepositMachine& second = MakeStation({1.0f, 0.0f, 0.0f});
    Carry(20);

    first.SetInteractionHeld(true);
    second.Tick(0.05f, false);
    EXPECT_FALSE(second.IsDepositing());
    // Only `second` is ticked after this. Both stations are in reach and the skill applies to
    // both, so ticking `first` could let it claim the session again.
    first.SetInteractionHeld(false);
    second.Tick(0.05f, false);
    EXPECT_TRUE(second.IsDepositing());
}

// Runs the same started session through four ways of ending it. Whatever the cause, the station
// must stop and also give up its place as the run's active deposit, or other stations would stay
// refused.
TEST_F(DepositMachineTest, SessionsStopOutOfRangeWithoutUnlockOnCancelAndWhenSwitchedOff) {
    struct Case {
        const char* name;
        std::function<void(DepositMachine&)> stop;
    };
    // The lambdas capture the fixture and read `player` when called, so they act on the player
    // made for the current case and not on one from an earlier scene.
    const Case cases[] = {
        {"walking past 4 m",
         [this](DepositMachine&) {
             // The session starts at 3.95 m and ends at 4.05 m, which brackets the 4 m limit from
             // both sides.
             player->GetTransform().SetPosition({0.0f, 0.0f, 4.05f});
         }},
        {"losing the station's rank", [this](DepositMachine&) { run().RestoreSkills({}, true, true); }},
        {"cancelled", [](DepositMachine& station) { station.CancelDeposit(); }},
        {"switched off", [](DepositMachine& station) { station.SetEnabled(false); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A new scene per case keeps a lost rank or a switched-off station from leaking into the
        // next one.
        FreshScene();
        Learn({VaultSkills::StationRank});
        MakePlayer({0.0f, 0.0f, 3.95f});
        DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f}, 1);
        Carry(20);
        station.SetInteractionHeld(true);
        // Shows that the session survives a frame at 3.95 m before anything is done to stop it.
        station.Tick(0.05f, false);
        ASSERT_TRUE(station.IsDepositing());

        item.stop(station);
        // Gives causes that are noticed during a frame their chance, and shows that a session
        // ended directly does not start again by itself.
        station.Tick(0.05f, false);
        EXPECT_FALSE(station.IsDepositing());
        EXPECT_EQ(run().ActiveDeposit(), nullptr);
    }
}

// Switching off drops the held state along with the session. Switching on again therefore starts
// nothing, and the next call with true counts as a new press even though no release came in
// between.
TEST_F(DepositMachineTest, ASwitchedOffStationForgetsTheHeldInteract) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(20);
    station.SetInteractionHeld(true);
    station.SetEnabled(false);
    station.SetEnabled(true);
    EXPECT_FALSE(station.IsDepositing());
    station.SetInteractionHeld(true);
    EXPECT_TRUE(station.IsDepositing());
}

// Covers a teardown order in which the HUD goes first. Ending a session normally tells the HUD, so
// this path has to cope with a display that has already been destroyed and still clear the active
// deposit.
TEST_F(DepositMachineTest, AStationSwitchedOffAfterTheDisplayIsGoneEndsItsSessionQuietly) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(20);
    station.SetInteractionHeld(true);
    ASSERT_TRUE(station.IsDepositing());
    engine::Object::DestroyImmediate(hud->GetGameObject());
    // Clears the fixture's pointer, which would otherwise refer to the destroyed object.
    hud = nullptr;
    station.SetEnabled(false);
    EXPECT_FALSE(station.IsDepositing());
    EXPECT_EQ(run().ActiveDeposit(), nullptr);
}

// Three calls with true stand for one key held over several frames and give one notice. The
// release re-arms it, so the next press brings the list to two entries.
TEST_F(DepositMachineTest, ALockedStationShowsTheOfflineNoticeOncePerPress) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f}, 2);
    Carry(20);
    station.SetInteractionHeld(true);
    station.SetInteractionHeld(true);
    station.SetInteractionHeld(true);
    ASSERT_EQ(hud->notices, std::vector<std::string>{"DEPOSIT RELAY OFFLINE  •  REQUIRES NETWORK RANK 2"});
    EXPECT_FLOAT_EQ(hud->noticeSeconds[0], 2.0f);
    station.SetInteractionHeld(false);
    station.SetInteractionHeld(true);
    EXPECT_EQ(hud->notices.size(), 2u);
    EXPECT_FALSE(station.IsDepositing());
}

TEST_F(DepositMachineTest, ABuriedHopperShowsItsNoticeOncePerPressButDoesNotStopARunningSession) {
    MakeStock(8);
    const engine::Vector3 top = field->GetColumnSurfacePosition(4, 4);
    MakePlayer(top);
    // Half a metre below the surface counts as buried, while the next test finds 0.45 m still
    // exposed, so the limit lies between those depths.
    DepositMachine& station = MakeStation(top - engine::Vector3{0.0f, 0.5f, 0.0f});
    Carry(20);
    ASSERT_FALSE(station.IsExposed());
    station.SetInteractionHeld(true);
    station.SetInteractionHeld(true);
    ASSERT_EQ(hud->notices, std::vector<std::string>{"Hopper is buried\nUncover the console to deposit"});
    EXPECT_FALSE(station.IsDepositing());
    station.SetInteractionHeld(false);

    // The override lets a session start under the coins. Removing it in mid-session shows that
    // burial is checked when a session starts and does not end one already running.
    station.SetAlwaysExposed(true);
    station.SetInteractionHeld(true);
    ASSERT_TRUE(station.IsDepositing());
    station.SetAlwaysExposed(false);
    station.Tick(0.5f, false);
    EXPECT_TRUE(station.IsDepositing());
    EXPECT_LT(run().CarriedCoins(), 20);
}

TEST_F(DepositMachineTest, AStationAboveThePileIsExposed) {
    MakeStock(8);
    const engine::Vector3 top = field->GetColumnSurfacePosition(4, 4);
    EXPECT_TRUE(MakeStation(top - engine::Vector3{0.0f, 0.45f, 0.0f}).IsExposed());
    // Far to the side of the stock and 5 m down: depth alone does not bury a station.
    EXPECT_TRUE(MakeStation({30.0f, -5.0f, 30.0f}).IsExposed());
}

// A frame of 0.05 s at 6 coins per second earns 0.3 coin. The sums run 0.3, 0.6, 0.9, 1.2, so
// frame four banks one and keeps 0.2. The next three reach 0.5, 0.8 and 1.1, which banks the
// second coin in frame seven. Dropping the 0.2 would delay it to frame eight.
TEST_F(DepositMachineTest, RateSixBanksTheFirstCoinInTheFourthFrameAndKeepsTheFraction) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(25);
    station.SetInteractionHeld(true);
    for (int frame = 1; frame <= 3; ++frame) {
        station.Tick(0.05f, false);
        EXPECT_EQ(run().CarriedCoins(), 25) << "frame " << frame;
    }
    station.Tick(0.05f, false);
    EXPECT_EQ(run().CarriedCoins(), 24);
    for (int frame = 5; frame <= 7; ++frame) {
        station.Tick(0.05f, false);
    }
    EXPECT_EQ(run().CarriedCoins(), 23);
}

// At the plain rate of 6 a single coin would take only 0.17 s, so the minimum duration decides
// here, with the faster skill learned as well.
TEST_F(DepositMachineTest, ABagOfOneCoinTakesAtLeastItsMinimumDuration) {
    Learn({VaultSkills::FastDeposit});
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(1);
    station.SetInteractionHeld(true);
    float elapsed = 0.0f;
    // The time limit keeps a station that never banks from hanging the test.
    while (run().CarriedCoins() > 0 && elapsed < 5.0f) {
        station.Tick(0.001f, false);
        elapsed += 0.001f;
    }
    // Steps of 1 ms reach 0.35115 s on the 352nd tick. The margin absorbs the rounding of the
    // summed time.
    EXPECT_GE(elapsed, 0.35115f - 0.0005f);
    EXPECT_LT(elapsed, 0.353f);
}

// Both bags take 1.5 s, which is 30 frames of 0.05 s, because the minimum duration stops growing
// at 1,000 coins. The 31st frame is allowed for rounding that leaves the last coin just short.
TEST_F(DepositMachineTest, LargeBagsTakeAtLeastOneAndAHalfSecondsAtAnySkillRate) {
    for (const std::int32_t bag : {1000, 5000}) {
        SCOPED_TRACE(bag);
        FreshScene();
        Learn({VaultSkills::FastDeposit, VaultSkills::HugeBag});
        MakePlayer({0.0f, 0.0f, 1.0f});
        DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
        Carry(bag);
        station.SetInteractionHeld(true);
        int frames = 0;
        while (run().CarriedCoins() > 0 && frames < 100) {
            station.Tick(0.05f, false);
            ++frames;
        }
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 31);
        // Interact is still held, so the empty bag itself ended the session.
        EXPECT_FALSE(station.IsDepositing());
    }
}

TEST_F(DepositMachineTest, AFrameOfHalfASecondAdvancesTheStationByATenth) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(25);
    station.SetInteractionHeld(true);
    // The player loop shortens the long frame to 0.1 s, worth 0.6 coin, so nothing is banked yet.
    // The direct Tick below is not shortened: it adds 3.0, and the sum of 3.6 banks three coins.
    engine::PlayerLoop::RunFrame(0.5);
    EXPECT_EQ(run().CarriedCoins(), 25);
    station.Tick(0.5f, false);
    EXPECT_EQ(run().CarriedCoins(), 22);
}

TEST_F(DepositMachineTest, NothingMovesWhileBlockedOrWithoutFocus) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(25);
    station.SetInteractionHeld(true);
    // An unblocked second would bank 6 coins.
    station.Tick(1.0f, true);
    EXPECT_EQ(run().CarriedCoins(), 25);
    focus.hasFocus = false;
    for (int frame = 0; frame < 10; ++frame) {
        // Ten frames of 0.1 s would also be worth 6 coins if the station kept running without
        // focus.
        engine::PlayerLoop::RunFrame(0.1);
    }
    EXPECT_EQ(run().CarriedCoins(), 25);
    focus.hasFocus = true;
    hud->blocksSimulation = true;
    engine::PlayerLoop::RunFrame(0.1);
    EXPECT_EQ(run().CarriedCoins(), 25);
}

// With gold still spilled, the final coin may not be banked. An automatic attempt fails silently,
// since it would otherwise repeat its notice frame after frame, while a press explains what is
// missing.
TEST_F(DepositMachineTest, TheFinalCoinWaitsForSpilledGoldWithANoticeOnlyForAManualStart) {
    Learn({VaultSkills::AutoDeposit});
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    CarryFinalCoin(0, 5);
    ASSERT_TRUE(run().FinalDeliveryWaitingForGold());

    station.Tick(0.05f, false);
    EXPECT_FALSE(station.IsDepositing());
    EXPECT_TRUE(hud->notices.empty());
    station.SetInteractionHeld(true);
    ASSERT_EQ(hud->notices,
              std::vector<std::string>{"Recover the remaining spilled gold before delivering the final coin"});
    EXPECT_FLOAT_EQ(hud->noticeSeconds[0], 4.0f);
    // Unlike the offline and buried notices, this one answers every attempt of a held Interact.
    station.SetInteractionHeld(true);
    EXPECT_EQ(hud->notices.size(), 2u);
    EXPECT_FALSE(station.IsDepositing());
}

TEST_F(DepositMachineTest, AnAutomaticSessionKeepsTheFinalCoinBack) {
    Learn({VaultSkills::AutoDeposit});
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Watch(station);
    CarryFinalCoin(10, 0);
    const std::int32_t before = run().Money();
    // The session opens inside the first Tick, so IsDepositing is consulted only from the second
    // pass on. The cap of 100 frames ends the loop if the session never does.
    for (int frame = 0; frame < 100 && (frame == 0 || station.IsDepositing()); ++frame) {
        station.Tick(0.05f, false);
    }
    EXPECT_FALSE(station.IsDepositing());
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Carried);
    // A difference is used because setting up the final coin moves the run's totals before the
    // station banks anything.
    EXPECT_EQ(Transferred(), run().Money() - before);
}

TEST_F(DepositMachineTest, AManualSessionDeliversTheFinalCoinAndCompletesTheRun) {
    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Watch(station);
    CarryFinalCoin(10, 0);
    const std::int32_t before = run().Money();
    station.SetInteractionHeld(true);
    for (int frame = 0; frame < 100 && station.IsDepositing(); ++frame) {
        // Repeats the press each frame, as a held key does, which must not restart or disturb the
        // running session.
        station.SetInteractionHeld(true);
        station.Tick(0.05f, false);
    }
    EXPECT_EQ(run().CarriedCoins(), 0);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Delivered);
    EXPECT_TRUE(run().IsComplete());
    EXPECT_EQ(Transferred(), run().Money() - before);
}

// No player and no press are needed: during a gold rush the station takes coins straight from the
// pile. Twenty frames of 0.05 s make one second, so the money gained equals the rate. Capacity
// grows 40 times between the cases but the rate only 20 times, from 6 to 120.
TEST_F(DepositMachineTest, TheGoldRushIntakeBanksAtTheBagsRateWithinItsBounds) {
    struct Case {
        std::int32_t bagSkill;
        std::int32_t capacity;
        int perSecond;
    };
    for (const Case item : {Case{VaultSkills::BigBag, 250, 6}, Case{VaultSkills::HugeBag, 10000, 120}}) {
        SCOPED_TRACE(item.capacity);
        FreshScene();
        Learn({VaultSkills::GoldRush, item.bagSkill});
        MakeStock(8);
        ASSERT_EQ(run().CarryCapacity(), item.capacity);
        ASSERT_TRUE(run().GoldRushActive());
        DepositMachine& station = MakeStation(field->GetColumnSurfacePosition(4, 4));
        // FreshScene does not empty this list, so the first case's 6 coins would be added to the
        // second's count.
        transferred.clear();
        Watch(station);
        const std::int32_t before = run().Money();
        for (int frame = 0; frame < 20; ++frame) {
            station.Tick(0.05f, false);
        }
        EXPECT_EQ(run().Money() - before, item.perSecond);
        EXPECT_EQ(Transferred(), item.perSecond);
        // Coins leave the pile as they are banked, so the two always add up to the goal.
        EXPECT_EQ(PileCoins() + run().CollectedCoins(), GameProgressManager::TotalCoinGoal);
    }
}

TEST_F(DepositMachineTest, TheGoldRushLeavesTheLastCoinForThePodium) {
    Learn({VaultSkills::GoldRush, VaultSkills::HugeBag});
    MakeStock(8);
    DepositMachine& station = MakeStation(field->GetColumnSurfacePosition(4, 4));
    Watch(station);
    // Five seconds at 120 per second could take 600 coins, more than the stock holds, so the
    // intake has to stop by its own rule. The total is checked each frame to catch a coin lost or
    // doubled midway.
    for (int frame = 0; frame < 100; ++frame) {
        station.Tick(0.05f, false);
        ASSERT_EQ(PileCoins() + run().CollectedCoins(), GameProgressManager::TotalCoinGoal);
    }
    EXPECT_EQ(run().CollectedCoins(), GameProgressManager::OrdinaryCoinGoal);
    EXPECT_EQ(PileCoins(), 1);
    // A further direct call still takes nothing while one coin remains.
    EXPECT_EQ(station.TickGoldRush(0.25f), 0);
    EXPECT_EQ(Transferred(), 511);
}

TEST_F(DepositMachineTest, RatesAndCountdownFollowTheSessionsBag) {
    // The values fit 0.35 s plus 0.00115 s per coin, up to 1.5 s: 500 coins give 0.35 + 0.575 =
    // 0.925. An empty bag is a special case and takes no time.
    EXPECT_FLOAT_EQ(DepositMachine::MinimumDuration(0), 0.0f);
    EXPECT_FLOAT_EQ(DepositMachine::MinimumDuration(1), 0.35115f);
    EXPECT_FLOAT_EQ(DepositMachine::MinimumDuration(500), 0.925f);
    EXPECT_FLOAT_EQ(DepositMachine::MinimumDuration(1000), 1.5f);
    EXPECT_FLOAT_EQ(DepositMachine::MinimumDuration(250000), 1.5f);

    MakePlayer({0.0f, 0.0f, 1.0f});
    DepositMachine& station = MakeStation({0.0f, 0.0f, 0.0f});
    Carry(24);
    // No session is running, so these figures come from the bag as it stands: 24 coins at 6 per
    // second leave 4 seconds.
    EXPECT_FLOAT_EQ(station.CoinsPerSecond(), 6.0f);
    EXPECT_FLOAT_EQ(station.SecondsRemaining(), 4.0f);
    EXPECT_FLOAT_EQ(station.PresentationSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(station.FeedbackIntervalSeconds(), 0.15f);

    Learn({VaultSkills::FastDeposit, VaultSkills::HugeBag});
    // Added to the 24 already carried, this makes 1,000 coins.
    Carry(976);
    EXPECT_FLOAT_EQ(station.CoinsPerSecond(), 1000.0f / 1.5f);
    // The speed grows with the logarithm of the rate over the base rate of 6. Here 1000 / 1.5 / 6
    // is 1000 / 9, about 111, which gives a multiplier of about 2.53. At the base rate the
    // logarithm is zero and the multiplier 1.
    EXPECT_FLOAT_EQ(station.PresentationSpeedMultiplier(), 1.0f + 0.75f * std::log10(1000.0f / 9.0f));
}

} // namespace
} // namespace velmora::test
