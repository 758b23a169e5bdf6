/*
 * Checks the controller's settings and carries out its moves. Move hands the capsule's centre and
 * the requested motion to a CharacterMotion solver, writes the resulting position back to the
 * object and keeps the contact flags. Those flags feed the next Move as its grounded state, so the
 * result of one call affects the following one.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <stdexcept>

namespace engine {

using physics_detail::PhysicsWorld;

namespace {

void RequireLength(float value, const char* message) {
    // Written as a negated comparison so that NaN, for which the comparison is false, is refused
    // too.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        throw std::invalid_argument(message);
    }
}

} // namespace

void CharacterController::SetHeight(float height) {
    RequireLength(height, "A character controller's height must be a finite length of 0 or more.");
    _height = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        throw std::invalid_argument("A character controller's radius must be a finite length above 0.");
    }
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        throw std::invalid_argument("A character controller's centre must be finite.");
    }
    _center = center;
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float skin) {
    RequireLength(skin, "A character controller's skin width must be a finite length of 0 or more.");
    // No ShapeChanged here: the solver reads the skin width, step offset and slope limit from the
    // controller during a move.
    _skinWidth = skin;
}

void CharacterController::SetStepOffset(float offset) {
    RequireLength(offset, "A character controller's step offset must be a finite length of 0 or more.");
    _stepOffset = offset;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!(degrees >= 0.0f && degrees <= 90.0f)) {
        throw std::invalid_argument("A character controller's slope limit is an angle from 0 to 90 degrees.");
    }
    _slopeLimit = degrees;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsInPhysicsScene()) {
        Log::Warning("CharacterController::Move on \"" + GetGameObject().Name() +
                     "\", which is disabled: it does not move.");
        return CollisionFlags::None;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Warning("CharacterController::Move on \"" + GetGameObject().Name() +
                     "\" was given a motion that is not finite; it does not move.");
        // Returns without touching _flags, so isGrounded() still reports the last completed move.
        return CollisionFlags::None;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    Transform& transform = GetGameObject().GetTransform();
    const physics_detail::CharacterMotion solver(world, *this);
    // isGrounded() still holds the previous move's result here; the solver climbs steps and
    // follows falling ground down only when it is true.
    const physics_detail::CharacterMoveResult result =
        solver.Move(transform.Position() + _center, motion, isGrounded());
    transform.SetPosition(result.center - _center);
    world.PlaceCharacter(*this);
    _flags = result.flags;
    return _flags;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    // Without this, the first move after enabling again could start as grounded from stale flags.
    _flags = CollisionFlags::None;
}

} // namespace engine
