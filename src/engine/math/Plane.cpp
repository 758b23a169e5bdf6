/*
 * Keeps a plane as a unit normal (zero when degenerate) plus an offset, so that one dot product
 * gives the signed distance on which the side and ray tests both rest.
 */
#include "engine/math/Plane.h"

#include <cmath>

namespace engine {

// The offset is computed from the normalised member, so normal must stay declared before distance
// in the struct.
Plane::Plane(const Vector3& inNormal, const Vector3& point)
    : normal(Vec3::Normalize(inNormal)), distance(-glm::dot(normal, point)) {}

Plane::Plane(const Vector3& inNormal, float d) {
    const float length = Vec3::Magnitude(inNormal);
    if (length > Vec3::NormalizeEpsilon) {
        normal = inNormal / length;
        distance = d / length;
    } else {
        normal = Vec3::Zero;
        distance = d;
    }
}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(glm::cross(b - a, c - a), a) {}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return glm::dot(normal, point) + distance;
}

bool Plane::GetSide(const Vector3& point) const {
    return GetDistanceToPoint(point) > 0.0f;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    enter = 0.0f;
    const float approach = glm::dot(ray.direction, normal);
    if (std::fabs(approach) < Vec3::NormalizeEpsilon) {
        return false;
    }
    // Each unit along the ray changes the signed distance by approach: starting at 6 with approach
    // -0.5, the hit is at 12.
    const float along = -GetDistanceToPoint(ray.origin) / approach;
    if (along < 0.0f) {
        return false;
    }
    enter = along;
    return true;
}

} // namespace engine
