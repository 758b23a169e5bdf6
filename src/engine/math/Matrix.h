#pragma once

#include "engine/math/Quaternion.h"

#include <glm/mat4x4.hpp>

namespace engine {

/// Column-major 4x4 matrix (glm). Points are column vectors: world = M * local.
using Matrix4x4 = glm::mat4;

namespace Mat4 {
inline constexpr Matrix4x4 Identity{1.0f};

/// Translation, then rotation, then scale applied to a local point: T * R * S.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
/// m * (point, 1) divided by the resulting w (so projections work; affine matrices have w == 1).
/// A point mapped to infinity (w == 0) returns the undivided xyz.
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point);
/// m * (direction, 0): rotation and scale, no translation.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& direction);
Matrix4x4 Inverse(const Matrix4x4& m);

/// Camera projection for the left-handed world: view space has the camera looking along its +Z with +Y up
/// (as LookAtView gives), and clip space follows OpenGL (x, y and z each in -w..w, w = view z; z = -w at
/// `nearDistance`, +w at `farDistance`). `fovDegrees` is the vertical field of view, `aspect` width / height,
/// `nearDistance` and `farDistance` in metres. Throws std::invalid_argument unless 0 < fovDegrees < 180, aspect > 0 and
/// 0 < nearDistance < farDistance.
Matrix4x4 Perspective(float fovDegrees, float aspect, float nearDistance, float farDistance);
/// World-to-view matrix of a camera at `position` turned by `rotation` (its +Z is the view direction):
/// the inverse of TRS(position, rotation, 1). The world-to-clip matrix is Perspective(...) * LookAtView(...).
Matrix4x4 LookAtView(const Vector3& position, const Quaternion& rotation);
} // namespace Mat4

} // namespace engine
