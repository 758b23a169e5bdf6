#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// World space is left-handed: +X right, +Y up, +Z forward. The vectors are glm's, so every glm
// operation applies; the named directions below keep game code readable.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Vector3d = glm::dvec3;

namespace Vec3 {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};

/// Length below which a vector counts as zero for normalising and angles.
inline constexpr float NormalizeEpsilon = 1e-5f;

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
/// Distance between two points, in the points' units.
float Distance(const Vector3& a, const Vector3& b);
/// Unit vector along `v`, or zero when `v` is shorter than NormalizeEpsilon (never NaN).
Vector3 Normalize(const Vector3& v);
/// `v` shortened to at most `maxLength` (same direction); a negative `maxLength` counts as 0.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
/// `v` without its component along `planeNormal` (need not be unit); a zero normal returns `v`.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
/// Unsigned angle between two directions in degrees, 0 to 180; 0 when either is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
/// Angle in degrees, -180 to 180, positive when turning `from` to `to` is a positive turn about `axis`
/// (clockwise looking along the axis, as AngleAxis turns): SignedAngle(Forward, Right, Up) == 90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
/// a + (b - a) * t with `t` clamped to [0, 1].
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
/// Moves `current` straight towards `target` by at most `maxDistanceDelta`, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
/// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);
} // namespace Vec3

namespace Vec2 {
inline constexpr Vector2 Zero{0.0f, 0.0f};
inline constexpr Vector2 One{1.0f, 1.0f};

float Magnitude(const Vector2& v);
float SqrMagnitude(const Vector2& v);
float Distance(const Vector2& a, const Vector2& b);
/// Unit vector along `v`, or zero when `v` is shorter than Vec3::NormalizeEpsilon.
Vector2 Normalize(const Vector2& v);
/// `v` shortened to at most `maxLength`; a negative `maxLength` counts as 0.
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
/// Unsigned angle in degrees, 0 to 180; 0 when either vector is (nearly) zero.
float Angle(const Vector2& from, const Vector2& to);
/// Angle in degrees, -180 to 180, positive counter-clockwise with x right and y up.
float SignedAngle(const Vector2& from, const Vector2& to);
/// a + (b - a) * t with `t` clamped to [0, 1].
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
/// Moves `current` straight towards `target` by at most `maxDistanceDelta`, never past it.
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
/// Component-wise product.
Vector2 Scale(const Vector2& a, const Vector2& b);
} // namespace Vec2

} // namespace engine
