#pragma once

// Engine-internal: queries against one collider that is in the physics scene, whatever its layer or trigger flag.

#include "engine/physics/RaycastHit.h"

#include <btBulletCollisionCommon.h>

#include <optional>

namespace engine {
class Collider;
}

namespace engine::physics_detail {

/// The nearest hit of a ray (unit `direction`) within `maxDistance`.
std::optional<RaycastHit> RaycastCollider(Collider& collider, const Vector3& origin, const Vector3& direction,
                                          float maxDistance);
/// The first contact of `shape` swept from `from` along the unit `direction` for `distance` metres. A shape that
/// already touches the collider and moves into it hits at distance 0. Triangle meshes are hit only from the front.
std::optional<RaycastHit> SweepCollider(Collider& collider, const btConvexShape& shape, const btTransform& from,
                                        const Vector3& direction, float distance);
/// The point of the collider nearest to `point` (itself inside a solid).
Vector3 ClosestPointOnCollider(const Collider& collider, const Vector3& point);
/// True when the collider comes within `radius` of `center`.
bool TouchesSphere(const Collider& collider, const Vector3& center, float radius);

} // namespace engine::physics_detail
