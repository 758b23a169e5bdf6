#pragma once

// Engine-internal: the convex hull behind a convex MeshCollider: Bullet's hull shape for sweeps and contacts, plus
// its faces as planes and triangles for exact ray casts and closest points.

#include "engine/math/Vector.h"
#include "engine/physics/PrimitiveGeometry.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine::physics_detail {

struct ConvexHull {
    std::unique_ptr<btConvexHullShape> shape;
    /// Outward face planes in shape space.
    std::vector<HullPlane> planes;
    /// The faces as triangles, three corners each, in shape space.
    std::vector<Vector3> triangles;

    /// The point of the solid hull nearest to `point` (itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
};

/// The hull of `vertices` scaled by `scale`; nothing when the points span no volume (fewer than four points off a
/// common plane).
std::optional<ConvexHull> BuildConvexHull(std::span<const Vector3> vertices, const Vector3& scale);

} // namespace engine::physics_detail
