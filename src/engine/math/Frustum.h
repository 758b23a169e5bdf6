#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"

#include <array>
#include <span>

namespace engine {

/// Indices of the six planes that CalculateFrustumPlanes returns.
enum class FrustumPlane { Left = 0, Right = 1, Bottom = 2, Top = 3, Near = 4, Far = 5 };

/// The six planes of a camera's view volume, in FrustumPlane order.
using FrustumPlanes = std::array<Plane, 6>;

namespace Frustum {
/// Planes of the volume that `worldToClip` (projection * view, OpenGL clip conventions: a point is visible when
/// x, y and z all lie in -w..w, as Mat4::Perspective gives) maps into view. Each normal is unit length and
/// faces inward, so a visible point has a positive or zero distance to all six.
FrustumPlanes CalculateFrustumPlanes(const Matrix4x4& worldToClip);
/// True when the box is inside or straddles every plane (conservative: a box near a frustum corner may pass
/// while lying just outside it); false when it lies wholly behind any one plane.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
} // namespace Frustum

} // namespace engine
