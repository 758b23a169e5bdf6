/*
 * Pins down the rotation conventions: which way positive angles turn, the order in which Euler
 * angles and products apply, and what degenerate input gives. Tables of cases feed the
 * parameterised suites, whose single test body runs once per row, while the remaining behaviour
 * has plain tests. Results are compared as rotated vectors or through SameRotation where several
 * angle triples or signs describe one rotation, and as raw angles where the reported form itself
 * matters.
 */
#include "MathExpectations.h"

#include "engine/math/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace Quat = engine::Quat;
namespace Vec3 = engine::Vec3;
using velmora::test::SameRotation;
using velmora::test::VectorsNear;

struct TurnCase {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name for the
// parameter instead of its raw bytes.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftHandedTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(LeftHandedTurns, TurnVectorsAsWorkedOutByHand) {
    const TurnCase& c = GetParam();
    EXPECT_TRUE(VectorsNear(c.rotation * c.input, c.expected)) << c.name;
}

// The combined case can be followed by hand: roll takes right to up, pitch takes up to forward,
// and yaw takes forward back to right. In the product cases the right-hand factor acts first:
// pitch sends forward down and yaw leaves down alone, whereas yaw first gives right, which pitch
// leaves alone.
INSTANTIATE_TEST_SUITE_P(
    EulerAndAngleAxis, LeftHandedTurns,
    ::testing::Values(
        TurnCase{"yaw 90 turns forward to right", Quat::Euler(0, 90, 0), Vec3::Forward, Vec3::Right},
        TurnCase{"yaw -90 turns forward to left", Quat::Euler(0, -90, 0), Vec3::Forward, Vec3::Left},
        TurnCase{"yaw 180 turns forward to back", Quat::Euler(0, 180, 0), Vec3::Forward, Vec3::Back},
        TurnCase{"pitch 90 turns forward down", Quat::Euler(90, 0, 0), Vec3::Forward, Vec3::Down},
        TurnCase{"pitch -90 turns forward up", Quat::Euler(-90, 0, 0), Vec3::Forward, Vec3::Up},
        TurnCase{"roll 90 turns right up", Quat::Euler(0, 0, 90), Vec3::Right, Vec3::Up},
        TurnCase{"roll applies first, then pitch, then yaw", Quat::Euler(90, 90, 90), Vec3::Right, Vec3::Right},
        TurnCase{"angle-axis about up matches yaw", Quat::AngleAxis(90, Vec3::Up), Vec3::Forward, Vec3::Right},
        TurnCase{"angle-axis normalises its axis", Quat::AngleAxis(90, {0, 5, 0}), Vec3::Forward, Vec3::Right},
        TurnCase{"a zero axis gives no turn", Quat::AngleAxis(90, Vec3::Zero), Vec3::Forward, Vec3::Forward},
        TurnCase{"a * b applies b first", Quat::Euler(0, 90, 0) * Quat::Euler(90, 0, 0), Vec3::Forward, Vec3::Down},
        TurnCase{"b * a applies a first", Quat::Euler(90, 0, 0) * Quat::Euler(0, 90, 0), Vec3::Forward, Vec3::Right}));

TEST(Euler, ComposesAsYawTimesPitchTimesRoll) {
    const Quaternion composed =
        Quat::AngleAxis(-70, Vec3::Up) * Quat::AngleAxis(25, Vec3::Right) * Quat::AngleAxis(130, Vec3::Forward);
    EXPECT_TRUE(SameRotation(Quat::Euler(25, -70, 130), composed));
}

class EulerRoundTrip : public ::testing::TestWithParam<Vector3> {};

TEST_P(EulerRoundTrip, EulerAnglesGivesBackTheAnglesInZeroTo360) {
    const Vector3 angles = GetParam();
    EXPECT_TRUE(VectorsNear(Quat::EulerAngles(Quat::Euler(angles)), angles, 1e-3f));
}

// A triple survives the round trip only if it is already in the reported form, so the pitches here
// stay below 90 or above 270 (300 stands for -60). A pitch of 120 would describe a rotation that
// also has a triple with pitch 60.
INSTANTIATE_TEST_SUITE_P(Canonical, EulerRoundTrip,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{45, 0, 0}, Vector3{0, 270, 0},
                                           Vector3{300, 120, 250}, Vector3{89, 359, 1}, Vector3{271, 180, 90},
                                           Vector3{0, 0, 180}));

struct PoleCase {
    Vector3 input;
    Vector3 expected;
};

void PrintTo(const PoleCase& c, std::ostream* os) {
    glm::PrintTo(c.input, os);
}

class EulerAtThePole : public ::testing::TestWithParam<PoleCase> {};

// With pitch at +90 the image of right is (cos(y - z), 0, -sin(y - z)), at -90 (cos(y + z), 0, -sin(y + z)):
// only y - z (or y + z) is defined, and it is reported as yaw with no roll.
TEST_P(EulerAtThePole, FoldsRollIntoYawAndStillRoundTrips) {
    const PoleCase& c = GetParam();
    const Quaternion rotation = Quat::Euler(c.input);
    const Vector3 angles = Quat::EulerAngles(rotation);
    EXPECT_TRUE(VectorsNear(angles, c.expected, 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::Euler(angles), rotation));
}

// Pitch 90 with yaw 30 and roll 20 folds to yaw 30 - 20 = 10, while pitch -90 folds to 30 + 20 =
// 50 and is reported as 270.
INSTANTIATE_TEST_SUITE_P(Poles, EulerAtThePole,
                         ::testing::Values(PoleCase{{90, 30, 0}, {90, 30, 0}}, PoleCase{{90, 30, 20}, {90, 10, 0}},
                                           PoleCase{{-90, 30, 20}, {270, 50, 0}},
                                           PoleCase{{270, 0, 45}, {270, 45, 0}}));

// Near the pole a tiny rounding error shifts yaw and roll by large, nearly cancelling amounts, so
// the rebuilt rotation is compared rather than the angles, with a wider tolerance.
TEST(Euler, RoundTripsJustOffThePole) {
    for (const float pitch : {89.9f, 89.999f, -89.95f}) {
        const Quaternion rotation = Quat::Euler(pitch, 40, 25);
        EXPECT_TRUE(SameRotation(Quat::Euler(Quat::EulerAngles(rotation)), rotation, 0.01f)) << pitch;
    }
}

struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
    Quaternion expected;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class LookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotation, PointsPlusZAlongForward) {
    const LookCase& c = GetParam();
    EXPECT_TRUE(SameRotation(Quat::LookRotation(c.forward, c.up), c.expected)) << c.name;
}

// The tilted case asks for up to point right, which a roll of -90 does, as +90 turns right to up.
// When forward is parallel to up the hint fixes no roll, so the expected result is the plain pitch
// of -90 that carries +Z to up.
INSTANTIATE_TEST_SUITE_P(
    Directions, LookRotation,
    ::testing::Values(LookCase{"right is a yaw of 90", Vec3::Right, Vec3::Up, Quat::Euler(0, 90, 0)},
                      LookCase{"back is a yaw of 180", Vec3::Back, Vec3::Up, Quat::Euler(0, 180, 0)},
                      LookCase{"forward is identity", Vec3::Forward, Vec3::Up, Quat::Identity},
                      LookCase{"down is a pitch of 90", Vec3::Down, Vec3::Up, Quat::Euler(90, 0, 0)},
                      LookCase{"a tilted up rolls", Vec3::Forward, Vec3::Right, Quat::Euler(0, 0, -90)},
                      LookCase{"forward need not be unit", {0, 0, -7}, Vec3::Up, Quat::Euler(0, 180, 0)},
                      LookCase{"a zero forward gives identity", Vec3::Zero, Vec3::Up, Quat::Identity},
                      LookCase{"forward along up takes the shortest turn", Vec3::Up, Vec3::Up,
                               Quat::Euler(-90, 0, 0)}));

TEST(FromToRotation, TurnsTheFirstDirectionOntoTheSecondTheShortWay) {
    // The pairs cover unequal lengths, exact opposites, where the turning axis is ambiguous, and
    // equal directions, where there is no turn.
    const Vector3 pairs[][2] = {{Vec3::Forward, Vec3::Right}, {Vec3::Up, Vec3::Forward},   {{1, 2, 3}, {-3, 0.5f, 2}},
                                {Vec3::Right, Vec3::Left},    {Vec3::Forward, Vec3::Back}, {Vec3::Up, Vec3::Down},
                                {{0, 3, 4}, {0, -3, -4}},     {{2, 0, 0}, {2, 0, 0}}};
    for (const auto& [from, to] : pairs) {
        const Quaternion turn = Quat::FromToRotation(from, to);
        EXPECT_TRUE(VectorsNear(turn * Vec3::Normalize(from), Vec3::Normalize(to)));
        // Reaching the target is not enough: an added twist about it would still map the vector
        // correctly but make the whole turn larger than the angle between the two directions.
        EXPECT_NEAR(Quat::Angle(Quat::Identity, turn), Vec3::Angle(from, to), 1e-3f);
    }
}

// Many axes give a half turn from forward to back; choosing up keeps an upright object upright
// instead of flipping it over.
TEST(FromToRotation, TurnsOppositeHorizontalDirectionsAboutUp) {
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Forward, Vec3::Back), Quat::Euler(0, 180, 0)));
}

TEST(FromToRotation, GivesIdentityForAZeroVector) {
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Zero, Vec3::Up), Quat::Identity));
}

TEST(RotateTowards, StepsByTheLimitAndNeverOvershoots) {
    const Quaternion from = Quat::Euler(0, 0, 0);
    const Quaternion to = Quat::Euler(0, 100, 0);
    for (const float step : {0.0f, 30.0f, 99.0f, 100.0f, 250.0f}) {
        const Quaternion turned = Quat::RotateTowards(from, to, step);
        // The two angles must add up to 100, which shows that the result stays on the arc: a step
        // of 30 leaves 70, and 250 is cut to 100 and leaves 0.
        EXPECT_NEAR(Quat::Angle(from, turned), std::min(step, 100.0f), 1e-2f) << step;
        EXPECT_NEAR(Quat::Angle(turned, to), std::max(100.0f - step, 0.0f), 1e-2f) << step;
    }
}

TEST(RotateTowards, RepeatedStepsArriveExactlyAndStay) {
    const Quaternion to = Quat::Euler(20, 200, 10);
    Quaternion current = Quat::Identity;
    // No two rotations are more than 180 degrees apart, so 40 steps of 7 (280 in total) arrive
    // with steps to spare, and those must not move the result.
    for (int i = 0; i < 40; ++i) {
        current = Quat::RotateTowards(current, to, 7.0f);
    }
    EXPECT_TRUE(SameRotation(current, to));
}

TEST(RotateTowards, TurnsADirectionByAtMostTheRadianLimit) {
    // Angle and length have separate limits: an eighth of a full turn halves the right angle,
    // while the length grows from 2 by at most 1, giving 3 rather than 4.
    const Vector3 halfway = Quat::RotateTowards(Vec3::Forward * 2.0f, Vec3::Right * 4.0f, 3.14159265f / 4, 1.0f);
    EXPECT_TRUE(VectorsNear(halfway, Vector3{0.70710678f, 0, 0.70710678f} * 3.0f));
    EXPECT_TRUE(VectorsNear(Quat::RotateTowards(Vec3::Forward, Vec3::Right, 10.0f, 0.0f), Vec3::Right));
    // Opposite directions leave the plane of the turn open, so the checks cover just the unit
    // length and the quarter turn away from forward.
    const Vector3 fromOpposite = Quat::RotateTowards(Vec3::Forward, Vec3::Back, 3.14159265f / 2, 0.0f);
    EXPECT_NEAR(glm::length(fromOpposite), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(fromOpposite, Vec3::Forward), 0.0f, 1e-5f);
}

TEST(Slerp, ReturnsTheEndpointsAndClampsT) {
    const Quaternion a = Quat::Euler(10, 20, 30);
    const Quaternion b = Quat::Euler(-40, 100, 5);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -3.0f), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 3.0f), b));
}

TEST(Slerp, FollowsTheShorterArc) {
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity, Quat::Euler(0, 90, 0), 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity, Quat::Euler(0, 270, 0), 0.5f), Quat::Euler(0, -45, 0)));
    const Quaternion b = Quat::Euler(0, 90, 0);
    // Negating a quaternion keeps its rotation, so the blend has to allow for the sign; going
    // straight to -b would take the long way round and give a yaw of -135.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity, -b, 0.5f), Quat::Euler(0, 45, 0)));
}

TEST(QuaternionAngle, MeasuresTheRelativeTurnInDegrees) {
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 70, 0)), 60.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity, Quat::Euler(0, 270, 0)), 90.0f, 1e-3f);
    // For so small a turn the cosine of the half angle rounds to 1 in float, and an arccosine of
    // it would give 0, outside the tolerance.
    EXPECT_NEAR(Quat::Angle(Quat::Identity, Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    EXPECT_TRUE(SameRotation(Quat::Euler(30, 40, 50) * Quat::Inverse(Quat::Euler(30, 40, 50)), Quat::Identity));
}

} // namespace
