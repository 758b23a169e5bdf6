/*
 * Turns a collider component's settings into a Bullet shape and works out where that shape lies.
 * `BuildShape` bakes the world scale into sizes and offset, so the poses carry only position and
 * rotation. `ObjectPose` and `ShapePose` read the object's transform as it is now, while
 * `WorldPose` and `ShapeBounds` read what the Bullet world holds. The state owns the built shapes,
 * and `state.shape` is a plain pointer into whichever one is current.
 */
#include "engine/physics/ColliderState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

/// Bullet keeps convex shapes this far apart for stable contacts; small shapes get a proportionally smaller one.
constexpr float DefaultMargin = 0.04f;

// `height` is the full height with both caps, while Bullet wants the distance between the cap
// centres. Height 2 and radius 0.5 give a half segment of 0.5 and a Bullet height of 1. A height
// below twice the radius clamps the segment to zero, which leaves a sphere.
void BuildCapsule(ColliderState& state, float radius, float height) {
    state.radius = std::max(radius, 0.0f);
    state.halfSegment = std::max(height * 0.5f - state.radius, 0.0f);
    state.primitive = std::make_unique<btCapsuleShape>(state.radius, 2.0f * state.halfSegment);
}

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

} // namespace

Vector3 ShapeScale(const Collider& collider) {
    return collider.Kind() == ColliderKind::Character ? Vec3::One
                                                      : collider.GetGameObject().GetTransform().LossyScale();
}

bool BuildShape(const Collider& collider, ColliderState& state) {
    const Vector3 scale = ShapeScale(collider);
    state.scale = scale;
    // Cleared before anything is freed or rebuilt, so a return of false leaves nullptr and not a
    // pointer to a destroyed shape.
    state.shape = nullptr;
    state.offset = btTransform::getIdentity();
    // Frees the shapes that the current kind does not use, since a rebuild may find those of an
    // earlier kind in the state.
    const auto keepOnly = [&](bool primitive, bool triangles, bool hull) {
        if (!primitive) {
            state.primitive.reset();
        }
        if (!triangles) {
            state.triangles.reset();
        }
        if (!hull) {
            state.hull.reset();
        }
    };
    switch (collider.Kind()) {
    case ColliderKind::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        // The absolute value keeps mirrored objects valid: size (2, 1, 1) at scale (-1, 2, 1)
        // gives half extents (1, 1, 0.5).
        state.halfExtents = glm::abs(box.Size() * scale) * 0.5f;
        auto shape = std::make_unique<btBoxShape>(ToBullet(state.halfExtents));
        const float smallest = std::min({state.halfExtents.x, state.halfExtents.y, state.halfExtents.z});
        // Half the smallest half extent caps the margin: 0.05 gives 0.025, while 0.08 and above
        // give the default 0.04.
        shape->setMargin(std::min(DefaultMargin, 0.5f * smallest));
        state.primitive = std::move(shape);
        // The centre keeps the sign of the scale, unlike the sizes, so mirroring an object moves
        // the shape to its other side.
        state.offset.setOrigin(ToBullet(box.Center() * scale));
        break;
    }
    case ColliderKind::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        // A sphere cannot stretch, so the largest axis scale wins: (1, -3, 2) triples the radius.
        state.radius = sphere.Radius() * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
        state.primitive = std::make_unique<btSphereShape>(state.radius);
        state.offset.setOrigin(ToBullet(sphere.Center() * scale));
        break;
    }
    case ColliderKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        // The capsule stands along y, so y scales its height and the larger of x and z its radius.
        BuildCapsule(state, capsule.Radius() * MaxAbs(scale.x, scale.z), capsule.Height() * std::fabs(scale.y));
        state.offset.setOrigin(ToBullet(capsule.Center() * scale));
        break;
    }
    case ColliderKind::Character: {
        const auto& character = static_cast<const CharacterController&>(collider);
        BuildCapsule(state, character.Radius(), character.Height());
        state.offset.setOrigin(ToBullet(character.Center()));
        break;
    }
    case ColliderKind::ConvexMesh: {
        // Even the old hull goes first, so a failed build keeps no geometry from earlier vertices.
        keepOnly(false, false, false);
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        if (mesh.Vertices().empty()) {
            return false;
        }
        state.hull = BuildConvexHull(mesh.Vertices(), scale);
        if (!state.hull) {
            Log::Warning("A convex mesh collider on \"" + collider.GetGameObject().Name() +
                         "\" has no volume (it needs four points off one plane); it collides with nothing.");
            return false;
        }
        state.shape = state.hull->shape.get();
        return true;
    }
    case ColliderKind::TriangleMesh: {
        // An existing triangle mesh is kept here because the branch below may rebuild it in place.
        keepOnly(false, true, false);
        const auto& mesh = static_cast<const MeshCollider&>(collider);
        // A mesh already prepared for this scale replaces the current one; otherwise the triangles
        // are rebuilt from the collider's vertices and indices.
        if (std::unique_ptr<TriangleMeshShape> prepared = MeshColliderAccess::TakePrepared(mesh, scale)) {
            state.triangles = std::move(prepared);
        } else {
            if (!state.triangles) {
                state.triangles = std::make_unique<TriangleMeshShape>();
            }
            if (!state.triangles->Rebuild(mesh.Vertices(), mesh.Indices(), scale)) {
                return false;
            }
        }
        state.shape = &state.triangles->Shape();
        return true;
    }
    }
    // Only primitives get here, as both mesh cases return on their own.
    keepOnly(true, false, false);
    state.shape = state.primitive.get();
    return true;
}

btTransform ObjectPose(const GameObject& object) {
    return ToBullet(object.GetTransform().Position(), object.GetTransform().Rotation());
}

btTransform ObjectPose(const Collider& collider) {
    const Transform& transform = collider.GetGameObject().GetTransform();
    const Quaternion rotation = collider.Kind() == ColliderKind::Character ? Quat::Identity : transform.Rotation();
    return ToBullet(transform.Position(), rotation);
}

btTransform ShapePose(const Collider& collider, const ColliderState& state) {
    // The offset is on the right, so it turns with the object before the position is added.
    return ObjectPose(collider) * state.offset;
}

btTransform WorldPose(const ColliderState& state) {
    // Needs a non-null `host`; `Collider::WorldBounds` checks that before it asks for the bounds.
    return state.host->object->getWorldTransform() * state.localInHost;
}

Bounds ShapeBounds(const ColliderState& state) {
    btVector3 min;
    btVector3 max;
    state.shape->getAabb(WorldPose(state), min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

} // namespace engine::physics_detail
