/*
 * Tests the ray, containment and closest-point functions on bare shapes, with no scene or engine
 * objects. Boxes, spheres and capsules are centred on the origin, and ray directions have unit
 * length, so distances are in the same units as positions. Ray functions return an optional entry
 * that is empty on a miss; the tables store that result beside the expected one, and Check
 * compares the two.
 */
#include "engine/physics/PrimitiveGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using engine::Vector3;
using namespace engine::physics_detail;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The ray function runs while the table is built, so actual already holds its result. The distance
// and normal are ignored when hits is false.
struct EntryCase {
    const char* name;
    std::optional<RayEntry> actual;
    bool hits;
    float distance;
    Vector3 normal;
};

// A failed ASSERT returns from this function only, so the caller's loop still runs the remaining
// cases. It also keeps an empty optional from being dereferenced.
void Check(const EntryCase& test) {
    SCOPED_TRACE(test.name);
    ASSERT_EQ(test.actual.has_value(), test.hits);
    if (test.hits) {
        EXPECT_NEAR(test.actual->distance, test.distance, 1e-5f);
        ExpectNear(test.actual->normal, test.normal);
    }
}

// The capsule's arguments are radius 1 and half the straight part, 2, so its tip is at y 3 and a
// ray from y 9 travels 6. At x 0.6 the bottom cap lies at -2 - 0.8, which gives 7 - 0.8 from y -9.
TEST(PrimitiveGeometryTest, RaysEnterBoxesSpheresAndCapsulesWhereTheGeometrySays) {
    const Vector3 half{1, 2, 3};
    const Vector3 slanted = glm::normalize(Vector3{1, 1, 0});
    const float root2 = std::sqrt(2.0f);
    // The diagonal ray passes x -1 after 2 root2 and y -2 after 3 root2. It is inside the box only
    // once both are passed, so the later crossing gives the distance and the normal.
    const std::array cases{
        EntryCase{"box face", RayBox({-5, 0, 0}, {1, 0, 0}, half, 10), true, 4, {-1, 0, 0}},
        EntryCase{"box entered diagonally", RayBox({-3, -5, 0}, slanted, half, 10), true, 3 * root2, {0, -1, 0}},
        EntryCase{"box beyond reach", RayBox({-5, 0, 0}, {1, 0, 0}, half, 3.9f), false, 0, {}},
        EntryCase{"box from inside", RayBox({0, 0, 0}, {1, 0, 0}, half, 10), false, 0, {}},
        EntryCase{"box parallel outside", RayBox({-5, 2.5f, 0}, {1, 0, 0}, half, 10), false, 0, {}},
        EntryCase{"box behind the ray", RayBox({5, 0, 0}, {1, 0, 0}, half, 10), false, 0, {}},
        EntryCase{"sphere head-on", RaySphere({0, 0, -5}, {0, 0, 1}, 2, 10), true, 3, {0, 0, -1}},
        EntryCase{"sphere off-centre", RaySphere({0, 1, -5}, {0, 0, 1}, 2, 10), true, 5 - std::sqrt(3.0f),
                  Vector3{0, 1, -std::sqrt(3.0f)} / 2.0f},
        EntryCase{"sphere missed", RaySphere({0, 2.5f, -5}, {0, 0, 1}, 2, 10), false, 0, {}},
        EntryCase{"sphere from inside", RaySphere({0, 0, 0}, {0, 0, 1}, 2, 10), false, 0, {}},
        EntryCase{"capsule side", RayCapsule({5, 0.5f, 0}, {-1, 0, 0}, 1, 2, 10), true, 4, {1, 0, 0}},
        EntryCase{"capsule top cap", RayCapsule({0, 9, 0}, {0, -1, 0}, 1, 2, 10), true, 6, {0, 1, 0}},
        EntryCase{"capsule bottom cap off-axis",
                  RayCapsule({0.6f, -9, 0}, {0, 1, 0}, 1, 2, 10),
                  true,
                  7 - 0.8f,
                  {0.6f, -0.8f, 0}},
        EntryCase{"capsule from inside", RayCapsule({0, 2.5f, 0}, {1, 0, 0}, 1, 2, 10), false, 0, {}},
        EntryCase{"capsule passing beside", RayCapsule({1.5f, 9, 0}, {0, -1, 0}, 1, 2, 20), false, 0, {}},
    };
    for (const EntryCase& test : cases) {
        Check(test);
    }
}

TEST(PrimitiveGeometryTest, RaysEnterConvexHullsThroughTheirFacePlanes) {
    // A unit cube written as six outward planes.
    const std::vector<HullPlane> cube{{{1, 0, 0}, 1},  {{-1, 0, 0}, 1}, {{0, 1, 0}, 1},
                                      {{0, -1, 0}, 1}, {{0, 0, 1}, 1},  {{0, 0, -1}, 1}};
    const std::array cases{
        EntryCase{"face", RayConvex({0, 5, 0.5f}, {0, -1, 0}, cube, 10), true, 4, {0, 1, 0}},
        EntryCase{"miss beside", RayConvex({0, 5, 1.5f}, {0, -1, 0}, cube, 10), false, 0, {}},
        EntryCase{"from inside", RayConvex({0, 0, 0}, {0, -1, 0}, cube, 10), false, 0, {}},
        EntryCase{"beyond reach", RayConvex({0, 5, 0}, {0, -1, 0}, cube, 3), false, 0, {}},
    };
    for (const EntryCase& test : cases) {
        Check(test);
    }
    // Inside means that the dot product with each plane's normal is at most its offset. A point on
    // the face z = 1 still counts, while y -1.5 gives 1.5 against the lower plane's 1.
    EXPECT_TRUE(InsideConvex({0.5f, -0.5f, 1}, cube));
    EXPECT_FALSE(InsideConvex({0.5f, -1.5f, 0}, cube));
}

// The last capsule point is 0.224 from the segment's end at y -2, within the radius 0.5, so it
// stays where it is.
TEST(PrimitiveGeometryTest, ClosestPointsOfSolidsKeepInsidePointsAndProjectOutsideOnes) {
    ExpectNear(ClosestPointOnBox({0.5f, 0.5f, 0.5f}, {1, 1, 1}), {0.5f, 0.5f, 0.5f});
    ExpectNear(ClosestPointOnBox({3, -4, 0.5f}, {1, 1, 1}), {1, -1, 0.5f});
    ExpectNear(ClosestPointOnSphere({0, 0.5f, 0}, 1), {0, 0.5f, 0});
    ExpectNear(ClosestPointOnSphere({0, 0, -4}, 1), {0, 0, -1});
    ExpectNear(ClosestPointOnCapsule({3, 1, 0}, 0.5f, 2), {0.5f, 1, 0});
    ExpectNear(ClosestPointOnCapsule({0, 5, 0}, 0.5f, 2), {0, 2.5f, 0});
    ExpectNear(ClosestPointOnCapsule({0.2f, -2.1f, 0}, 0.5f, 2), {0.2f, -2.1f, 0});
}

// The triangle lies in the plane y = 0 with its right angle at a. The point (2, 5, 2) drops to (2,
// 0, 2), beyond the edge x + z = 2, and lands on its middle, (1, 0, 1).
TEST(PrimitiveGeometryTest, ClosestPointOnATriangleFindsTheRightRegion) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{2, 0, 0};
    const Vector3 c{0, 0, 2};
    struct Case {
        const char* region;
        Vector3 point;
        Vector3 expected;
    };
    const std::array cases{
        Case{"face", {0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},
        Case{"corner a", {-1, 1, -1}, a},
        Case{"corner b", {3, 0, -1}, b},
        Case{"corner c", {-1, 0, 3}, c},
        Case{"edge ab", {1, -2, -1}, {1, 0, 0}},
        Case{"edge ac", {-1, 0, 1}, {0, 0, 1}},
        Case{"edge bc", {2, 5, 2}, {1, 0, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.region);
        ExpectNear(ClosestPointOnTriangle(test.point, a, b, c), test.expected);
    }
}

} // namespace
