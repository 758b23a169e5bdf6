#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

/// A walking capsule moved only by `Move`: it slides along whatever it meets, climbs steps up to `StepOffset` and
/// slopes up to `SlopeLimit`, and reports where it touched. The capsule is always upright and ignores the object's
/// rotation and scale. It is also a collider: casts see it, and simulated bodies bump into it (it does not push them).
class CharacterController : public Collider {
public:
    CharacterController() : Collider(ColliderKind::Character) {}

    /// Full height, half spheres included, in metres; at least twice the radius takes effect. Default 2.
    float Height() const { return _height; }
    void SetHeight(float height);
    /// Radius in metres, greater than 0. Default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Offset of the capsule's centre from the object's position, in world axes (metres). Default (0, 0, 0).
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Gap in metres the capsule keeps from surfaces; contacts within it count as touching. Default 0.08.
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skin);
    /// Highest ledge in metres the capsule walks onto while grounded (measured from the ground it stands on), and the
    /// deepest fall-away of the ground a grounded move that is not upward follows down instead of falling.
    /// Default 0.3.
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float offset);
    /// Steepest slope in degrees (0 to 90) the capsule walks up. Default 45.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees);

    /// Moves the object by `motion` (metres, world) as far as the scene allows and returns where it touched.
    /// Triggers, colliders on layers that do not collide with this object's layer, and the capsule itself are
    /// ignored. A disabled controller does not move: it logs a warning and returns `CollisionFlags::None`.
    CollisionFlags Move(const Vector3& motion);

    /// True when the last `Move` touched ground below.
    bool isGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    /// The flags of the last `Move`.
    CollisionFlags LastCollisionFlags() const { return _flags; }

    void OnDisable() override;

private:
    float _height = 2.0f;
    float _radius = 0.5f;
    Vector3 _center = Vec3::Zero;
    float _skinWidth = 0.08f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    CollisionFlags _flags = CollisionFlags::None;
};

} // namespace engine
