/*
 * Checks the rules for moving coins between the vault's stock, the bag, the bank, spilled heaps
 * and a deployed trap, one kind of transfer at a time. Coins enter the collected total when they
 * leave the stock, and later moves between holders leave that total alone. Requests are clipped to
 * what the source holds and the target can take, and the calls return the number really moved. The
 * table tests start a fresh run for a row when its amounts must not depend on the row before.
 * FlowTest plays the catalog's vault, while TrapTest plays the digging level with two skills
 * learned.
 */
#include "RunTestSupport.h"

#include "run/StubDepositStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

class FlowTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(CatalogVaultLevel());
    }
};

// One row sets up a run with banked and carried coins, makes a single request and names the space
// it should get.
struct ReservationCase {
    const char* name;
    std::int32_t banked;  // coins banked from the stock first
    std::int32_t carried; // then carried in the bag
    // May be negative or larger than the bag, to reach both ends of the clipping.
    std::int32_t request;
    std::int32_t reserved;
};

TEST_F(FlowTest, ReservationsStopAtTheBagAndAtTheVaultsOrdinaryCoins) {
    // The result is the least of the request, the free bag space and the ordinary coins left, and
    // not below zero. In the first row the bag decides, 25 - 20 = 5; in the second the vault does,
    // 999,999 - 999,995 = 4, although the bag has room for 25.
    const ReservationCase cases[] = {
        {"fifty into a bag of 25 holding 20", 0, 20, 50, 5},
        {"a hundred four coins before 999,999", 999995, 0, 100, 4},
        {"a negative request", 0, 0, -3, 0},
        {"a full bag", 0, 25, 1, 0},
        {"an empty vault", 999999, 0, 1, 0},
    };
    for (const ReservationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        run().BankWorldCoins(c.banked);
        Carry(c.carried);
        EXPECT_EQ(run().ReserveCarrySpace(c.request), c.reserved);
        EXPECT_EQ(run().ReservedCarryCoins(), c.reserved);
        // Reserved coins count as spoken for: in the second row 999,995 + 4 lands exactly on the
        // limit.
        EXPECT_LE(run().CollectedCoins() + run().ReservedCarryCoins(), GameProgressManager::OrdinaryCoinGoal);
    }
}

// The size handed to the commit is kept apart from the size first asked for, so a caller that
// names too large a reservation can be tried.
struct CommitCase {
    const char* name;
    std::int32_t reserve;
    std::int32_t commitReserved;
    std::int32_t collected;
    std::int32_t added;
};

TEST_F(FlowTest, CommitsAddWhatWasTakenWithinTheReservationAndFreeTheRest) {
    // What is added is the taken count, held between zero and the real reservation. Taking 9 of 5
    // adds 5, and a commit that claims 40 still adds 5, because no more than 5 was reserved.
    const CommitCase cases[] = {
        {"five reserved, three taken", 5, 5, 3, 3},
        {"more taken than reserved", 5, 5, 9, 5},
        {"a negative count", 5, 5, -1, 0},
        {"a commit of more than was reserved", 5, 40, 40, 5},
        {"nothing taken", 5, 5, 0, 0},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        Carry(20);
        ASSERT_EQ(run().ReserveCarrySpace(c.reserve), 5);
        EXPECT_EQ(run().CommitCarryReservation(c.commitReserved, c.collected), c.added);
        // The unused part is freed too: with 5 reserved and 3 taken, the other 2 do not stay
        // blocked.
        EXPECT_EQ(run().ReservedCarryCoins(), 0);
        EXPECT_EQ(run().CarriedCoins(), 20 + c.added);
        EXPECT_EQ(run().CollectedCoins(), 20 + c.added);
    }
}

TEST_F(FlowTest, CancellingFreesReservedSpaceButNeverBelowZero) {
    run().ReserveCarrySpace(10);
    run().CancelCarryReservation(4);
    EXPECT_EQ(run().ReservedCarryCoins(), 6);
    // A negative cancel must be ignored, or it would raise the reservation from 6 to 11.
    run().CancelCarryReservation(-5);
    EXPECT_EQ(run().ReservedCarryCoins(), 6);
    run().CancelCarryReservation(100);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
}

TEST_F(FlowTest, BankingFromTheStockRaisesCollectedAndMoneyTogether) {
    EXPECT_EQ(run().BankWorldCoins(300), 300);
    EXPECT_EQ(run().CollectedCoins(), 300);
    EXPECT_EQ(run().Money(), 300);
    EXPECT_EQ(run().TotalDepositedCoins(), 300);
    run().ReserveCarrySpace(10);
    // Reserved coins are withheld from banking, so the two million are cut to 999,689. The next
    // call gets nothing, although 10 coins are still reserved in the vault.
    EXPECT_EQ(run().BankWorldCoins(2000000), 999999 - 300 - 10);
    EXPECT_EQ(run().BankWorldCoins(5), 0);
    EXPECT_EQ(run().BankWorldCoins(-5), 0);
}

TEST_F(FlowTest, DepositsMoveBagCoinsIntoTheBankWithoutChangingCollected) {
    Carry(20);
    EXPECT_EQ(run().DepositCoins(8, false), 8);
    EXPECT_EQ(run().CarriedCoins(), 12);
    EXPECT_EQ(run().Money(), 8);
    EXPECT_EQ(run().CollectedCoins(), 20);
    EXPECT_EQ(run().TotalDepositedCoins(), 8);
    // The pump asks for 100 and gets the 12 left after the deposit of 8, which brings the bank to
    // 20.
    EXPECT_EQ(run().PumpCarriedCoins(100), 12);
    EXPECT_EQ(run().Money(), 20);
    EXPECT_EQ(run().DepositCoins(5, true), 0);
    EXPECT_EQ(run().DepositCoins(-1, false), 0);
}

// Listeners may do costly work on a change, so a transfer of zero coins has to stay silent. An
// empty bag is what makes both calls move nothing.
TEST_F(FlowTest, AnEmptyTransferRaisesNoEvent) {
    int changes = 0;
    engine::Subscription counting = run().ProgressChanged().Subscribe([&] { ++changes; });
    EXPECT_EQ(run().DepositCoins(10, true), 0);
    EXPECT_EQ(run().PumpCarriedCoins(10), 0);
    EXPECT_EQ(changes, 0);
}

// The steps are present, open, collect and deliver, and a call made too early or a second time
// returns false and changes nothing. The refused calls are placed between the successful ones to
// try each stage with the wrong request.
TEST_F(FlowTest, TheFinalCoinMovesThroughItsStagesOnlyForward) {
    EXPECT_FALSE(run().PresentFinalCoin());
    EXPECT_FALSE(run().OpenFinalCoinLid());
    EXPECT_FALSE(run().CollectFinalCoin());
    run().BankWorldCoins(999999);
    // Ready means that the 999,999 ordinary coins are collected; the run is complete only when the
    // last coin is delivered.
    EXPECT_TRUE(run().FinalCoinReady());
    EXPECT_FALSE(run().IsComplete());
    EXPECT_FALSE(run().OpenFinalCoinLid());
    ASSERT_TRUE(run().PresentFinalCoin());
    EXPECT_EQ(run().PodiumCoinCount(), 1);
    EXPECT_FALSE(run().PresentFinalCoin());
    EXPECT_FALSE(run().CollectFinalCoin());
    ASSERT_TRUE(run().OpenFinalCoinLid());
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Open);
    ASSERT_TRUE(run().CollectFinalCoin());
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Carried);
    // The last coin goes from the podium into the bag, so the collected total reaches 1,000,000
    // while the deposited total stays at 999,999.
    EXPECT_EQ(run().CollectedCoins(), 1000000);
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(run().TotalDepositedCoins(), 999999);
    EXPECT_EQ(run().ProtectedFinalCoinCount(), 1);
    EXPECT_EQ(run().PodiumCoinCount(), 0);
    EXPECT_FALSE(run().IsComplete());
    EXPECT_FALSE(run().CollectFinalCoin());
}

// The second argument of DepositCoins marks a manual deposit. Without it, neither the deposit nor
// the pump may take the last coin, and the coin cannot be spilled either, so it cannot be
// delivered or lost by accident.
TEST_F(FlowTest, TheCarriedFinalCoinIsHeldFromEveryTransferButAManualDelivery) {
    run().BankWorldCoins(999999);
    run().PresentFinalCoin();
    run().OpenFinalCoinLid();
    run().CollectFinalCoin();
    EXPECT_EQ(run().PumpCarriedCoins(1), 0);
    EXPECT_EQ(run().DepositCoins(1, false), 0);
    EXPECT_EQ(run().BankableCarriedCoins(false), 0);
    EXPECT_EQ(run().BankableCarriedCoins(true), 1);
    EXPECT_EQ(run().SpillCarriedCoins({1.0f, 0.0f, 1.0f}), 0);
    EXPECT_FALSE(run().FinalDeliveryWaitingForGold());

    std::vector<std::string> events;
    engine::Subscription progress = run().ProgressChanged().Subscribe([&] { events.push_back("progress"); });
    engine::Subscription completed = run().GameCompleted().Subscribe([&] { events.push_back("completed"); });
    EXPECT_EQ(run().DepositCoins(1, true), 1);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Delivered);
    EXPECT_TRUE(run().IsComplete());
    // Progress is announced before completion, so listeners to completion run after those to the
    // change in coins.
    EXPECT_EQ(events, (std::vector<std::string>{"progress", "completed"}));
    run().MarkEndingCurseSeen();
    EXPECT_TRUE(run().EndingCurseSeen());
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed"), 1);
}

TEST_F(FlowTest, ARunIsCompletedOnceWhateverFollows) {
    int completions = 0;
    engine::Subscription completed = run().GameCompleted().Subscribe([&] { ++completions; });
    run().BankWorldCoins(999999);
    run().PresentFinalCoin();
    run().OpenFinalCoinLid();
    run().CollectFinalCoin();
    run().DepositCoins(1, true);
    // With the run complete, more banking, another deposit and the ending mark must not raise
    // completion a second time.
    run().BankWorldCoins(10);
    run().DepositCoins(1, true);
    run().MarkEndingCurseSeen();
    EXPECT_EQ(completions, 1);
}

// The outer call takes the bag from 20 to 15, and the three nested ones take it to 10, 5 and 0. A
// run that worked from counts read before the event would lose or double coins here.
TEST_F(FlowTest, AListenerMayCallBackIntoTheRunWhileAnEventIsRaised) {
    Carry(20);
    int nested = 0;
    engine::Subscription reentrant = run().ProgressChanged().Subscribe([&] {
        if (run().CarriedCoins() > 0 && nested < 3) {
            // Counted before the deposit, because that call can bring the listener back in before
            // it returns.
            ++nested;
            run().DepositCoins(5, false);
        }
    });
    run().DepositCoins(5, false);
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(run().CarriedCoins(), 0);
    EXPECT_EQ(run().Money(), 20);
}

struct SpillCase {
    const char* name;
    engine::Vector3 second;
    std::size_t heaps;
};

// The limit is strict: 0.9 m joins the heap, while exactly 1.0 m starts a second one. Both rows
// keep the same 10 spilled coins, so joining adds up the counts and does not replace them.
TEST_F(FlowTest, SpillsWithinOneMetreJoinTheFirstHeap) {
    const SpillCase cases[] = {
        {"0.9 m away", {0.9f, 0.0f, 0.0f}, 1},
        {"1.0 m away", {1.0f, 0.0f, 0.0f}, 2},
    };
    for (const SpillCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        Carry(7);
        EXPECT_EQ(run().SpillCarriedCoins({0.0f, 0.0f, 0.0f}), 7);
        Carry(3);
        EXPECT_EQ(run().SpillCarriedCoins(c.second), 3);
        EXPECT_EQ(run().Spills().size(), c.heaps);
        EXPECT_EQ(run().SpilledCoins(), 10);
        EXPECT_EQ(run().CarriedCoins(), 0);
        EXPECT_EQ(run().TotalDepositedCoins(), 0);
    }
}

TEST_F(FlowTest, SpillsRefuseAnEmptyBagAndPositionsThatAreNotFinite) {
    EXPECT_EQ(run().SpillCarriedCoins({0.0f, 0.0f, 0.0f}), 0);
    Carry(4);
    // A heap at infinity or NaN has no usable distance to anything, so the spill is refused before
    // coins leave the bag, and all 4 remain.
    EXPECT_EQ(run().SpillCarriedCoins({std::numeric_limits<float>::infinity(), 0.0f, 0.0f}), 0);
    EXPECT_EQ(run().SpillCarriedCoins({0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}), 0);
    EXPECT_EQ(run().CarriedCoins(), 4);
}

// The two heaps lie 5 m apart so that they stay separate, with 10 coins at index 0 and 5 at index
// 1.
TEST_F(FlowTest, RecoveringASpillNeedsBagRoomAndRemovesAnEmptiedHeap) {
    Carry(10);
    run().SpillCarriedCoins({0.0f, 0.0f, 0.0f});
    Carry(5);
    run().SpillCarriedCoins({5.0f, 0.0f, 0.0f});
    Carry(25);
    // The bag holds its full 25, so nothing moves and both heaps survive.
    EXPECT_EQ(run().RecoverSpilledCoins(0, 100), 0);
    EXPECT_EQ(run().Spills().size(), 2u);
    run().DepositCoins(25, false);
    // Index 2 is one past the end. Bad indices and a negative amount return zero.
    EXPECT_EQ(run().RecoverSpilledCoins(2, 100), 0);
    EXPECT_EQ(run().RecoverSpilledCoins(-1, 100), 0);
    EXPECT_EQ(run().RecoverSpilledCoins(0, -4), 0);
    EXPECT_EQ(run().RecoverSpilledCoins(0, 4), 4);
    EXPECT_EQ(run().Spills()[0].coins, 6);
    // After 4 of the 10 are taken, the request for 100 is cut to the 6 left. The emptied heap is
    // removed and the second moves down to index 0, so an index kept across a recovery can point
    // at another heap.
    EXPECT_EQ(run().RecoverSpilledCoins(0, 100), 6);
    ASSERT_EQ(run().Spills().size(), 1u);
    EXPECT_EQ(run().Spills()[0].coins, 5);
    EXPECT_EQ(run().Spills()[0].position.x, 5.0f);
}

TEST_F(FlowTest, StationRanksOpenWithTheirDepositSkills) {
    struct RankCase {
        std::int32_t rank;
        std::int32_t skill; // learning it opens the rank
    };
    // The rows share one run and build on each other, so they must stay in rising rank order. The
    // next rank is checked as still closed after each skill.
    const RankCase cases[] = {{1, 1211}, {2, 1213}, {3, 1214}, {4, 1215}, {5, 1216}};
    EXPECT_TRUE(run().IsDepositStationUnlocked(0));
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_FALSE(run().IsDepositStationUnlocked(c.rank));
        LearnWithPrerequisites({c.skill});
        EXPECT_TRUE(run().IsDepositStationUnlocked(c.rank));
        EXPECT_FALSE(run().IsDepositStationUnlocked(c.rank + 1));
    }
    EXPECT_FALSE(run().IsDepositStationUnlocked(-1));
    // Rank 5 is the highest, so 6 stays closed even with the whole table learned.
    EXPECT_FALSE(run().IsDepositStationUnlocked(6));
}

// Stations are told apart by component, since both stubs sit on the same game object. A repeated
// begin by the holder succeeds, while an end by the other station is ignored and cannot free the
// slot.
TEST_F(FlowTest, OneStationAtATimeIsTheActiveDeposit) {
    engine::GameObject& stations = engine::GameObject::Create("Stations");
    StubDepositStation& first = stations.AddComponent<StubDepositStation>();
    StubDepositStation& second = stations.AddComponent<StubDepositStation>();
    EXPECT_FALSE(run().TryBeginDeposit(nullptr));
    EXPECT_TRUE(run().TryBeginDeposit(&first));
    EXPECT_TRUE(run().TryBeginDeposit(&first));
    EXPECT_FALSE(run().TryBeginDeposit(&second));
    run().EndDeposit(&second);
    EXPECT_EQ(run().ActiveDeposit(), &first);
    run().EndDeposit(&first);
    EXPECT_EQ(run().ActiveDeposit(), nullptr);
    EXPECT_TRUE(run().TryBeginDeposit(&second));
    // Destroying the holder must clear the slot, or no other station could begin a deposit for the
    // rest of the run.
    engine::Object::DestroyImmediate(second);
    EXPECT_EQ(run().ActiveDeposit(), nullptr);
    EXPECT_TRUE(run().TryBeginDeposit(&first));
}

TEST_F(FlowTest, TheRetiredShopRefusesEveryPurchase) {
    // With half a million coins in the bank, the refusals cannot come from a lack of money.
    run().BankWorldCoins(500000);
    EXPECT_FALSE(run().TryPurchaseItem(ItemId::Pouch));
    EXPECT_FALSE(run().CanPurchaseItem(ItemId::Pouch));
    EXPECT_FALSE(run().TryPurchaseUpgrade(UpgradeId::CarryCapacity));
    EXPECT_FALSE(run().TryPurchaseInfrastructure(InfrastructureUpgradeId::CoinChutes));
    EXPECT_FALSE(run().TryPurchaseShovel());
    EXPECT_EQ(run().Money(), 500000);
    EXPECT_FALSE(run().OwnsItem(ItemId::Pouch));
}

// The 20 coins pay for both skills, yet still count as collected and deposited afterwards, so the
// totals in these tests start from 20.
class TrapTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(DiggingLevel());
        run().BankWorldCoins(20);
        ASSERT_TRUE(run().TryLearnSkill(ToSkillId(1000100)));
        ASSERT_TRUE(run().TryLearnSkill(ToSkillId(1000102)));
    }
};

TEST_F(TrapTest, OnlyAnUnlockedGrenadeToolDeploysOneTrapAtATime) {
    EXPECT_FALSE(run().DeployTrap(ToolId::Hands, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(run().DeployTrap(ToolId::SeismicThumper, {0.0f, 0.0f, 0.0f}));
    // With no trap out, storing and retrieving have nothing to work on and move no coins.
    EXPECT_EQ(run().StoreTrapCoins(5), 0);
    EXPECT_EQ(run().RetrieveTrapCoins(), 0);
    ASSERT_TRUE(run().DeployTrap(ToolId::VacuumGrenade, {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(run().TrapDeployed());
    EXPECT_EQ(run().TrapTool(), ToolId::VacuumGrenade);
    // The trap already out is left as it is, and MoveReturningTrap then moves that same one.
    EXPECT_FALSE(run().DeployTrap(ToolId::VacuumGrenade, {0.0f, 0.0f, 0.0f}));
    run().MoveReturningTrap({4.0f, 5.0f, 6.0f});
    EXPECT_EQ(run().TrapPosition().z, 6.0f);
}

TEST_F(TrapTest, TrapCoinsCountAsCollectedButNotBanked) {
    run().DeployTrap(ToolId::VacuumGrenade, {0.0f, 0.0f, 0.0f});
    int completions = 0;
    engine::Subscription completed = run().GameCompleted().Subscribe([&] { ++completions; });
    EXPECT_EQ(run().StoreTrapCoins(40), 40);
    EXPECT_EQ(run().TrapCoins(), 40);
    EXPECT_EQ(run().CollectedCoins(), 60);
    EXPECT_EQ(run().TotalDepositedCoins(), 20);
    EXPECT_EQ(run().StoreTrapCoins(-4), 0);
    // The bag's size does not limit the trap. The stock does: 20 banked and 40 stored leave
    // 999,939 to take.
    EXPECT_EQ(run().StoreTrapCoins(2000000), 999999 - 60);
    EXPECT_EQ(completions, 0);
}

// A refused retrieval raises progress once, unlike an empty deposit. The trap is packed up only
// when its last coin is out: of 30 coins, 25 fill the bag, and the remaining 5 need a second call
// after a deposit.
TEST_F(TrapTest, RetrievingIntoAFullBagKeepsTheTrapOutAndStillAnnouncesProgress) {
    run().DeployTrap(ToolId::VacuumGrenade, {0.0f, 0.0f, 0.0f});
    run().StoreTrapCoins(30);
    Carry(25);
    int changes = 0;
    engine::Subscription counting = run().ProgressChanged().Subscribe([&] { ++changes; });
    EXPECT_EQ(run().RetrieveTrapCoins(), 0);
    EXPECT_TRUE(run().TrapDeployed());
    EXPECT_EQ(changes, 1);
    run().DepositCoins(25, false);
    EXPECT_EQ(run().RetrieveTrapCoins(), 25);
    EXPECT_EQ(run().TrapCoins(), 5);
    EXPECT_TRUE(run().TrapDeployed());
    run().DepositCoins(25, false);
    EXPECT_EQ(run().RetrieveTrapCoins(), 5);
    EXPECT_FALSE(run().TrapDeployed());
}

} // namespace
} // namespace velmora::test
