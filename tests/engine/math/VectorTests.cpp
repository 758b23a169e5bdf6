/*
 * Checks the vector helpers on hand-computed values, with emphasis on zero-length input, clamped
 * limits and the sign of angles.
 */
#include "MathExpectations.h"

#include "engine/math/Vector.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace Vec2 = engine::Vec2;
namespace Vec3 = engine::Vec3;
using velmora::test::VectorsNear;

TEST(Vector3Helpers, NormalizeGivesZeroForTinyVectors) {
    EXPECT_TRUE(VectorsNear(Vec3::Normalize({0, 3, 4}), {0, 0.6f, 0.8f}));
    // Below a small length the result is zero, so rounding noise is not blown up into a unit
    // direction.
    EXPECT_EQ(Vec3::Normalize({1e-6f, 0, 0}), Vec3::Zero);
    EXPECT_EQ(Vec2::Normalize({0, 1e-7f}), Vec2::Zero);
}

TEST(Vector3Helpers, AnglesFollowTheLeftHandedTurnAboutUp) {
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward, Vec3::Right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward, {0, 0, -2}), 180.0f, 1e-4f);
    // The angle is about 1e-4 radians. Its cosine rounds to 1 in float, so an arccosine would
    // report 0 here.
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057296f, 1e-5f);
    EXPECT_EQ(Vec3::Angle(Vec3::Zero, Vec3::Up), 0.0f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward, Vec3::Right, Vec3::Up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Right, Vec3::Forward, Vec3::Up), -90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::Angle({1, 0}, {0, -1}), 90.0f, 1e-4f);
}

TEST(Vector3Helpers, LengthsAndProjections) {
    EXPECT_EQ(Vec3::Distance({1, 2, 3}, {1, 5, 7}), 5.0f);
    EXPECT_EQ(Vec3::SqrMagnitude({1, 2, 2}), 9.0f);
    EXPECT_TRUE(VectorsNear(Vec3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
    EXPECT_TRUE(VectorsNear(Vec3::ClampMagnitude({0, 1, 0}, 5), {0, 1, 0}));
    // A negative limit acts as 0; scaling by it would flip the vector.
    EXPECT_TRUE(VectorsNear(Vec3::ClampMagnitude({0, 1, 0}, -1), Vec3::Zero));
    // The normal has length 2, so the projection must divide by its squared length: 4 * 2 / 4 * 2
    // = 4 is removed from y, not 16.
    EXPECT_TRUE(VectorsNear(Vec3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    EXPECT_TRUE(VectorsNear(Vec3::ProjectOnPlane({3, 4, 5}, Vec3::Zero), {3, 4, 5}));
    EXPECT_TRUE(VectorsNear(Vec3::Scale({1, 2, 3}, {2, 0, -1}), {2, 0, -3}));
    EXPECT_EQ(Vec2::Distance({0, 0}, {3, 4}), 5.0f);
}

TEST(Vector3Helpers, LerpAndMoveTowardsNeverPassTheTarget) {
    EXPECT_TRUE(VectorsNear(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_TRUE(VectorsNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
    // Exact equality matters here: a step longer than the remaining distance returns the target
    // itself.
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 40), (Vector3{0, 0, 10}));
    EXPECT_EQ(Vec2::MoveTowards({0, 0}, {3, 4}, 10), (Vector2{3, 4}));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {4, 2}, 0.5f), (Vector2{2, 1}));
}

} // namespace
