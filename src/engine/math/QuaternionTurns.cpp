#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine::Quat {

namespace {

// Directions closer than this (as 1 - cosine) count as equal or opposite.
constexpr float ParallelTolerance = 1e-6f;

// A stable axis for a half turn of `unit`: the world's up axis made perpendicular to it, or, for directions
// along up, the right axis made perpendicular.
Vector3 PerpendicularAxis(const Vector3& unit) {
    const Vector3 reference = std::fabs(glm::dot(unit, Vec3::Up)) < 0.99f ? Vec3::Up : Vec3::Right;
    return Vec3::Normalize(Vec3::ProjectOnPlane(reference, unit));
}

} // namespace

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec3::Normalize(from);
    const Vector3 b = Vec3::Normalize(to);
    if (a == Vec3::Zero || b == Vec3::Zero) {
        return Identity;
    }
    const float cosine = glm::dot(a, b);
    if (cosine >= 1.0f - ParallelTolerance) {
        return Identity;
    }
    if (cosine <= -1.0f + ParallelTolerance) {
        return AngleAxis(180.0f, PerpendicularAxis(a));
    }
    // (1 + cos, sin * axis) is the doubled-angle quaternion; normalising halves the angle.
    const Vector3 axis = glm::cross(a, b);
    return Normalize(Quaternion{1.0f + cosine, axis.x, axis.y, axis.z});
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Normalize(glm::slerp(Normalize(a), Normalize(b), Mathf::Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= maxDegrees) {
        return Normalize(to);
    }
    if (maxDegrees <= 0.0f) {
        return Normalize(from);
    }
    return Slerp(from, to, maxDegrees / angle);
}

Vector3 RotateTowards(const Vector3& vector, const Vector3& target, float maxRadians, float maxMagnitudeDelta) {
    const float length = Vec3::Magnitude(vector);
    const float targetLength = Vec3::Magnitude(target);
    const float newLength = Mathf::MoveTowards(length, targetLength, maxMagnitudeDelta);
    const Vector3 direction = Vec3::Normalize(vector);
    const Vector3 targetDirection = Vec3::Normalize(target);
    if (direction == Vec3::Zero || targetDirection == Vec3::Zero) {
        return Vec3::MoveTowards(vector, target, maxMagnitudeDelta);
    }
    const float angle = Vec3::Angle(direction, targetDirection) * Mathf::Deg2Rad;
    if (angle <= maxRadians) {
        return targetDirection * newLength;
    }
    if (maxRadians <= 0.0f) {
        return direction * newLength;
    }
    const float cosine = glm::dot(direction, targetDirection);
    const Vector3 axis =
        cosine <= -1.0f + ParallelTolerance ? PerpendicularAxis(direction) : glm::cross(direction, targetDirection);
    return (AngleAxis(maxRadians * Mathf::Rad2Deg, axis) * direction) * newLength;
}

} // namespace engine::Quat
