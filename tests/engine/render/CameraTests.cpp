/*
 * Checks the camera's conversions between world, viewport and screen space, its picking rays and
 * its frustum planes against values that can be worked out by hand. Each test builds a camera
 * through the fixture, which fixes the target size and clip planes that the expected numbers rest
 * on. Viewport points run from 0 to 1 across the camera's rectangle, screen points are in pixels,
 * and in both z is the depth in front of the camera.
 */
#include "RenderTestFixture.h"

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <cmath>

namespace velmora::test {
namespace {

using namespace engine;

class CameraTest : public RenderTest {
protected:
    /// A camera at `position` looking along `forward`, drawing into a square target of 400 x 400 pixels.
    Camera& MakeCamera(const Vector3& position, const Vector3& forward, float fov = 60.0f) {
        GameObject& object = Object("Camera");
        object.GetTransform().SetPositionAndRotation(position, Quat::LookRotation(forward));
        Camera& camera = object.AddComponent<Camera>();
        // A square target of known size gives an aspect ratio of 1 and makes the pixel values in
        // the tests predictable.
        camera.SetTargetTexture(std::make_shared<RenderTexture>(400, 400, 24));
        camera.SetFieldOfView(fov);
        // The near distance reappears as the ray origin in the ray test, and the far distance
        // decides which boxes the frustum test culls.
        camera.SetNearClipPlane(0.5f);
        camera.SetFarClipPlane(100.0f);
        return camera;
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, PointsOnTheViewAxisProjectToTheViewportCentreAtTheirDistance) {
    // Normalised so that stepping 7 units along it lands at a depth of exactly 7.
    const Vector3 forward = Vec3::Normalize(Vector3{1.0f, -0.5f, 2.0f});
    Camera& camera = MakeCamera(Vector3{1.0f, 2.0f, 3.0f}, forward);
    ExpectNear(camera.WorldToViewportPoint(Vector3{1.0f, 2.0f, 3.0f} + forward * 7.0f), Vector3{0.5f, 0.5f, 7.0f},
               1e-4f);
}

TEST_F(CameraTest, ANinetyDegreeViewReachesTheViewportEdgesAtEqualSideAndDepth) {
    // With a 90 degree field of view and a square target, tan(45) = 1: a point as far to the side as it is deep
    // lies on the edge.
    Camera& camera = MakeCamera(Vec3::Zero, Vec3::Forward, 90.0f);
    ExpectNear(camera.WorldToViewportPoint(Vector3{5.0f, 0.0f, 5.0f}), Vector3{1.0f, 0.5f, 5.0f}, 1e-4f);
    ExpectNear(camera.WorldToViewportPoint(Vector3{0.0f, -5.0f, 5.0f}), Vector3{0.5f, 0.0f, 5.0f}, 1e-4f);
    // At depth 4 the view reaches 4 units to each side, so x = -2 is half way to the left edge:
    // 0.5 - 0.25 = 0.25. In the same way y = 2 gives 0.75.
    ExpectNear(camera.WorldToViewportPoint(Vector3{-2.0f, 2.0f, 4.0f}), Vector3{0.25f, 0.75f, 4.0f}, 1e-4f);
}

TEST_F(CameraTest, WorldToViewportAndBackGivesTheSamePoint) {
    Camera& camera = MakeCamera(Vector3{-4.0f, 3.0f, 1.0f}, Vector3{0.3f, -0.2f, 1.0f}, 55.0f);
    // The points include one on the near plane, one close to the far plane at 99, and one outside
    // the viewport, since the conversion does not clamp.
    const Vector3 points[] = {{0.5f, 0.5f, 1.0f},  {0.0f, 0.0f, 0.5f},  {1.0f, 1.0f, 99.0f},
                              {0.1f, 0.9f, 12.5f}, {0.75f, 0.2f, 3.0f}, {1.4f, -0.3f, 8.0f}};
    for (const Vector3& viewport : points) {
        const Vector3 world = camera.ViewportToWorldPoint(viewport);
        // The allowed error grows with depth, as a rounding error in the direction moves a far
        // point further: at z = 99 the tolerance is 0.01.
        ExpectNear(camera.WorldToViewportPoint(world), viewport, 1e-4f * (1.0f + viewport.z));
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f * (1.0f + viewport.z));
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsOfTheCameraRectangleFromItsLowerLeftCorner) {
    Camera& camera = MakeCamera(Vec3::Zero, Vec3::Forward);
    // Fractions of the 400 pixel target: the rectangle starts at (200, 100) and measures 200 x
    // 200, so its centre is (300, 200).
    camera.SetViewportRect(Rect{0.5f, 0.25f, 0.5f, 0.5f});
    ExpectNear(camera.ViewportToScreenPoint(Vector3{0.0f, 0.0f, 2.0f}), Vector3{200.0f, 100.0f, 2.0f}, 1e-4f);
    ExpectNear(camera.ViewportToScreenPoint(Vector3{0.5f, 0.5f, 2.0f}), Vector3{300.0f, 200.0f, 2.0f}, 1e-4f);
    EXPECT_EQ(camera.PixelWidth(), 200);
    EXPECT_EQ(camera.PixelHeight(), 200);
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePoint) {
    Camera& camera = MakeCamera(Vector3{0.0f, 1.0f, 0.0f}, Vec3::Forward, 90.0f);
    const Ray centre = camera.ScreenPointToRay(Vector3{200.0f, 200.0f, 0.0f});
    // The camera stands at y = 1 and the near plane is 0.5 ahead, so the ray starts there and not
    // at the camera position.
    ExpectNear(centre.origin, Vector3{0.0f, 1.0f, 0.5f}, 1e-4f);
    ExpectNear(centre.direction, Vec3::Forward, 1e-4f);
    const Ray corner = camera.ViewportPointToRay(Vector3{1.0f, 1.0f, 0.0f});
    // At 90 degrees the top right corner lies as far right and up as it is deep, hence equal
    // components.
    ExpectNear(corner.direction, Vec3::Normalize(Vector3{1.0f, 1.0f, 1.0f}), 1e-4f);
}

// One box with its expected visibility; the text is printed on failure to tell which case broke.
struct BoxCase {
    const char* what;
    Bounds box;
    bool visible;
};

TEST_F(CameraTest, FrustumPlanesKeepBoxesInOrAcrossTheViewAndCullTheRest) {
    Camera& camera = MakeCamera(Vec3::Zero, Vec3::Forward, 90.0f);
    const FrustumPlanes planes = camera.CalculateFrustumPlanes();
    const BoxCase cases[] = {
        {"ahead", Bounds{{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, true},
        {"behind the camera", Bounds{{0.0f, 0.0f, -5.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"beyond the far plane", Bounds{{0.0f, 0.0f, 105.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"far to the left", Bounds{{-30.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"above the top edge", Bounds{{0.0f, 15.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"across the right edge", Bounds{{10.5f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, true},
        {"across the near plane", Bounds{{0.0f, 0.0f, 0.5f}, {0.2f, 0.2f, 0.2f}}, true},
        {"around the camera", Bounds{{0.0f, 0.0f, 0.0f}, {50.0f, 50.0f, 50.0f}}, true},
    };
    // With a 90 degree view the side planes are at |x| = z and |y| = z, so at depth 10 the view is
    // 10 units wide to each side. A box centred at x = 10.5 still reaches in, while those at x =
    // -30 or y = 15 do not.
    for (const BoxCase& entry : cases) {
        EXPECT_EQ(Frustum::TestPlanesAABB(planes, entry.box), entry.visible) << entry.what;
    }
}

} // namespace
} // namespace velmora::test
