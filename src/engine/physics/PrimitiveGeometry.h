#pragma once

// Exact ray tests and closest points for the solid primitives, in each shape's own frame (centred at the origin,
// capsules along Y). Bullet's general convex ray cast is iterative and lands millimetres off on curved surfaces and
// box edges; the tools aim with these casts, so the primitives get closed-form answers.

#include "engine/math/Vector.h"

#include <optional>
#include <span>

namespace engine::physics_detail {

/// Where a ray enters a shape: distance along its unit direction, and the outward unit normal there.
struct RayEntry {
    float distance = 0.0f;
    Vector3 normal = Vec3::Zero;
};

/// An outward-facing plane of a convex hull: points x with dot(normal, x) <= distance are inside.
struct HullPlane {
    Vector3 normal = Vec3::Zero;
    float distance = 0.0f;
};

// Ray tests: `direction` is unit length; a ray that starts inside the solid, or would enter it only beyond
// `maxDistance`, gives nothing.
std::optional<RayEntry> RayBox(const Vector3& origin, const Vector3& direction, const Vector3& halfExtents,
                               float maxDistance);
std::optional<RayEntry> RaySphere(const Vector3& origin, const Vector3& direction, float radius, float maxDistance);
/// Capsule whose segment runs from (0, -halfSegment, 0) to (0, halfSegment, 0).
std::optional<RayEntry> RayCapsule(const Vector3& origin, const Vector3& direction, float radius, float halfSegment,
                                   float maxDistance);
std::optional<RayEntry> RayConvex(const Vector3& origin, const Vector3& direction, std::span<const HullPlane> planes,
                                  float maxDistance);

// Closest points of the solids: a point inside comes back unchanged.
Vector3 ClosestPointOnBox(const Vector3& point, const Vector3& halfExtents);
Vector3 ClosestPointOnSphere(const Vector3& point, float radius);
Vector3 ClosestPointOnCapsule(const Vector3& point, float radius, float halfSegment);
bool InsideConvex(const Vector3& point, std::span<const HullPlane> planes);
/// The point of triangle (a, b, c) nearest to `point`.
Vector3 ClosestPointOnTriangle(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c);

} // namespace engine::physics_detail
