/*
 * Tests an axis-aligned box stored as a centre and half-size extents. The cases build boxes, grow
 * and shrink them, and query them with points, other boxes and rays, comparing mostly small whole
 * numbers exactly. Surfaces count as part of the box throughout. A parameterised suite fires rays
 * at one fixed box and checks both the hit flag and the entry distance.
 */
#include "MathExpectations.h"

#include "engine/math/Bounds.h"

namespace {

using engine::Bounds;
using engine::Ray;
using engine::Vector3;
using velmora::test::VectorsNear;

TEST(Bounds, BuildsFromCentreAndSizeOrFromCorners) {
    // The negative size is taken by magnitude: -6 gives an extent of 3, so z runs from 0 to 6.
    const Bounds box = Bounds::FromCenterSize({1, 2, 3}, {2, 4, -6});
    EXPECT_EQ(box.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(box.Min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(box.Max(), (Vector3{2, 4, 6}));
    EXPECT_EQ(box.Size(), (Vector3{2, 4, 6}));
    // The corners come in reversed order and must be sorted on each axis.
    EXPECT_EQ(Bounds::FromMinMax({2, 4, 6}, {0, 0, 0}), box);
}

TEST(Bounds, EncapsulateAndExpandGrowTheBox) {
    Bounds box = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    // The point stretches the box in x and y; its z of 0.5 already lies inside, so that axis stays
    // as it was.
    box.Encapsulate(Vector3{3, -1, 0.5f});
    EXPECT_EQ(box.Min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(box.Max(), (Vector3{3, 1, 1}));
    box.Encapsulate(Bounds::FromMinMax({-2, 0, 0}, {0, 0, 4}));
    EXPECT_EQ(box.Min(), (Vector3{-2, -1, 0}));
    EXPECT_EQ(box.Max(), (Vector3{3, 1, 4}));
    // The amount is added to the full size, so each face moves by half of it: the minimum x goes
    // from -2 to -3.
    box.Expand(2);
    EXPECT_EQ(box.Min(), (Vector3{-3, -2, -1}));
    // Shrinking by more than the size stops at zero instead of turning the box inside out.
    box.Expand(-100);
    EXPECT_EQ(box.Size(), (Vector3{0, 0, 0}));
}

TEST(Bounds, ContainsAndIntersectsIncludeTheSurface) {
    const Bounds box = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({2, 1, 0}));
    EXPECT_FALSE(box.Contains({2.01f, 1, 1}));
    // The boxes share just the corner (2, 2, 2), which is enough to intersect.
    EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({2, 2, 2}, {3, 3, 3})));
    EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1})));
}

TEST(Bounds, ClosestPointAndSqrDistanceMeasureFromTheSurface) {
    const Bounds box = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    // Each axis is clamped to the box separately. The offset left over is (3, 0, -4), hence the
    // squared distance 9 + 16 = 25.
    EXPECT_EQ(box.ClosestPoint({5, 1, -4}), (Vector3{2, 1, 0}));
    EXPECT_EQ(box.SqrDistance({5, 1, -4}), 25.0f);
    EXPECT_EQ(box.ClosestPoint({1, 1, 1}), (Vector3{1, 1, 1}));
    EXPECT_EQ(box.SqrDistance({1, 1, 1}), 0.0f);
}

struct RayCase {
    const char* name;
    Ray ray;
    bool hits;
    float distance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundsRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(BoundsRay, ReportsWhetherAndWhereTheRayEnters) {
    const RayCase& c = GetParam();
    const Bounds box = Bounds::FromMinMax({-1, -1, 4}, {1, 1, 6});
    // Starts at a value no case expects, so a miss passes only if IntersectRay itself writes 0.
    float distance = -1.0f;
    EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hits) << c.name;
    EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
}

// Distance is measured in units of length, not in multiples of the given direction: the slanted
// ray reaches z = 4 after 4 * sqrt(1.02) = 4.0398. A ray starting inside enters at 0.
INSTANTIATE_TEST_SUITE_P(Cases, BoundsRay,
                         ::testing::Values(RayCase{"straight ahead", Ray({0, 0, 0}, {0, 0, 1}), true, 4},
                                           RayCase{"slanted", Ray({0, 0, 0}, {0.1f, 0.1f, 1}), true, 4.0398020f},
                                           RayCase{"starting inside", Ray({0, 0, 5}, {1, 0, 0}), true, 0},
                                           RayCase{"pointing away", Ray({0, 0, 0}, {0, 0, -1}), false, 0},
                                           RayCase{"passing beside", Ray({0, 2, 0}, {0, 0, 1}), false, 0},
                                           RayCase{"parallel outside a slab", Ray({3, 0, 5}, {0, 1, 0}), false, 0}));

} // namespace
