#pragma once

// Engine-internal: what the physics scene keeps for each collider and rigid body, and how shapes are built.

#include "engine/math/Bounds.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/TriangleMeshShape.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace engine::physics_detail {

struct Host;

/// A collider's shape, built for the world scale it was last built with, and where it lives in the Bullet world.
struct ColliderState {
    std::unique_ptr<btCollisionShape> primitive; // box, sphere or capsule
    std::unique_ptr<TriangleMeshShape> triangles;
    std::optional<ConvexHull> hull;
    /// Whichever of the three is current; nullptr while the collider has no usable shape.
    btCollisionShape* shape = nullptr;
    Vector3 scale = Vec3::One;
    /// Exact sizes of the primitives in shape space (metres): the box's half size, the radius of spheres and
    /// capsules, and half the length of a capsule's inner segment.
    Vector3 halfExtents = Vec3::Zero;
    float radius = 0.0f;
    float halfSegment = 0.0f;
    /// The shape's frame relative to the object's pose (the collider's centre offset).
    btTransform offset = btTransform::getIdentity();

    Host* host = nullptr;
    /// The shape's frame relative to the host's collision object (a compound child's transform).
    btTransform localInHost = btTransform::getIdentity();
    int childIndex = -1;
    Rigidbody* body = nullptr;
    /// The collider transform's change stamp when its pose was last read.
    std::uint64_t syncedStamp = 0;
};

/// The Bullet side of a rigid body: its host once it is in the world, and the velocities it keeps while it is not.
struct BodyState {
    Host* host = nullptr;
    Vector3 pendingVelocity = Vec3::Zero;
    Vector3 pendingAngularVelocity = Vec3::Zero;
};

/// Builds, or rebuilds in place, the collider's shape for its object's current world scale. False when the collider
/// has no usable shape (an empty mesh, a flat convex hull).
bool BuildShape(const Collider& collider, ColliderState& state);
/// The world scale the collider's shape depends on (a character capsule ignores scale).
Vector3 ShapeScale(const Collider& collider);
/// An object's world position and rotation.
btTransform ObjectPose(const GameObject& object);
/// The pose of the collider's object as its shape follows it: position and rotation (a character stays upright).
btTransform ObjectPose(const Collider& collider);
/// Where the collider's shape frame would be now, from its transform.
btTransform ShapePose(const Collider& collider, const ColliderState& state);
/// Where the collider's shape frame is in the Bullet world (its host's pose times `localInHost`).
btTransform WorldPose(const ColliderState& state);
/// The world box of a collider that is in the world, as Bullet last placed it.
Bounds ShapeBounds(const ColliderState& state);

} // namespace engine::physics_detail
