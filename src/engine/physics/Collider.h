#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/ColliderKind.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

#include <memory>

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderState;
class PhysicsWorld;
} // namespace physics_detail

/// Base of every collider component. A collider takes part in the physics scene while it is enabled and its object
/// is active; its layer is its object's layer (0 to 31). Without a rigid body on its object or an ancestor it is
/// static and follows its object's transform; with one it moves with that body.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderKind Kind() const { return _kind; }

    /// A trigger is seen by queries that include triggers and never blocks bodies or characters.
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);

    /// The rigid body this collider moves with, or nullptr for a static collider. Decided when the collider or
    /// the body is enabled: the nearest enabled `Rigidbody` on this object or an ancestor.
    Rigidbody* AttachedRigidbody() const;

    /// True while the collider is part of the physics scene (enabled, active, and with a shape: a mesh collider
    /// without triangles is not).
    bool IsInPhysicsScene() const;

    /// The world-space box that encloses the collider; an empty box at the object's position while it is not in
    /// the physics scene.
    Bounds WorldBounds() const;

    /// Casts a ray against this collider alone, whatever its layer or trigger flag. A ray that starts inside a solid
    /// shape does not hit it; a triangle mesh is hit only from the side its triangles face. False, with `hit`
    /// untouched, when nothing is hit within `maxDistance` metres or the collider is not in the physics scene.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

    /// The point of the collider nearest to `position` (world). A point inside a box, sphere, capsule or convex
    /// mesh is returned unchanged; for a triangle mesh the nearest surface point is returned. `position` itself
    /// when the collider is not in the physics scene.
    Vector3 ClosestPoint(const Vector3& position) const;

    /// Raised after the fixed step in which this collider started touching another one. Reports need a simulated
    /// (non-kinematic) rigid body on at least one side; triggers never report.
    Event<const Collision&>& CollisionEnter() { return _collisionEnter; }
    /// Raised after every further fixed step in which the pair still touches.
    Event<const Collision&>& CollisionStay() { return _collisionStay; }
    /// Raised after the fixed step in which the pair stopped touching. A pair whose collider leaves the physics
    /// scene ends without this report.
    Event<const Collision&>& CollisionExit() { return _collisionExit; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderKind kind);
    /// Subclasses call this after a change of shape (size, radius, mesh) so the physics scene rebuilds it.
    void ShapeChanged();
    void SetKind(ColliderKind kind) { _kind = kind; }

private:
    friend class physics_detail::PhysicsWorld;

    ColliderKind _kind;
    bool _trigger = false;
    /// Between OnEnable and OnDisable: the collider belongs in the physics scene whenever it has a shape.
    bool _enabledInScene = false;
    std::unique_ptr<physics_detail::ColliderState> _state;
    Event<const Collision&> _collisionEnter;
    Event<const Collision&> _collisionStay;
    Event<const Collision&> _collisionExit;
};

} // namespace engine
