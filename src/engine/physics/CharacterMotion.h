#pragma once

// Engine-internal: the moves of a CharacterController, made from capsule sweeps against the physics scene.

#include "engine/physics/CollisionFlags.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace engine {
class CharacterController;
class Collider;
} // namespace engine

namespace engine::physics_detail {

class PhysicsWorld;

/// Where a move ends and what it touched.
struct CharacterMoveResult {
    Vector3 center = Vec3::Zero;
    CollisionFlags flags = CollisionFlags::None;
};

class CharacterMotion {
public:
    CharacterMotion(PhysicsWorld& world, CharacterController& character);

    /// Moves the capsule centred at `center` by `motion`: first out of anything it overlaps, then up (a jump, or a
    /// step when it walks on ground), sideways sliding along walls, and down (gravity, and back off a step).
    /// A step that ends higher on ground too steep to walk is taken back and the move is made without it. A grounded
    /// move that is not upward follows walkable ground falling away by up to the step offset.
    CharacterMoveResult Move(const Vector3& center, const Vector3& motion, bool grounded) const;

private:
    struct Attempt {
        Vector3 center = Vec3::Zero;
        CollisionFlags flags = CollisionFlags::None;
        bool blockedSideways = false;
        std::optional<RaycastHit> ground;
    };

    /// One try of a move with `step` metres of climb; `descent` metres more are followed down to walkable ground
    /// when the move's own drop found none.
    Attempt Try(const Vector3& center, const Vector3& motion, float step, float descent) const;
    /// Moves `center` along the unit `direction` by up to `distance`, stopping `SkinWidth` short of what it meets;
    /// the contact, when something lies within the skin of where it stops.
    std::optional<RaycastHit> Travel(Vector3& center, const Vector3& direction, float distance, float& travelled) const;
    /// The nearest collider the capsule meets when swept from `center`.
    std::optional<RaycastHit> Sweep(const Vector3& center, const Vector3& direction, float distance) const;
    Vector3 Depenetrate(Vector3 center) const;
    /// The slope of the surface under a capsule contact (a capsule resting on a box's edge touches it with a
    /// slanted normal though it stands on the flat top).
    Vector3 SurfaceNormal(const RaycastHit& contact, const Vector3& center) const;
    bool Walkable(const Vector3& normal) const;
    bool Blocks(const Collider& other) const;

    PhysicsWorld& _world;
    CharacterController& _character;
};

} // namespace engine::physics_detail
