#pragma once

#include "engine/math/Vector.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

/// A rotation. `a * b` rotates by `b` first, then by `a`; `q * v` rotates the vector `v`.
/// Angles in this API are degrees; Euler angles apply about Z, then X, then Y (left-handed world), and a
/// positive angle turns clockwise when looking along the axis: AngleAxis(90, Up) * Forward == Right.
using Quaternion = glm::quat;

namespace Quat {

inline constexpr Quaternion Identity{1.0f, 0.0f, 0.0f, 0.0f};

/// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation about Z by euler.z, then X by euler.x, then Y by euler.y (degrees):
/// AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
Quaternion Euler(const Vector3& eulerDegrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
/// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q. At the poles
/// (x of 90 or 270) the turn about Z is folded into Y and z reads 0.
Vector3 EulerAngles(const Quaternion& q);
/// Rotation whose +Z looks along `forward` and whose +Y is as close to `up` as possible.
/// A zero `forward` gives identity; `forward` parallel to `up` gives the shortest turn from +Z to `forward`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
/// Shortest rotation that turns direction `from` into direction `to`. Opposite directions turn 180 degrees
/// about the world's up axis when it is perpendicular enough, else about an axis perpendicular to `from`;
/// a zero vector gives identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Turns `from` towards `to` by at most `maxDegrees` (the result never passes `to`; a negative limit
/// gives `from`).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// Spherical interpolation along the shorter arc; `t` is clamped to [0, 1]. The result is normalised.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Angle in degrees between two rotations, 0 to 180.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
/// Unit quaternion along `q`; a zero quaternion gives identity.
Quaternion Normalize(const Quaternion& q);
/// Rotates the direction `vector` towards `target` by at most `maxRadians` of angle and `maxMagnitudeDelta` of
/// length (note: radians here). Neither the direction nor the length passes the target's; opposite directions
/// turn about an axis chosen as FromToRotation does; a zero vector only changes length.
Vector3 RotateTowards(const Vector3& vector, const Vector3& target, float maxRadians, float maxMagnitudeDelta);

} // namespace Quat
} // namespace engine
