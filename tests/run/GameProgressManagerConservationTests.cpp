/*
 * Drives one run with seeded random coin operations and compares it, after each step, with rules
 * that must hold in whatever order the calls come. Step draws an operation and its arguments, and
 * CheckInvariants then reads the run's counters. The two share _reservations, a small model of the
 * bag space reserved but not yet committed or cancelled, so the run's own total can be checked
 * against it. A step has to finish both its call and its change to the list before the check.
 */
#include "RunTestSupport.h"

#include <random>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Random sequences of every coin operation, as tools, stations, chutes and the podium would call them, checked
// after each step: no coin is made or lost, and only the podium's coin passes 999,999.
class ConservationTest : public RunTest {
protected:
    // Banking comes before learning because the skills are paid for from the bank. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        RunTest::SetUp();
        _reservations.clear();
        StartRun(DiggingLevel());
        run().BankWorldCoins(30);
        for (std::int32_t skill : {1000100, 1000101, 1000102}) {
            ASSERT_TRUE(run().TryLearnSkill(ToSkillId(skill)));
        }
    }

    // Reserving and committing get two of the sixteen draws each, the rest one. The amounts reach
    // below zero and far past the bag's room, so refused and clipped requests are exercised too.
    void Step(std::mt19937& random) {
        std::uniform_int_distribution<int> operation(0, 15);
        std::uniform_int_distribution<std::int32_t> small(-20, 600);
        std::uniform_int_distribution<std::int32_t> large(-1000, 60000);
        std::uniform_int_distribution<int> place(0, 3);
        const engine::Vector3 points[] = {
            {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {9.0f, 1.0f, 2.0f}};
        switch (operation(random)) {
        case 0:
        case 1:
            _reservations.push_back(run().ReserveCarrySpace(small(random)));
            break;
        case 2:
        case 3:
            if (!_reservations.empty()) {
                const std::int32_t reserved = _reservations.back();
                _reservations.pop_back();
                // The remainder keeps the sign of the drawn number, so the count can be negative
                // or up to four over the reservation: with 5 reserved, 19 % 10 takes 9 and -7 % 10
                // takes -7.
                run().CommitCarryReservation(reserved, small(random) % (reserved + 5));
            }
            break;
        case 4:
            if (!_reservations.empty()) {
                run().CancelCarryReservation(_reservations.back());
                _reservations.pop_back();
            }
            break;
        case 5:
            run().CollectCoinsImmediately(small(random));
            break;
        case 6:
            run().DepositCoins(small(random), random() % 2 == 0);
            break;
        case 7:
            run().PumpCarriedCoins(small(random));
            break;
        case 8:
            run().BankWorldCoins(large(random));
            break;
        case 9:
            run().SpillCarriedCoins(points[place(random)]);
            break;
        case 10:
            // The index runs from -1 to 2, so it can fall outside the list of heaps.
            run().RecoverSpilledCoins(place(random) - 1, large(random));
            break;
        case 11:
            run().DeployTrap(ToolId::VacuumGrenade, points[place(random)]);
            break;
        case 12:
            run().StoreTrapCoins(small(random));
            break;
        case 13:
            run().RetrieveTrapCoins();
            break;
        case 14:
            run().PresentFinalCoin();
            run().OpenFinalCoinLid();
            break;
        default:
            run().CollectFinalCoin();
            break;
        }
    }

    void CheckInvariants() {
        const GameProgressManager& p = run();
        ASSERT_GE(p.CarriedCoins(), 0);
        ASSERT_GE(p.ReservedCarryCoins(), 0);
        ASSERT_GE(p.TrapCoins(), 0);
        ASSERT_GE(p.Money(), 0);
        ASSERT_LE(p.CollectedCoins(), GameProgressManager::TotalCoinGoal);
        for (const SpilledGold& spill : p.Spills()) {
            ASSERT_GE(spill.coins, 1);
        }
        // Reserved coins are left out of the sum, since they are still in the vault until a
        // commit.
        ASSERT_EQ(p.CollectedCoins(), p.Money() + p.CarriedCoins() + p.TrapCoins() + p.SpilledCoins())
            << "Coin conservation failed.";
        ASSERT_EQ(p.TotalDepositedCoins(), p.Money());
        std::int32_t outstanding = 0;
        for (std::int32_t reserved : _reservations) {
            outstanding += reserved;
        }
        ASSERT_EQ(p.ReservedCarryCoins(), outstanding);
        const bool finalCoinTaken =
            p.FinalCoinStage() == FinalCoinStage::Carried || p.FinalCoinStage() == FinalCoinStage::Delivered;
        if (finalCoinTaken) {
            // Once taken, the last coin makes the total exactly 1,000,000. Before that,
            // reservations count against the 999,999 limit as well.
            ASSERT_EQ(p.CollectedCoins(), GameProgressManager::TotalCoinGoal);
        } else {
            ASSERT_LE(p.CollectedCoins() + p.ReservedCarryCoins(), GameProgressManager::OrdinaryCoinGoal);
        }
    }

private:
    std::vector<std::int32_t> _reservations;
};

TEST_F(ConservationTest, RandomSequencesOfCoinOperationsNeverMakeOrLoseACoin) {
    int completedRuns = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FreshRun();
        int completions = 0;
        engine::Subscription completed = run().GameCompleted().Subscribe([&] { ++completions; });
        std::mt19937 random(seed);
        for (int step = 0; step < 3000; ++step) {
            Step(random);
            CheckInvariants();
            // An ASSERT inside CheckInvariants returns from that method alone, so the loop has to
            // stop itself.
            if (HasFatalFailure()) {
                FAIL() << "after step " << step;
            }
        }
        EXPECT_LE(completions, 1);
        EXPECT_EQ(completions == 1, run().IsComplete());
        completedRuns += completions;
    }
    // The sequences are long enough that some of them deliver the final coin.
    EXPECT_GT(completedRuns, 0);
}

} // namespace
} // namespace velmora::test
