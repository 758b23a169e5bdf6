/*
 * Checks the flight of picked-up coins to the intake: how pickups share a fixed set of slots, how
 * long a flight lasts, and the path and turn of a coin. Spawn fills slots from poses, and Advance
 * moves time on, returns how many coins still fly and leaves their matrices to be read.
 */
#include "mine/MineCoinFlights.h"

#include "mine/MineSceneTest.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmora::test {
namespace {

class MineCoinFlightsTest : public MineSceneTest {
public:
    void SetUp() override {
        MineSceneTest::SetUp();
        intake = &engine::GameObject::Create("Intake").GetTransform();
        intake->SetPosition({4.0f, 0.0f, 0.0f});
        flights = &engine::GameObject::Create("Flights").AddComponent<MineCoinFlights>();
        flights->Initialize(intake, nullptr, std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit")),
                            nullptr);
    }

    /// `count` poses at x = first, first + 1, ..., z = 10, unrotated.
    static std::vector<MineCoinPose> Poses(int count, int first) {
        std::vector<MineCoinPose> poses;
        for (int i = 0; i < count; ++i) {
            // The first number and x both follow the index, so a slot's Start.x tells which pickup
            // filled it.
            poses.push_back({first + i, {static_cast<float>(first + i), 0.0f, 10.0f}, engine::Quat::Identity});
        }
        return poses;
    }

    int Flying() const {
        // Counts the active flags directly, as a check independent of the number that Advance
        // returns.
        return static_cast<int>(std::count_if(flights->Flights().begin(), flights->Flights().end(),
                                              [](const MineCoinFlights::Flight& flight) { return flight.Active; }));
    }

    engine::Transform* intake = nullptr;
    MineCoinFlights* flights = nullptr;
};

TEST_F(MineCoinFlightsTest, FivePickupsOfTwentyFourFlyAtMostNinetySixAndTheFifthTakesTheFirstsSlots) {
    for (int pickup = 0; pickup < 5; ++pickup) {
        flights->Spawn(Poses(24, 100 * pickup), 0.3f, 0.5f);
    }
    // Five pickups make 120 coins for 96 slots, which four pickups fill. The fifth wraps round to
    // slots 0 to 23, and slot 24 keeps the second pickup's first coin at x = 100.
    EXPECT_EQ(Flying(), 96);
    for (int slot = 0; slot < 24; ++slot) {
        EXPECT_EQ(flights->Flights()[slot].Start.x, 400.0f + static_cast<float>(slot));
    }
    EXPECT_EQ(flights->Flights()[24].Start.x, 100.0f);
    EXPECT_EQ(flights->Advance(0.1f), 96);
}

TEST_F(MineCoinFlightsTest, AFlightOfNoTimeLastsEightHundredthsOfASecond) {
    flights->Spawn(Poses(1, 0), 0.3f, 0.0f);
    EXPECT_FLOAT_EQ(flights->Flights()[0].Duration, 0.08f);
    EXPECT_EQ(flights->Advance(0.07f), 1);
    // The two steps add up to 0.081 s, just past the shortest duration of 0.08 s.
    EXPECT_EQ(flights->Advance(0.011f), 0);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(MineCoinFlightsTest, HalfWayInTimeACoinIsAQuarterOfTheWayAndArcsHighestTurnedHalfAround) {
    flights->Spawn(std::vector<MineCoinPose>{{7, {0.0f, 0.0f, 0.0f}, engine::Quat::Identity}}, 0.3f, 1.0f);
    ASSERT_EQ(flights->Advance(0.5f), 1);
    // Column 3 of the matrix is the position and columns 0 and 1 are the scaled right and up axes.
    // The way covered is the square of the time: 0.5 * 0.5 = 0.25.
    const engine::Matrix4x4& matrix = flights->Matrices()[0];
    // A quarter of the 4 m to the intake, 0.28 m above the line.
    EXPECT_NEAR(matrix[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(matrix[3].y, 0.28f, 1e-5f);
    EXPECT_NEAR(matrix[3].z, 0.0f, 1e-5f);
    // Half a turn about x: the coin's up points down, scaled by its size.
    EXPECT_NEAR(matrix[1].y, -0.3f, 1e-5f);
    EXPECT_NEAR(matrix[0].x, 0.3f, 1e-5f);
}

TEST_F(MineCoinFlightsTest, ACoinTurnsOnceAndIsGoneOnArrival) {
    flights->Spawn(Poses(1, 0), 1.0f, 1.0f);
    ASSERT_EQ(flights->Advance(0.999f), 1);
    // Almost a whole turn: the coin's up is nearly up again.
    EXPECT_GT(flights->Matrices()[0][1].y, 0.999f);
    EXPECT_EQ(flights->Advance(0.001f), 0);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(MineCoinFlightsTest, AnEmptyPickupStartsNothingAndTheIntakeMovesTheFlight) {
    flights->Spawn({}, 0.3f, 1.0f);
    EXPECT_EQ(flights->Advance(0.1f), 0);
    flights->Spawn(std::vector<MineCoinPose>{{7, {0.0f, 0.0f, 0.0f}, engine::Quat::Identity}}, 0.3f, 1.0f);
    // The intake moves after the spawn, and the coin is then at 0.25 * 8 = 2 along z, so the
    // target is read during the flight and not stored at its start.
    intake->SetPosition({0.0f, 0.0f, 8.0f});
    ASSERT_EQ(flights->Advance(0.5f), 1);
    EXPECT_NEAR(flights->Matrices()[0][3].z, 2.0f, 1e-5f);
}

} // namespace
} // namespace velmora::test
