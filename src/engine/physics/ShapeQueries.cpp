/*
 * Answers ray, sweep, closest-point and overlap queries against a single collider. Rays and
 * closest points are carried into the collider's own frame, handed to the routine for its kind,
 * and the result is carried back to world space. Sweeps stay in world space and go through
 * Bullet's convex cast, with a callback that picks the hit. Distances need no conversion between
 * the frames, because a pose only rotates and translates.
 */
#include "engine/physics/ShapeQueries.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveGeometry.h"

namespace engine::physics_detail {
namespace {

/// The shape's frame in the world, and conversions into and out of it.
struct ShapeFrame {
    // The inverse is computed from pose, so pose must stay declared before inverse: members are
    // initialised in declaration order. Bullet inverts by transposing the basis, which is right
    // only for a pure rotation, so any scale has to be in the shape's dimensions already.
    explicit ShapeFrame(const ColliderState& state) : pose(WorldPose(state)), inverse(pose.inverse()) {}
    Vector3 PointIn(const Vector3& world) const { return FromBullet(inverse * ToBullet(world)); }
    // Uses the basis alone, since adding the translation would bend a direction towards the
    // frame's origin.
    Vector3 DirectionIn(const Vector3& world) const { return FromBullet(inverse.getBasis() * ToBullet(world)); }
    Vector3 PointOut(const Vector3& local) const { return FromBullet(pose * ToBullet(local)); }
    Vector3 DirectionOut(const Vector3& local) const { return FromBullet(pose.getBasis() * ToBullet(local)); }

    btTransform pose;
    btTransform inverse;
};

/// Keeps the nearest sweep hit; a triangle seen from behind does not count.
struct NearestSweep final : btCollisionWorld::ConvexResultCallback {
    NearestSweep(TriangleMeshShape* mesh, const btTransform& meshPose, const btVector3& direction)
        : mesh(mesh), meshBasis(meshPose.getBasis()), direction(direction) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        // Shape info comes with mesh hits and names the triangle. A face normal that points along
        // the sweep, or square to it, means a back or edge-on face; returning the fraction
        // unchanged lets the cast go on to faces behind it. Only the sign matters, so the normal
        // need not be unit length.
        if (mesh != nullptr && result.m_localShapeInfo != nullptr &&
            (meshBasis * ToBullet(mesh->FaceNormal(result.m_localShapeInfo->m_triangleIndex))).dot(direction) >= 0.0f) {
            return m_closestHitFraction;
        }
        // The fraction starts at 1, so a first contact at the very end of the sweep would fail the
        // strict comparison; the second test lets it in.
        if (result.m_hitFraction < m_closestHitFraction || !hit) {
            m_closestHitFraction = result.m_hitFraction;
            // Despite the field names, SweepCollider uses this point and normal as world-space
            // values, with no conversion.
            point = result.m_hitPointLocal;
            normal = result.m_hitNormalLocal;
            hit = true;
        }
        return m_closestHitFraction;
    }

    TriangleMeshShape* mesh;
    btMatrix3x3 meshBasis;
    btVector3 direction;
    bool hit = false;
    btVector3 point{0.0f, 0.0f, 0.0f};
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

} // namespace

std::optional<RaycastHit> RaycastCollider(Collider& collider, const Vector3& origin, const Vector3& direction,
                                          float maxDistance) {
    ColliderState& state = PhysicsWorld::StateOf(collider);
    const ShapeFrame frame(state);
    const Vector3 from = frame.PointIn(origin);
    const Vector3 along = frame.DirectionIn(direction);
    std::optional<RayEntry> entry;
    switch (collider.Kind()) {
    case ColliderKind::Box:
        entry = RayBox(from, along, state.halfExtents, maxDistance);
        break;
    case ColliderKind::Sphere:
        entry = RaySphere(from, along, state.radius, maxDistance);
        break;
    case ColliderKind::Capsule:
    case ColliderKind::Character:
        entry = RayCapsule(from, along, state.radius, state.halfSegment, maxDistance);
        break;
    case ColliderKind::ConvexMesh:
        entry = RayConvex(from, along, state.hull->planes, maxDistance);
        break;
    case ColliderKind::TriangleMesh:
        if (const auto hit = state.triangles->Raycast(from, along, maxDistance)) {
            entry = RayEntry{hit->first, hit->second};
        }
        break;
    }
    if (!entry) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.distance = entry->distance;
    // Built from the world-space ray, so the point lies on it without a round trip through the
    // local frame. For an unrotated box at (10, 0, 0) with half extents of 1, a ray from (10, 5,
    // 0) straight down starts locally at (0, 5, 0), enters at distance 4 and gives (10, 1, 0).
    hit.point = origin + direction * entry->distance;
    hit.normal = Vec3::Normalize(frame.DirectionOut(entry->normal));
    hit.collider = &collider;
    return hit;
}

std::optional<RaycastHit> SweepCollider(Collider& collider, const btConvexShape& shape, const btTransform& from,
                                        const Vector3& direction, float distance) {
    ColliderState& state = PhysicsWorld::StateOf(collider);
    const btTransform pose = WorldPose(state);
    btTransform to = from;
    // Only the origin moves; the end pose keeps the starting rotation, so the shape slides without
    // turning.
    to.setOrigin(from.getOrigin() + ToBullet(direction * distance));
    NearestSweep result(collider.Kind() == ColliderKind::TriangleMesh ? state.triangles.get() : nullptr, pose,
                        ToBullet(direction));
    btCollisionWorld::objectQuerySingle(&shape, from, to, state.host->object.get(), state.shape, pose, result, 0.0f);
    if (!result.hit) {
        return std::nullopt;
    }
    RaycastHit hit;
    // Bullet reports a fraction of the sweep: 0.25 of an 8 metre sweep is 2 metres.
    hit.distance = result.m_closestHitFraction * distance;
    hit.point = FromBullet(result.point);
    hit.normal = Vec3::Normalize(FromBullet(result.normal));
    hit.collider = &collider;
    return hit;
}

Vector3 ClosestPointOnCollider(const Collider& collider, const Vector3& point) {
    ColliderState& state = PhysicsWorld::StateOf(collider);
    const ShapeFrame frame(state);
    const Vector3 local = frame.PointIn(point);
    Vector3 nearest = local;
    switch (collider.Kind()) {
    case ColliderKind::Box:
        nearest = ClosestPointOnBox(local, state.halfExtents);
        break;
    case ColliderKind::Sphere:
        nearest = ClosestPointOnSphere(local, state.radius);
        break;
    case ColliderKind::Capsule:
    case ColliderKind::Character:
        nearest = ClosestPointOnCapsule(local, state.radius, state.halfSegment);
        break;
    case ColliderKind::ConvexMesh:
        nearest = state.hull->ClosestPoint(local);
        break;
    case ColliderKind::TriangleMesh:
        nearest = state.triangles->ClosestPoint(local);
        break;
    }
    // An unchanged local point means the query point was inside or on the collider, and returning
    // the caller's own value avoids rounding from the trip through the frame.
    return nearest == local ? point : frame.PointOut(nearest);
}

bool TouchesSphere(const Collider& collider, const Vector3& center, float radius) {
    // A mesh is tested as a surface, with a search limited to the radius. A centre deep inside a
    // closed mesh therefore does not touch it, whereas a centre inside a solid is at distance 0
    // and does.
    if (collider.Kind() == ColliderKind::TriangleMesh) {
        ColliderState& state = PhysicsWorld::StateOf(collider);
        return state.triangles->TouchesSphere(ShapeFrame(state).PointIn(center), radius);
    }
    const Vector3 nearest = ClosestPointOnCollider(collider, center);
    return glm::dot(nearest - center, nearest - center) <= radius * radius;
}

} // namespace engine::physics_detail
