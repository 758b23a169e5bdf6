// The gold bar in hand: picked up, carried in front of the camera after every per-frame update, and thrown.
#include "tools/player/PlayerInteraction.h"

#include "tools/coins/ThrowableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace velmora {

namespace {

// The carry offsets are metres along the camera's own axes; the two rates are per second and
// become a blend fraction once multiplied by the frame time.
constexpr float CarryAhead = 1.35f;
constexpr float CarryDown = 0.18f;
constexpr float CarryFollowRate = 18.0f;
constexpr float CarryTurnRate = 14.0f;
constexpr float ThrowSpeed = 10.0f;
constexpr float ThrowLift = 1.2f;
constexpr float ThrowTumble = 8.0f;

/// Lets the bar's physics move it again.
void Release(ThrowableObject& bar) {
    if (engine::Rigidbody* body = bar.Body()) {
        // Kinematic off first: the switch zeroes the velocities.
        body->SetKinematic(false);
        body->SetDetectCollisions(true);
    }
}

} // namespace

void PlayerInteraction::PickUp(ThrowableObject& throwable) {
    // The bar counts as held even when it has no body; only the physics switches depend on one.
    _heldObject = &throwable;
    if (engine::Rigidbody* body = throwable.Body()) {
        body->SetKinematic(true);
        body->SetDetectCollisions(false);
    }
}

void PlayerInteraction::ThrowHeldObject() {
    ThrowableObject* bar = _heldObject.Get();
    // The hand is emptied before the null check, so a bar that vanished while carried leaves no
    // stale handle behind.
    _heldObject.Reset();
    if (bar == nullptr) {
        return;
    }
    Release(*bar);
    // Without a camera there is no throw direction, so the bar is only released.
    if (engine::Rigidbody* body = bar->Body(); body != nullptr && _camera != nullptr) {
        body->SetVelocity(_camera->GetTransform().Forward() * ThrowSpeed + engine::Vec3::Up * ThrowLift);
        body->SetAngularVelocity(engine::Random::InsideUnitSphere() * ThrowTumble);
    }
}

void PlayerInteraction::DropHeldObject() {
    if (ThrowableObject* bar = _heldObject.Get()) {
        Release(*bar);
    }
    _heldObject.Reset();
}

void PlayerInteraction::LateUpdate() {
    ThrowableObject* bar = _heldObject.Get();
    if (bar == nullptr || _camera == nullptr) {
        return;
    }
    const float deltaTime = engine::Time::deltaTime();
    const engine::Transform& eye = _camera->GetTransform();
    engine::Transform& pose = bar->GetTransform();
    // Uses the camera's up and forward, so the bar keeps its place in the view when the player
    // looks up or down.
    const engine::Vector3 target = eye.Position() + eye.Forward() * CarryAhead - eye.Up() * CarryDown;
    // Covers a fraction of the remaining distance: 18 / 60 = 0.3 per frame at 60 fps. The clamp
    // stops a frame longer than 1/18 s from overshooting the target.
    pose.SetPosition(engine::Vec3::Lerp(pose.Position(), target, engine::Mathf::Clamp01(CarryFollowRate * deltaTime)));
    // A fixed tilt relative to the view, so the bar turns with the camera.
    const engine::Quaternion turned = eye.Rotation() * engine::Quat::Euler(18.0f, 25.0f, 8.0f);
    pose.SetRotation(engine::Quat::Slerp(pose.Rotation(), turned, CarryTurnRate * deltaTime));
}

} // namespace velmora
