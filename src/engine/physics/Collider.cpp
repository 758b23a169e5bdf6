/*
 * Ties a collider component to the physics scene. Enabling hands it to `PhysicsWorld`, disabling
 * takes it out, and a changed trigger flag or shape asks the world to refresh it. The state's
 * `host` pointer decides whether the geometric queries have a shape to work on. Those queries sync
 * transforms first and test `host` afterwards, so the answer rests on what the sync left behind.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

#include <cmath>

namespace engine {

using physics_detail::PhysicsWorld;

Collider::Collider(ColliderKind kind) : _kind(kind), _state(std::make_unique<physics_detail::ColliderState>()) {}

Collider::~Collider() {
    // Retiring normally detaches first (OnDisable); this covers a collider deleted without it.
    if (_state->host != nullptr) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) {
            world->DetachCollider(*this);
        }
    }
}

void Collider::SetTrigger(bool trigger) {
    if (_trigger == trigger) {
        return;
    }
    _trigger = trigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return _state->body;
}

bool Collider::IsInPhysicsScene() const {
    return _state->host != nullptr;
}

Bounds Collider::WorldBounds() const {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->SyncTransforms();
    }
    if (_state->host == nullptr) {
        return Bounds{GetGameObject().GetTransform().Position(), Vec3::Zero};
    }
    return physics_detail::ShapeBounds(*_state);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    const Vector3 direction = Vec3::Normalize(ray.direction);
    // Written as a negated comparison so that a NaN distance is refused too. Adding the
    // coordinates tests all three at once, since one NaN or infinite coordinate makes the sum
    // non-finite.
    if (!(maxDistance > 0.0f) || direction == Vec3::Zero ||
        !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z)) {
        return false;
    }
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->SyncTransforms();
    }
    if (_state->host == nullptr) {
        return false;
    }
    const auto found = physics_detail::RaycastCollider(*this, ray.origin, direction, maxDistance);
    if (found) {
        hit = *found;
    }
    return found.has_value();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->SyncTransforms();
    }
    if (_state->host == nullptr) {
        return position;
    }
    return physics_detail::ClosestPointOnCollider(*this, position);
}

void Collider::OnEnable() {
    _enabledInScene = true;
    PhysicsWorld::Get().AttachCollider(*this);
}

void Collider::OnDisable() {
    _enabledInScene = false;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->DetachCollider(*this);
    }
}

void Collider::ShapeChanged() {
    // Tests the flag and not `host`: a mesh collider enabled without triangles has no host, yet
    // must reach the world once it gains a shape.
    if (_enabledInScene) {
        PhysicsWorld::Get().RefreshCollider(*this);
    }
}

} // namespace engine
