#include "RunTestSupport.h"

#include "run/CarryReservation.h"

#include <functional>
#include <utility>

namespace velmora::test {
namespace {

class CarryReservationTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(CatalogVaultLevel());
    }
};

struct EndingCase {
    const char* name;
    /// What happens to a reservation of 10 coins, taken into a bag of 25 holding 5.
    std::function<void(CarryReservation&)> end;
    std::int32_t carriedAfter;
};

TEST_F(CarryReservationTest, EveryWayAReservationEndsFreesTheSpaceNotFilled) {
    const EndingCase cases[] = {
        {"all ten committed", [](CarryReservation& r) { EXPECT_EQ(r.Commit(10), 10); }, 15},
        {"four committed", [](CarryReservation& r) { EXPECT_EQ(r.Commit(4), 4); }, 9},
        {"more committed than held", [](CarryReservation& r) { EXPECT_EQ(r.Commit(30), 10); }, 15},
        {"released", [](CarryReservation& r) { r.Release(); }, 5},
        {"destroyed uncommitted", [](CarryReservation&) {}, 5},
        {"moved away and the new owner destroyed", [](CarryReservation& r) { CarryReservation taken(std::move(r)); },
         5},
        {"moved away and the new owner committing three",
         [](CarryReservation& r) {
             CarryReservation taken = std::move(r);
             EXPECT_EQ(r.Reserved(), 0);
             EXPECT_EQ(taken.Commit(3), 3);
         },
         8},
        {"committed twice",
         [](CarryReservation& r) {
             EXPECT_EQ(r.Commit(2), 2);
             EXPECT_EQ(r.Commit(5), 0);
         },
         7},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        Carry(5);
        {
            CarryReservation reservation(run(), 10);
            ASSERT_EQ(reservation.Reserved(), 10);
            ASSERT_EQ(run().ReservedCarryCoins(), 10);
            c.end(reservation);
            EXPECT_EQ(run().CarriedCoins(), c.carriedAfter);
        }
        EXPECT_EQ(run().ReservedCarryCoins(), 0);
        EXPECT_EQ(run().CarriedCoins(), c.carriedAfter);
        EXPECT_EQ(run().CollectedCoins(), c.carriedAfter);
    }
}

TEST_F(CarryReservationTest, AReservationHoldsNoMoreThanTheBagHasRoomFor) {
    Carry(20);
    CarryReservation first(run(), 50);
    EXPECT_EQ(first.Reserved(), 5);
    CarryReservation full(run(), 1);
    EXPECT_FALSE(full);
    EXPECT_EQ(full.Reserved(), 0);
    EXPECT_EQ(run().ReservedCarryCoins(), 5);
}

TEST_F(CarryReservationTest, AssigningOverAReservationFreesWhatItHeld) {
    CarryReservation reservation(run(), 6);
    reservation = CarryReservation(run(), 4);
    EXPECT_EQ(run().ReservedCarryCoins(), 4);
    reservation = CarryReservation();
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
}

TEST_F(CarryReservationTest, TheTwoHandedReservationIsTheOrdinaryOneWithoutMasterGrip) {
    Carry(20);
    CarryReservation grip = CarryReservation::TwoHanded(run(), 50);
    EXPECT_EQ(grip.Reserved(), 5);
    EXPECT_EQ(run().ReservedCarryCoins(), 5);
}

} // namespace
} // namespace velmora::test
