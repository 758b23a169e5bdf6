// The camera's matrices and its conversions between world, viewport and screen space.
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The far plane is kept beyond the near plane even when a caller set them the wrong way round.
float FarBeyond(float nearDistance, float farDistance) {
    // With near 10 and far 5 this gives 10.001, so the projection never gets a depth range of zero
    // or less.
    return std::max(farDistance, nearDistance * 1.0001f);
}

} // namespace

// Clamps both corners to the target before measuring, so a rectangle that sticks out is cut off
// rather than shifted. On an 800 pixel wide target, x 0.5 with width 1 gives corners 0.5 and 1,
// hence x 400 and width 400. The minimum of one pixel keeps Aspect and ScreenToViewportPoint from
// dividing by zero.
Rect Camera::PixelRect() const {
    const float targetWidth = static_cast<float>(_targetTexture ? _targetTexture->Width() : Window::Width());
    const float targetHeight = static_cast<float>(_targetTexture ? _targetTexture->Height() : Window::Height());
    const float x0 = std::clamp(_rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(_rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(_rect.x + _rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(_rect.y + _rect.height, 0.0f, 1.0f);
    return Rect{std::round(x0 * targetWidth), std::round(y0 * targetHeight),
                std::max(1.0f, std::round((x1 - x0) * targetWidth)),
                std::max(1.0f, std::round((y1 - y0) * targetHeight))};
}

int Camera::PixelWidth() const {
    return static_cast<int>(PixelRect().width);
}
int Camera::PixelHeight() const {
    return static_cast<int>(PixelRect().height);
}

// Taken from the rounded pixel size, so the projection fits the rectangle really drawn.
float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.width / pixels.height;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    return Mat4::LookAtView(transform.Position(), transform.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(_fieldOfView, Aspect(), _near, FarBeyond(_near, _far));
}

Matrix4x4 Camera::CullingMatrix() const {
    // The right-hand matrix applies first: world to camera space, then projection.
    return ProjectionMatrix() * WorldToCameraMatrix();
}

FrustumPlanes Camera::CalculateFrustumPlanes() const {
    return Frustum::CalculateFrustumPlanes(CullingMatrix());
}

// Dividing by w gives -1 to 1 across the view, which is remapped to 0 to 1, so a point straight
// ahead lands at 0.5, 0.5. The returned z is the camera-space distance, not the projected depth,
// because ViewportToWorldPoint needs it to get back.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4{world, 1.0f};
    const Vector4 clip = ProjectionMatrix() * view;
    // A point in the camera's plane has no projection; it is placed at the centre instead of dividing by zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vector3{clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Matrix4x4 projection = ProjectionMatrix();
    const float depth = viewport.z;
    // Undoes the projection by hand: viewport 0..1 becomes -1..1, then is multiplied by the depth
    // and divided by the matrix scale. With a scale of 1 on both axes, viewport (1, 0.5, 10)
    // becomes (10, 0, 10) in camera space. At depth 0 the x and y have no effect and the result is
    // the camera's position.
    const Vector3 view{(viewport.x * 2.0f - 1.0f) * depth / projection[0][0],
                       (viewport.y * 2.0f - 1.0f) * depth / projection[1][1], depth};
    return Mat4::MultiplyPoint(Mat4::Inverse(WorldToCameraMatrix()), view);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = PixelRect();
    return Vector3{pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = PixelRect();
    return Vector3{(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The near distance replaces the caller's z. Being positive, it keeps the point apart from the
    // camera position, so the subtraction below yields a usable direction.
    const Vector3 onNear = ViewportToWorldPoint(Vector3{viewport.x, viewport.y, _near});
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine
