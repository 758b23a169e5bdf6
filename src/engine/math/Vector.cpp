/*
 * Implements the 3-D and 2-D vector helpers on top of glm. Shared templates hold the length,
 * normalising, clamping and moving rules, so a change to one reaches both sizes. Angles normalise
 * their inputs first, which turns a nearly zero vector into an exact zero that can be tested for
 * before atan2 is called.
 */
#include "engine/math/Vector.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The same rules for both vector sizes; the 3-D and 2-D namespaces below forward to these.
template <typename V> float MagnitudeOf(const V& v) {
    return std::sqrt(glm::dot(v, v));
}

template <typename V> V NormalizeOf(const V& v) {
    const float length = MagnitudeOf(v);
    return length > Vec3::NormalizeEpsilon ? v / length : V{0.0f};
}

template <typename V> V ClampMagnitudeOf(const V& v, float maxLength) {
    // Clamped before squaring: a limit of -2 would otherwise square to 4 and let a vector of
    // length 1 through unchanged.
    const float limit = std::max(maxLength, 0.0f);
    const float sqrLength = glm::dot(v, v);
    // A zero vector returns here, which keeps the division below from dividing by zero.
    if (sqrLength <= limit * limit) {
        return v;
    }
    return v * (limit / std::sqrt(sqrLength));
}

template <typename V> V LerpOf(const V& a, const V& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

template <typename V> V MoveTowardsOf(const V& current, const V& target, float maxDistanceDelta) {
    const V delta = target - current;
    const float distance = MagnitudeOf(delta);
    // The zero test matters when the delta is negative, where the division below would be by zero.
    // A negative delta otherwise moves away from the target: from 0 towards 10 with -2 gives 0 +
    // 10 * (-2 / 10) = -2.
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + delta * (maxDistanceDelta / distance);
}

// atan2 of the sine and cosine keeps small angles accurate where acos of a dot product loses them.
float AngleFromSinCos(float sinLength, float cosine) {
    return std::atan2(sinLength, cosine) * Mathf::Rad2Deg;
}

} // namespace

namespace Vec3 {

float Magnitude(const Vector3& v) {
    return MagnitudeOf(v);
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return MagnitudeOf(b - a);
}
Vector3 Normalize(const Vector3& v) {
    return NormalizeOf(v);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    return ClampMagnitudeOf(v, maxLength);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrNormal = glm::dot(planeNormal, planeNormal);
    if (sqrNormal < NormalizeEpsilon * NormalizeEpsilon) {
        return v;
    }
    // Dividing by the squared length makes normals of other than unit length work: for v (1, 2, 0)
    // and normal (0, 2, 0) the factor is 4 / 4 = 1, leaving (1, 0, 0).
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrNormal);
}

float Angle(const Vector3& from, const Vector3& to) {
    const Vector3 a = NormalizeOf(from);
    const Vector3 b = NormalizeOf(to);
    if (a == Zero || b == Zero) {
        return 0.0f;
    }
    return AngleFromSinCos(MagnitudeOf(glm::cross(a, b)), glm::dot(a, b));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    // The axis only chooses the sign; the size is the full angle between the vectors, not one
    // measured around the axis. A zero dot product counts as positive.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpOf(a, b, t);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsOf(current, target, maxDistanceDelta);
}
Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

} // namespace Vec3

namespace Vec2 {

float Magnitude(const Vector2& v) {
    return MagnitudeOf(v);
}
float SqrMagnitude(const Vector2& v) {
    return glm::dot(v, v);
}
float Distance(const Vector2& a, const Vector2& b) {
    return MagnitudeOf(b - a);
}
Vector2 Normalize(const Vector2& v) {
    return NormalizeOf(v);
}
Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    return ClampMagnitudeOf(v, maxLength);
}

float Angle(const Vector2& from, const Vector2& to) {
    return std::fabs(SignedAngle(from, to));
}

float SignedAngle(const Vector2& from, const Vector2& to) {
    const Vector2 a = NormalizeOf(from);
    const Vector2 b = NormalizeOf(to);
    if (a == Zero || b == Zero) {
        return 0.0f;
    }
    // The 2-D cross product keeps its sign, so (1, 0) to (0, 1) gives atan2(1, 0), 90 degrees, and
    // the reverse gives -90.
    return AngleFromSinCos(a.x * b.y - a.y * b.x, glm::dot(a, b));
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpOf(a, b, t);
}
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsOf(current, target, maxDistanceDelta);
}
Vector2 Scale(const Vector2& a, const Vector2& b) {
    return a * b;
}

} // namespace Vec2

} // namespace engine
