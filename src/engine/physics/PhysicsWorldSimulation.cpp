// Keeping the Bullet world in step with the scene: transforms read into collision objects, the fixed step, and
// simulated poses written back (with interpolation between steps).
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine::physics_detail {
namespace {

// The limit applies to the squared length, so a scale difference longer than about 1e-6 counts. A
// new scale needs a new shape; moving the collision object is not enough.
bool ScaleChanged(const Collider& collider, const ColliderState& state) {
    const Vector3 difference = ShapeScale(collider) - state.scale;
    return glm::dot(difference, difference) > 1e-12f;
}

// Compares the origin and each basis row by squared distance, which absorbs the rounding left by
// multiplying poses.
bool SameTransform(const btTransform& a, const btTransform& b) {
    constexpr float Tolerance = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > Tolerance * Tolerance) {
        return false;
    }
    for (int row = 0; row < 3; ++row) {
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > Tolerance * Tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

// The global change stamp makes repeated calls cheap: when it has not moved since the last sync,
// no host is visited.
void PhysicsWorld::SyncTransforms() {
    const std::uint64_t latest = Transform::LatestChangeStamp();
    if (latest == _syncedUpTo) {
        return;
    }
    std::vector<Collider*> rescaled;
    for (const auto& host : _hosts) {
        SyncHost(*host, rescaled);
    }
    _syncedUpTo = latest;
    // Rebuilding detaches and reattaches a collider, which can alter `_hosts` and the child lists,
    // so it waits until the walk over them has ended.
    for (Collider* collider : rescaled) {
        RefreshCollider(*collider);
    }
}

void PhysicsWorld::SyncHost(Host& host, std::vector<Collider*>& rescaled) {
    if (host.type != HostType::Body) {
        Collider& collider = *host.colliders.front();
        ColliderState& state = StateOf(collider);
        const std::uint64_t stamp = collider.GetGameObject().GetTransform().ChangeStamp();
        if (stamp == host.syncedStamp) {
            return;
        }
        host.syncedStamp = state.syncedStamp = stamp;
        if (ScaleChanged(collider, state)) {
            rescaled.push_back(&collider);
            return;
        }
        host.object->setWorldTransform(ShapePose(collider, state));
        // Setting the transform does not move the broadphase box. Without this, queries made
        // before the next step would look in the old place.
        _dynamics->updateSingleAabb(host.object.get());
        return;
    }
    btRigidBody& rigidBody = *host.RigidBody();
    const std::uint64_t stamp = host.owner->GetTransform().ChangeStamp();
    // Needed even when the owner has not moved, because a child that moved by itself is placed
    // relative to it.
    const btTransform ownerPose = ObjectPose(*host.owner);
    bool moved = false;
    if (stamp != host.syncedStamp) {
        host.syncedStamp = stamp;
        // A kinematic body's velocity for the next step comes from its last pose, so it carries what it touches.
        rigidBody.setWorldTransform(ownerPose);
        // A transform set from outside is a teleport. Making both poses equal stops `Interpolate`
        // from sliding the body across the gap, and activation wakes a sleeping body at its new
        // place.
        if (host.Simulated()) {
            rigidBody.setInterpolationWorldTransform(ownerPose);
            host.previousPose = host.currentPose = ownerPose;
            rigidBody.activate(true);
        }
        moved = true;
    }
    for (std::size_t i = 0; i < host.colliders.size(); ++i) {
        Collider& child = *host.colliders[i];
        ColliderState& state = StateOf(child);
        const std::uint64_t childStamp = child.GetGameObject().GetTransform().ChangeStamp();
        if (childStamp == state.syncedStamp) {
            continue;
        }
        state.syncedStamp = childStamp;
        if (ScaleChanged(child, state)) {
            rescaled.push_back(&child);
            continue;
        }
        // With an unrotated owner at x = 10 and a child at x = 12, the local x is 2. If both move
        // by 1 it is still 2, and the compound is left alone.
        const btTransform local = ownerPose.inverse() * ShapePose(child, state);
        if (!SameTransform(local, state.localInHost)) {
            state.localInHost = local;
            host.compound->updateChildTransform(static_cast<int>(i), local, true);
            moved = true;
        }
    }
    if (moved) {
        _dynamics->updateSingleAabb(&rigidBody);
    }
}

// Records the new stamps after writing, so that `SyncHost` does not mistake the write for an
// outside move. Otherwise an interpolated pose would be fed back into Bullet and reset the
// simulated one.
void PhysicsWorld::WriteBodyPose(Host& host, const btTransform& pose) {
    Transform& transform = host.owner->GetTransform();
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    host.syncedStamp = transform.ChangeStamp();
    for (Collider* child : host.colliders) {
        StateOf(*child).syncedStamp = child->GetGameObject().GetTransform().ChangeStamp();
    }
}

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    // Moves made since the last sync must reach Bullet before it simulates.
    SyncTransforms();
    for (const auto& host : _hosts) {
        if (!host->Simulated()) {
            continue;
        }
        btRigidBody& rigidBody = *host->RigidBody();
        // Saved before drag and the solver change it; contact reports read it later.
        host->velocityBeforeStep = rigidBody.getLinearVelocity();
        const Rigidbody& body = *host->body;
        if (body.Drag() > 0.0f) {
            // Dividing keeps the direction however large the drag is: speed 10 with drag 1 and a
            // step of 0.02 becomes about 9.8.
            rigidBody.setLinearVelocity(rigidBody.getLinearVelocity() / (1.0f + seconds * body.Drag()));
        }
        if (body.AngularDrag() > 0.0f) {
            rigidBody.setAngularVelocity(rigidBody.getAngularVelocity() / (1.0f + seconds * body.AngularDrag()));
        }
    }
    // With zero substeps Bullet advances once by exactly `seconds` and keeps no leftover time of
    // its own.
    _dynamics->stepSimulation(seconds, 0, seconds);
    for (const auto& host : _hosts) {
        if (!host->Simulated()) {
            continue;
        }
        // Done for sleeping bodies too, so their two poses become equal and `Interpolate` stops
        // replaying the last movement.
        host->previousPose = host->currentPose;
        if (host->RigidBody()->isActive()) {
            host->currentPose = host->RigidBody()->getWorldTransform();
            WriteBodyPose(*host, host->currentPose);
        }
    }
    // Comes last, so handlers find the transforms already written for this step.
    ReportContacts();
}

void PhysicsWorld::Interpolate() {
    const float step = Time::fixedDeltaTime();
    if (step <= 0.0f) {
        return;
    }
    // With a step of 0.02, a time 0.005 past the fixed time gives 0.25, a quarter of the way from
    // the previous pose to the current one.
    const float alpha = std::clamp(static_cast<float>((Time::time() - Time::fixedTime()) / step), 0.0f, 1.0f);
    for (const auto& host : _hosts) {
        if (!host->Simulated() || host->body->Interpolation() != RigidbodyInterpolation::Interpolate ||
            SameTransform(host->previousPose, host->currentPose)) {
            continue;
        }
        btTransform pose;
        pose.setOrigin(host->previousPose.getOrigin().lerp(host->currentPose.getOrigin(), alpha));
        pose.setRotation(host->previousPose.getRotation().slerp(host->currentPose.getRotation(), alpha));
        // Only the transform gets the blended pose; the Bullet body and both stored poses keep the
        // simulated values.
        WriteBodyPose(*host, pose);
    }
}

} // namespace engine::physics_detail
