/*
 * Checks the timed bonuses of a run: gold rush, banked charge, coin chutes and their overdrive.
 * The tests learn the node that enables a bonus, trigger it with a deposit or a call, and move the
 * fixture's clock by adding to now, so nothing waits in real time. Chute income is different: it
 * grows only by the seconds passed to AccrueChuteDrain. Gold rush also feeds into the chute rate,
 * and replacing the learned skills resets all of these together.
 */
#include "RunTestSupport.h"

#include "run/ToolSkills.h"

#include <limits>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// The fixture tree under vault-1.2: its bonuses are known, so rates and durations are exact.
class TimerTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(FixtureVaultLevel());
    }
};

TEST_F(TimerTest, GoldRushStartsWhenAStationDepositEmptiesAFullEnoughBag) {
    LearnWithPrerequisites({1208});
    std::vector<std::string> events;
    engine::Subscription rush = run().GoldRushStarted().Subscribe([&] { events.push_back("rush"); });
    engine::Subscription progress = run().ProgressChanged().Subscribe([&] { events.push_back("progress"); });
    Carry(3); // ceil(0.1 x 25)
    // Carrying coins raises the progress event too, so it is dropped before the deposit under
    // test.
    events.clear();
    EXPECT_EQ(run().DepositCoins(3, false), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"rush", "progress"}));
    now += 24.9f; // 20 s plus the node's 5 s
    EXPECT_TRUE(run().GoldRushActive());
    now += 0.1f;
    EXPECT_FALSE(run().GoldRushActive());
}

// A row makes its deposits in order; pumpLast then empties the bag by pump and deposits one more
// coin.
struct RushCase {
    const char* name;
    std::vector<std::int32_t> deposits; // station deposits of a bag of `carried` coins
    std::int32_t carried;
    bool pumpLast;
    bool rush;
};

// The bag of 25 needs 3 banked coins and must end up empty. Deposits add up, so 4 and then 1
// qualify, while 4 out of 5 leave a coin behind.
TEST_F(TimerTest, GoldRushNeedsTheBankedShareSinceTheBagWasLastEmpty) {
    const RushCase cases[] = {
        {"two coins are below the threshold", {2}, 2, false, false},
        {"a bag emptied in two deposits", {4, 1}, 5, false, true},
        {"a deposit that leaves coins in the bag", {4}, 5, false, false},
        {"a pump empties the bag without a rush", {2}, 3, true, false},
    };
    for (const RushCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        LearnWithPrerequisites({1208});
        Carry(c.carried);
        for (std::int32_t deposit : c.deposits) {
            run().DepositCoins(deposit, false);
        }
        if (c.pumpLast) {
            // The pump takes the last coin and also ends the count. Had the 2 earlier coins still
            // counted, the single coin deposited next would make 3 and start a rush.
            run().PumpCarriedCoins(100);
            Carry(1);
            run().DepositCoins(1, false);
        }
        EXPECT_EQ(run().GoldRushActive(), c.rush);
    }
}

// The wait runs from the start of a rush, not its end: the first one is over after 25 seconds, a
// deposit at 30 starts nothing, and one at 40 does.
TEST_F(TimerTest, GoldRushWaitsFortySecondsBetweenStarts) {
    LearnWithPrerequisites({1208});
    int rushes = 0;
    engine::Subscription counting = run().GoldRushStarted().Subscribe([&] { ++rushes; });
    Carry(3);
    run().DepositCoins(3, false);
    now += 30.0f;
    Carry(3);
    run().DepositCoins(3, false);
    EXPECT_EQ(rushes, 1);
    now += 10.0f;
    Carry(3);
    run().DepositCoins(3, false);
    EXPECT_EQ(rushes, 2);
}

TEST_F(TimerTest, BankedChargeFollowsAQualifyingStationDepositForEightSeconds) {
    LearnWithPrerequisites({1526});
    Carry(3);
    run().DepositCoins(3, false);
    EXPECT_TRUE(run().BankedChargeActive());
    // While the charge is active the recovery is halved for one of the two readings only; the
    // other stays at 0.85.
    EXPECT_FLOAT_EQ(run().Tools().ChainRecoveryForStats(true), 0.85f * 0.5f);
    EXPECT_FLOAT_EQ(run().Tools().ChainRecoveryForStats(false), 0.85f);
    now += 8.0f;
    EXPECT_FALSE(run().BankedChargeActive());
}

TEST_F(TimerTest, ChutesAccrueNothingWithoutTheirRoot) {
    run().AccrueChuteDrain(10.0f);
    EXPECT_EQ(run().PendingChuteCoins(), 0.0);
    EXPECT_EQ(run().CoinChuteRank(), 0);
    EXPECT_EQ(run().PassiveChuteRate(), 0.0f);
}

// At one coin a second, 2.5 seconds leave 2.5 pending. Asking for 5 banks the 2 whole coins, and
// the half stays for later.
TEST_F(TimerTest, ChutesCreditWholeCoinsAndCarryTheFraction) {
    LearnWithPrerequisites({1600});
    EXPECT_EQ(run().CoinChuteRank(), 1);
    EXPECT_EQ(run().PassiveChuteRate(), 1.0f);
    run().AccrueChuteDrain(2.5f);
    EXPECT_EQ(run().EarnedChuteCoins(), 2);
    EXPECT_EQ(run().BankChuteCoins(5), 2);
    EXPECT_DOUBLE_EQ(run().PendingChuteCoins(), 0.5);
    // Learning through the helper leaves collected coins and money untouched, so both show just
    // the chute coins.
    EXPECT_EQ(run().CollectedCoins(), 2);
    EXPECT_EQ(run().Money(), 2);
    EXPECT_EQ(run().BankChuteCoins(1), 0);
}

// The sum stays slightly below 3 in double precision, yet counts as 3, so rounding does not hold a
// coin back.
TEST_F(TimerTest, ChuteCreditJustShortOfACoinCountsAsThatCoin) {
    LearnWithPrerequisites({1600});
    run().AccrueChuteDrain(2.0f);
    run().AccrueChuteDrain(0.99999994f);
    EXPECT_LT(run().PendingChuteCoins(), 3.0);
    EXPECT_EQ(run().EarnedChuteCoins(), 3);
}

struct AccrualCase {
    const char* name;
    float seconds;
    std::int32_t banked;   // banked from the stock first
    std::int32_t reserved; // then reserved
    double pending;
};

// Collected, reserved and pending coins together stop at 999,999. With 999,997 collected and 1
// reserved, one coin can still accrue. Zero, negative, infinite and NaN times add nothing.
TEST_F(TimerTest, ChuteAccrualStopsWhereNoOrdinaryCoinIsLeft) {
    const AccrualCase cases[] = {
        {"an ordinary second", 1.0f, 0, 0, 1.0},
        {"zero seconds", 0.0f, 0, 0, 0.0},
        {"negative seconds", -1.0f, 0, 0, 0.0},
        {"infinite seconds", std::numeric_limits<float>::infinity(), 0, 0, 0.0},
        {"NaN seconds", std::numeric_limits<float>::quiet_NaN(), 0, 0, 0.0},
        {"a very long tick", 5000000.0f, 0, 0, 999999.0},
        {"collected and reserved reach 999,999", 1.0f, 999998, 1, 0.0},
        {"one coin left", 1.0f, 999997, 1, 1.0},
    };
    for (const AccrualCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        LearnWithPrerequisites({1600});
        run().BankWorldCoins(c.banked);
        run().ReserveCarrySpace(c.reserved);
        run().AccrueChuteDrain(c.seconds);
        EXPECT_DOUBLE_EQ(run().PendingChuteCoins(), c.pending);
    }
}

// The count depends on the tree: here 1621 brings rank 3, in the catalog tree rank 6.
TEST_F(TimerTest, ChuteRanksCountTheLearnedNodesOfTheChuteLane) {
    LearnWithPrerequisites({1601});
    EXPECT_EQ(run().CoinChuteRank(), 2);
    LearnWithPrerequisites({1621});
    EXPECT_EQ(run().CoinChuteRank(), 3);
}

// The rate of 1 is multiplied by 3 plus the node's 1, and gold rush doubles that to 8. Overdrive
// lasts 10 seconds and then cools down for 35, so it is ready again 45 seconds after activation.
TEST_F(TimerTest, OverdriveMultipliesTheChuteRateAndThenCoolsDown) {
    LearnWithPrerequisites({1621, 1208});
    EXPECT_TRUE(run().ChuteOverdriveReady());
    int changes = 0;
    engine::Subscription counting = run().ProgressChanged().Subscribe([&] { ++changes; });
    ASSERT_TRUE(run().TryActivateChuteOverdrive());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(run().ChuteOverdriveActive());
    EXPECT_FALSE(run().TryActivateChuteOverdrive());
    EXPECT_FLOAT_EQ(run().CurrentChuteRate(), 1.0f * (3.0f + 1.0f));
    Carry(3);
    run().DepositCoins(3, false); // gold rush doubles the overdriven rate
    EXPECT_FLOAT_EQ(run().CurrentChuteRate(), 1.0f * (3.0f + 1.0f) * 2.0f);
    now += 10.0f; // 8 s plus the node's 2 s
    EXPECT_FALSE(run().ChuteOverdriveActive());
    EXPECT_FLOAT_EQ(run().ChuteOverdriveCooldownRemaining(), 35.0f);
    now += 35.0f;
    EXPECT_TRUE(run().ChuteOverdriveReady());
    EXPECT_FLOAT_EQ(run().ChuteOverdriveCooldownRemaining(), 0.0f);
}

TEST_F(TimerTest, OverdriveNeedsItsNodeAndAnIncompleteRun) {
    LearnWithPrerequisites({1601});
    EXPECT_FALSE(run().TryActivateChuteOverdrive());
    // With the node learned, the finished run is what refuses the overdrive below.
    LearnWithPrerequisites({1621});
    // The final coin follows the 999,999 ordinary ones and has to be presented, uncovered,
    // collected and deposited in this order.
    run().BankWorldCoins(999999);
    run().PresentFinalCoin();
    run().OpenFinalCoinLid();
    run().CollectFinalCoin();
    run().DepositCoins(1, true);
    ASSERT_TRUE(run().IsComplete());
    EXPECT_FALSE(run().TryActivateChuteOverdrive());
    run().AccrueChuteDrain(5.0f);
    EXPECT_EQ(run().PendingChuteCoins(), 0.0);
}

TEST_F(TimerTest, ReplacingTheLearnedSkillsClearsEveryTimer) {
    LearnWithPrerequisites({1621, 1208, 1002});
    run().TryActivateChuteOverdrive();
    run().AccrueChuteDrain(1.5f);
    run().Tools().RecordHandPickup(1, now, 1.0f);
    Carry(3);
    run().DepositCoins(3, false);
    ASSERT_TRUE(run().GoldRushActive());
    // The same skills are put back with both preserve flags set, so the timers end because of the
    // restore and not for want of their nodes.
    run().RestoreSkills(run().CaptureSkills(), true, true);
    EXPECT_FALSE(run().GoldRushActive());
    EXPECT_FALSE(run().ChuteOverdriveActive());
    EXPECT_TRUE(run().ChuteOverdriveReady());
    EXPECT_EQ(run().PendingChuteCoins(), 0.0);
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 0);
}

// The quarter is rounded up, so 25 needs 7; 50000 would need 12500 but is capped at 10000, and an
// empty capacity needs nothing.
TEST_F(TimerTest, CashFlowNeedsAQuarterOfTheOpeningBagUpToTenThousandCoins) {
    struct RequiredCase {
        std::int32_t capacity;
        std::int32_t required;
    };
    for (const RequiredCase& c :
         {RequiredCase{25, 7}, RequiredCase{100, 25}, RequiredCase{50000, 10000}, RequiredCase{0, 0}}) {
        EXPECT_EQ(GameProgressManager::CashFlowRequiredDeposit(c.capacity), c.required) << c.capacity;
    }
}

} // namespace
} // namespace velmora::test
