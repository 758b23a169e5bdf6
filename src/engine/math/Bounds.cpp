#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::FromCenterSize(const Vector3& center, const Vector3& size) {
    return {center, glm::abs(size) * 0.5f};
}

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    const Vector3 low = glm::min(min, max);
    const Vector3 high = glm::max(min, max);
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

void Bounds::Expand(float amount) {
    Expand(Vector3{amount});
}

void Bounds::Expand(const Vector3& amount) {
    extents = glm::max(extents + amount * 0.5f, Vec3::Zero);
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 low = Min();
    const Vector3 high = Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 low = Min();
    const Vector3 high = Max();
    const Vector3 otherLow = other.Min();
    const Vector3 otherHigh = other.Max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y && high.y >= otherLow.y &&
           low.z <= otherHigh.z && high.z >= otherLow.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return Vec3::SqrMagnitude(point - ClosestPoint(point));
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const Vector3 low = Min();
    const Vector3 high = Max();
    // Slab test: the ray is inside the box while it is between both faces on every axis.
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (direction == 0.0f) {
            if (origin < low[axis] || origin > high[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (low[axis] - origin) / direction;
        float t1 = (high[axis] - origin) / direction;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) {
            return false;
        }
    }
    distance = enter;
    return true;
}

} // namespace engine
