/*
 * Tests the extraction of six view planes from a camera matrix and the box visibility test built
 * on them. A helper makes the planes for a camera at the origin with an optional rotation, and the
 * tests either inspect the planes directly or pass them on with a box. Expected results follow
 * from the simple 90 degree view, whose half-width at depth z is z itself.
 */
#include "MathExpectations.h"

#include "engine/math/Frustum.h"

namespace {

using engine::Bounds;
using engine::FrustumPlane;
using engine::FrustumPlanes;
using engine::Vector3;
namespace Frustum = engine::Frustum;
namespace Mat4 = engine::Mat4;
namespace Quat = engine::Quat;
using velmora::test::VectorsNear;

// A camera at the origin looking along +Z with a 90 degree square view, near 1 and far 100: the side planes
// pass through the origin at 45 degrees, so their inward normals are (±1, 0, 1)/sqrt(2) and (0, ±1, 1)/sqrt(2).
FrustumPlanes CameraAtOrigin(const engine::Quaternion& rotation = Quat::Identity) {
    // The view matrix is on the right, so it applies first and the planes come out in world space,
    // ready to test against world-space boxes.
    return Frustum::CalculateFrustumPlanes(Mat4::Perspective(90, 1, 1, 100) * Mat4::LookAtView(Vector3{0}, rotation));
}

const engine::Plane& PlaneOf(const FrustumPlanes& planes, FrustumPlane which) {
    // The result refers into the caller's array, so the planes must outlive it; the tests keep
    // them in a local variable.
    return planes[static_cast<std::size_t>(which)];
}

TEST(Frustum, PlanesComeInOrderAndFaceInward) {
    const FrustumPlanes planes = CameraAtOrigin();
    const float s = 0.70710678f;
    EXPECT_TRUE(VectorsNear(PlaneOf(planes, FrustumPlane::Left).normal, {s, 0, s}));
    EXPECT_TRUE(VectorsNear(PlaneOf(planes, FrustumPlane::Right).normal, {-s, 0, s}));
    EXPECT_TRUE(VectorsNear(PlaneOf(planes, FrustumPlane::Bottom).normal, {0, s, s}));
    EXPECT_TRUE(VectorsNear(PlaneOf(planes, FrustumPlane::Top).normal, {0, -s, s}));
    EXPECT_TRUE(VectorsNear(PlaneOf(planes, FrustumPlane::Near).normal, {0, 0, 1}));
    EXPECT_TRUE(VectorsNear(PlaneOf(planes, FrustumPlane::Far).normal, {0, 0, -1}));
    // A point on a plane satisfies dot(normal, point) + distance = 0. The near plane at z = 1 with
    // normal +Z therefore has distance -1, and the far plane at z = 100 with normal -Z has +100.
    EXPECT_NEAR(PlaneOf(planes, FrustumPlane::Near).distance, -1.0f, 1e-4f);
    EXPECT_NEAR(PlaneOf(planes, FrustumPlane::Far).distance, 100.0f, 1e-2f);
    EXPECT_NEAR(PlaneOf(planes, FrustumPlane::Left).distance, 0.0f, 1e-5f);
}

struct BoxCase {
    const char* name;
    Vector3 center;
    // Full edge length of a cube, not half of it.
    float size;
    bool visible;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class FrustumBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(FrustumBox, PassesBoxesInsideOrStraddlingAndRejectsBoxesOutside) {
    const BoxCase& c = GetParam();
    const FrustumPlanes planes = CameraAtOrigin();
    EXPECT_EQ(Frustum::TestPlanesAABB(planes, Bounds::FromCenterSize(c.center, Vector3{c.size})), c.visible) << c.name;
}

// The box left of the view spans x from -15 to -13 and z from 9 to 11, where the view reaches no
// further than x = -11. The one on the edge spans x from -11 to -9 and so is partly in view. The
// box of size 500 has no corner inside the view, yet must pass because it surrounds it.
INSTANTIATE_TEST_SUITE_P(Boxes, FrustumBox,
                         ::testing::Values(BoxCase{"inside", {0, 0, 10}, 1, true},
                                           BoxCase{"behind the camera", {0, 0, -10}, 1, false},
                                           BoxCase{"beyond the far plane", {0, 0, 102}, 2, false},
                                           BoxCase{"left of the view", {-14, 0, 10}, 2, false},
                                           BoxCase{"above the view", {0, 14, 10}, 2, false},
                                           BoxCase{"straddling the near plane", {0, 0, 1}, 1, true},
                                           BoxCase{"straddling the left edge", {-10, 0, 10}, 2, true},
                                           BoxCase{"straddling the far plane", {0, 0, 100}, 4, true},
                                           BoxCase{"enclosing the camera", {0, 0, 0}, 500, true}));

TEST(Frustum, FollowsTheCamerasRotation) {
    // A yaw of 90 degrees turns the view from +Z to +X, so the box that was straight ahead now
    // lies off to the side.
    const FrustumPlanes lookingRight = CameraAtOrigin(Quat::Euler(0, 90, 0));
    EXPECT_TRUE(Frustum::TestPlanesAABB(lookingRight, Bounds::FromCenterSize({10, 0, 0}, Vector3{1})));
    EXPECT_FALSE(Frustum::TestPlanesAABB(lookingRight, Bounds::FromCenterSize({0, 0, 10}, Vector3{1})));
}

TEST(Frustum, AnEmptyPlaneListAcceptsEveryBox) {
    // A box is rejected by a plane it lies outside of. With no planes nothing can reject it, not
    // even behind the default camera.
    EXPECT_TRUE(Frustum::TestPlanesAABB({}, Bounds::FromCenterSize({0, 0, -5}, Vector3{1})));
}

} // namespace
