#pragma once

#include "engine/math/Ray.h"

namespace engine {

/// An oriented plane: the points p with dot(normal, p) + distance == 0. `normal` is a unit vector and points
/// to the plane's positive side; `distance` is in world units.
struct Plane {
    Vector3 normal = Vec3::Up;
    float distance = 0.0f;

    Plane() = default;
    /// The plane with normal `normal` (normalised here) through `point`.
    Plane(const Vector3& normal, const Vector3& point);
    /// The plane dot(n, p) + d == 0 for the given normal and offset; both are scaled so the normal has unit
    /// length. A zero normal leaves a zero plane whose distances are all `d`.
    Plane(const Vector3& normal, float d);
    /// The plane through three points, facing the side from which a -> b -> c turns clockwise
    /// (left-handed world). Collinear points leave a zero normal.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    /// Signed distance in world units: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const;
    /// True when `point` lies strictly on the positive side.
    bool GetSide(const Vector3& point) const;
    /// Intersects the ray with the plane. Returns true when the ray meets the plane at a distance of 0 or more
    /// along the ray and sets `enter` to that distance; a ray parallel to the plane or pointing away from it
    /// returns false with `enter` 0.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
