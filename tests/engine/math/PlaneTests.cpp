/*
 * Checks plane and ray arithmetic on values small enough to work out by hand, building planes from
 * a normal and a point, a normal and an offset, or three points.
 */
#include "MathExpectations.h"

#include "engine/math/Plane.h"

namespace {

using engine::Plane;
using engine::Ray;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
using velmora::test::VectorsNear;

TEST(Plane, MeasuresSignedDistancesAlongItsNormal) {
    const Plane floor({0, 2, 0}, Vector3{0, 1, 0});
    EXPECT_EQ(floor.normal, Vec3::Up);
    // The offset is -dot(normal, point) = -1, so the signed distance of a point at height 4 is 4 -
    // 1 = 3.
    EXPECT_EQ(floor.distance, -1.0f);
    EXPECT_EQ(floor.GetDistanceToPoint({5, 4, -3}), 3.0f);
    EXPECT_EQ(floor.GetDistanceToPoint({0, 0, 0}), -1.0f);
    EXPECT_TRUE(floor.GetSide({0, 1.5f, 0}));
    EXPECT_FALSE(floor.GetSide({0, 1, 0}));
}

TEST(Plane, ScalesARawNormalAndOffsetTogether) {
    const Plane plane({0, 0, 4}, 8.0f);
    EXPECT_EQ(plane.normal, Vec3::Forward);
    // The normal's length 4 divides the offset as well, 8 / 4 = 2; otherwise normalising would
    // move the plane.
    EXPECT_EQ(plane.distance, 2.0f);
}

TEST(Plane, ThreePointsFaceTheSideFromWhichTheyTurnClockwise) {
    // Seen from z < 0 looking along +Z (x right, y up), origin -> up -> right turns clockwise.
    const Plane plane(Vector3{0, 0, 2}, Vector3{0, 1, 2}, Vector3{1, 0, 2});
    EXPECT_TRUE(VectorsNear(plane.normal, Vec3::Back));
    EXPECT_NEAR(plane.GetDistanceToPoint({0, 0, 0}), 2.0f, 1e-6f);
}

TEST(Plane, RaycastFindsTheCrossingAheadOnly) {
    const Plane floor(Vec3::Up, Vec3::Zero);
    float enter = -1.0f;
    EXPECT_TRUE(floor.Raycast(Ray({0, 3, 0}, {0, -1, 1}), enter));
    // The ray's direction is normalised, so enter is a length along the diagonal: falling 3 also
    // travels 3 along z.
    EXPECT_NEAR(enter, 3.0f * std::sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(VectorsNear(Ray({0, 3, 0}, {0, -1, 1}).GetPoint(enter), {0, 0, 3}));
    EXPECT_FALSE(floor.Raycast(Ray({0, 3, 0}, {0, 1, 0}), enter));
    // A crossing behind the origin overwrites the earlier enter with 0.
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(floor.Raycast(Ray({0, 3, 0}, {1, 0, 0}), enter));
}

TEST(Ray, NormalisesItsDirection) {
    const Ray ray({1, 0, 0}, {0, 0, 5});
    EXPECT_EQ(ray.direction, Vec3::Forward);
    EXPECT_EQ(ray.GetPoint(2), (Vector3{1, 0, 2}));
}

} // namespace
