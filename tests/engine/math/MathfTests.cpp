/*
 * Tests the scalar math helpers: rounding and conversion to int, wrapping of values and angles,
 * interpolation, approximate comparison and damped motion. Tables of cases drive the functions
 * with many boundary values, while short tests cover the rest. The damping tests work differently:
 * they call the function frame after frame and pass the same velocity variable back in, since it
 * carries the motion's state between calls.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

namespace Mathf = engine::Mathf;

struct RoundCase {
    // Each value goes through both the float and the double overload, so it has to round the same
    // way after narrowing to float.
    double value;
    double expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.value;
}

class RoundHalfEven : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, RoundsHalvesToTheEvenNeighbourInFloatAndDouble) {
    const RoundCase& c = GetParam();
    // The -0.5 row may yield negative zero, which compares equal to 0.
    EXPECT_EQ(Mathf::RoundHalfEven(static_cast<float>(c.value)), static_cast<float>(c.expected)) << c.value;
    EXPECT_EQ(Mathf::RoundHalfEven(c.value), c.expected) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(static_cast<float>(c.value)), static_cast<int>(c.expected)) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.expected)) << c.value;
}

// 0.49999997 catches rounding done as floor(x + 0.5): in float that sum becomes 1.0 and the result
// 1. 1048576.5 is still exact in float and goes to the even neighbour below.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEven,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                           RoundCase{0.49999997, 0}, RoundCase{2.5000002, 3}, RoundCase{3.7, 4},
                                           RoundCase{-3.2, -3}, RoundCase{0, 0}, RoundCase{1048576.5, 1048576}));

TEST(RoundHalfEven, DoubleKeepsHalvesBeyondFloatPrecision) {
    // Doubles near 1e15 still hold halves exactly. 1e15 is even, so +0.5 goes down to it, while
    // +1.5 goes up to the even 1e15 + 2. A float could not represent these inputs.
    EXPECT_EQ(Mathf::RoundHalfEven(1e15 + 0.5), 1e15);
    EXPECT_EQ(Mathf::RoundHalfEven(1e15 + 1.5), 1e15 + 2);
    EXPECT_EQ(Mathf::RoundToInt(123456789.5), 123456790);
}

// Converting a float outside the int range, or NaN, directly to int is undefined behaviour in C++,
// so these results must be chosen before the cast.
TEST(RoundToInt, SaturatesOutOfRangeValuesAndMapsNaNToZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(nan), 0);
}

TEST(FloorAndCeilToInt, RoundNegativeValuesAwayFromAndTowardsZero) {
    // Floor goes down and ceiling up whatever the sign, unlike a plain cast, which would give -1
    // for both.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
}

struct WrapCase {
    float t;
    float length;
    float repeat;
    float pingPong;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.t << " over " << c.length;
}

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, RepeatAndPingPongHandleNegativeAndWholePeriods) {
    const WrapCase& c = GetParam();
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
}

// Repeat has period length and PingPong twice that. For t = -1 and length 3, Repeat gives -1 + 3 =
// 2; PingPong wraps to 5 within a period of 6 and folds back to 6 - 5 = 1. Adding 3 to -1e-9
// rounds to 3 itself in float, so that row checks that the excluded upper end comes out as 0. A
// zero or negative length gives 0.
INSTANTIATE_TEST_SUITE_P(Values, Wrapping,
                         ::testing::Values(WrapCase{5, 3, 2, 1}, WrapCase{-1, 3, 2, 1}, WrapCase{-3, 3, 0, 3},
                                           WrapCase{0, 3, 0, 0}, WrapCase{3, 3, 0, 3}, WrapCase{6, 3, 0, 0},
                                           WrapCase{-4, 3, 2, 2}, WrapCase{7.5f, 2.5f, 0, 2.5f},
                                           WrapCase{-1e-9f, 3, 0, 0}, WrapCase{4, 0, 0, 0}, WrapCase{4, -2, 0, 0}));

struct AngleCase {
    float current;
    float target;
    float delta;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.current << " to " << c.target;
}

class DeltaAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DeltaAngle, TakesTheShorterWayRoundIntoMinus180To180) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " to " << c.target;
}

// The difference is reduced by whole turns into the range above -180 up to and including 180. So
// 10 to 350 is 340 - 360 = -20, and a half turn comes out as +180 whether the target is 180 or
// -180.
INSTANTIATE_TEST_SUITE_P(Values, DeltaAngle,
                         ::testing::Values(AngleCase{10, 350, -20}, AngleCase{350, 10, 20}, AngleCase{0, 180, 180},
                                           AngleCase{0, -180, 180}, AngleCase{0, 190, -170}, AngleCase{-90, 720, 90},
                                           AngleCase{1080, 0, 0}, AngleCase{-400, -30, 10}));

TEST(AngleHelpers, LerpAndMoveTowardsAngleCrossZero) {
    // The result continues from the current angle and is not wrapped: 350 plus half of the 20
    // degree difference is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The remaining 20 degrees are less than the step of 30, so the target is returned as given,
    // 10 rather than 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(Interpolation, ClampsWhereTheNameSaysAndTreatsEqualEndsAsZero) {
    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    // Equal ends would mean dividing by zero; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, exact in float.
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, -2), 0);
    EXPECT_EQ(Mathf::Clamp01(1.2f), 1);
    EXPECT_EQ(Mathf::Clamp(-4, 0, 3), 0);
}

TEST(MoveTowards, StopsAtTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10);
    // The step is a magnitude; the direction comes from the target.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
}

TEST(Approximately, AllowsAMillionthOfTheMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: at 1e6 a millionth is 1, so a gap of 0.5 passes. By the
    // same rule it shrinks near zero, where even 1e-30 is not close to 0.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Sign, CountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1);
    EXPECT_EQ(Mathf::Sign(3.0f), 1);
}

TEST(SmoothDamp, ApproachesWithoutOvershootAndComesToRest) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    // 600 frames of 1/60 second make 10 seconds, more than thirty times the smoothing time of 0.3,
    // which leaves ample time to settle.
    for (int frame = 0; frame < 600; ++frame) {
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // ASSERT ends the test at the first bad frame rather than repeating the failure for the
        // frames after it.
        ASSERT_GE(current, previous);
        ASSERT_LE(current, 10.0f);
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(SmoothDamp, NeverMovesFasterThanMaxSpeed) {
    float current = 0.0f;
    float velocity = 0.0f;
    const float step = 0.1f;
    for (int frame = 0; frame < 10; ++frame) {
        const float next = Mathf::SmoothDamp(current, 100.0f, velocity, 0.1f, 5.0f, step);
        // At most 5 units per second for 0.1 seconds is 0.5 a step; the small slack absorbs float
        // rounding. The target at 100 is far enough away for the limit to matter.
        EXPECT_LE(next - current, 5.0f * step + 1e-4f);
        current = next;
    }
}

TEST(SmoothDamp, AZeroStepKeepsTheValueAndAFiniteVelocity) {
    float velocity = 2.0f;
    // Already at the target with no time passing: a velocity worked out by dividing by the step
    // would be 0/0, so the check below asks for a finite one.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.5f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_TRUE(std::isfinite(velocity));
    velocity = 1.0f;
    // Away from the target, a zero step must leave both the value and the velocity unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 5.0f, velocity, 0.5f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 1.0f);
}

} // namespace
