#pragma once

#include "engine/math/Ray.h"

namespace engine {

/// An axis-aligned box in world units: `center` and the half-size `extents` (each component 0 or more).
struct Bounds {
    Vector3 center = Vec3::Zero;
    Vector3 extents = Vec3::Zero;

    /// The box with the given centre and full size (the size's absolute value is used).
    static Bounds FromCenterSize(const Vector3& center, const Vector3& size);
    /// The box spanning `min` to `max` (corners in either order).
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }

    /// Grows the box just enough to hold `point`.
    void Encapsulate(const Vector3& point);
    /// Grows the box just enough to hold `other`.
    void Encapsulate(const Bounds& other);
    /// Grows the full size by `amount` on every axis (extents by half of it); shrinking stops at zero size.
    void Expand(float amount);
    void Expand(const Vector3& amount);

    /// True when `point` lies inside or on the surface.
    bool Contains(const Vector3& point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// Squared distance from `point` to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    /// The point of the box nearest to `point`; `point` itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    /// Returns true when the ray meets the box and sets `distance` to how far along the ray it enters
    /// (0 when the ray starts inside). A miss returns false with `distance` 0.
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace engine
