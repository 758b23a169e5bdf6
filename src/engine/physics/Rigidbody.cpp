/*
 * Keeps a body's settings in the component and its motion in Bullet once the body is attached.
 * While the state's host is null, velocities wait in pending fields; afterwards the same accessors
 * go straight to the Bullet body. Enabling attaches to the physics world and disabling detaches.
 * Most setters store the value first and then ask an existing world to refresh the body, which
 * reads it back from the component.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <stdexcept>

namespace engine {

using physics_detail::PhysicsWorld;

namespace {

void RequireDrag(float drag) {
    // Written as a negated comparison because NaN fails every comparison and so is rejected here;
    // isfinite then rules out infinity.
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        throw std::invalid_argument("A rigid body's drag must be a finite number of 0 or more.");
    }
}

} // namespace

Rigidbody::Rigidbody() : _state(std::make_unique<physics_detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
    // Retiring normally detaches first (OnDisable); this covers a body deleted without it.
    if (_state->host != nullptr) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) {
            world->DetachBody(*this);
        }
    }
}

void Rigidbody::SetMass(float kilograms) {
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        throw std::invalid_argument("A rigid body's mass must be a finite number of kilograms above 0.");
    }
    _mass = kilograms;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->RefreshBody(*this);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) {
        return;
    }
    _useGravity = useGravity;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->RefreshBody(*this);
    }
}

Vector3 Rigidbody::Velocity() const {
    if (_state->host == nullptr) {
        return _state->pendingVelocity;
    }
    return physics_detail::FromBullet(_state->host->RigidBody()->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
    // Ignored even while detached, so no pending velocity builds up on a kinematic body.
    if (_kinematic) {
        return;
    }
    if (_state->host == nullptr) {
        _state->pendingVelocity = metresPerSecond;
        return;
    }
    _state->host->RigidBody()->setLinearVelocity(physics_detail::ToBullet(metresPerSecond));
    // Setting a velocity does not wake a sleeping Bullet body, and one that sleeps is not moved.
    _state->host->RigidBody()->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    if (_state->host == nullptr) {
        return _state->pendingAngularVelocity;
    }
    return physics_detail::FromBullet(_state->host->RigidBody()->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (_kinematic) {
        return;
    }
    if (_state->host == nullptr) {
        _state->pendingAngularVelocity = radiansPerSecond;
        return;
    }
    _state->host->RigidBody()->setAngularVelocity(physics_detail::ToBullet(radiansPerSecond));
    _state->host->RigidBody()->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    RequireDrag(drag);
    // Only stored: unlike mass or gravity, a change of drag asks for no refresh.
    _drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    RequireDrag(drag);
    _angularDrag = drag;
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) {
        return;
    }
    _kinematic = kinematic;
    // Cleared whether or not the body is attached, so a detached body also starts at rest after
    // the switch.
    _state->pendingVelocity = Vec3::Zero;
    _state->pendingAngularVelocity = Vec3::Zero;
    if (physics_detail::Host* host = _state->host) {
        btRigidBody& body = *host->RigidBody();
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        // Both step poses collapse onto the present transform, so blending between them shows no
        // leftover motion from before the switch.
        host->previousPose = host->currentPose = body.getWorldTransform();
        PhysicsWorld::Get().RefreshBody(*this);
    }
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (_detectCollisions == detect) {
        return;
    }
    _detectCollisions = detect;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->RefreshBody(*this);
    }
}

bool Rigidbody::IsSleeping() const {
    // A detached body has no activation state and counts as awake.
    return _state->host != nullptr && _state->host->RigidBody()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AttachBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->DetachBody(*this);
    }
}

} // namespace engine
