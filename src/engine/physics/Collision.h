#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;

/// One point where two colliders touch, in world space.
struct ContactPoint {
    Vector3 point = Vec3::Zero;
    /// Unit normal pointing from the other collider towards the receiving one.
    Vector3 normal = Vec3::Zero;
    /// Distance between the surfaces in metres; negative while they interpenetrate.
    float separation = 0.0f;
};

/// A contact report delivered to one collider of a touching pair (`Collider::CollisionEnter` and friends).
struct Collision {
    /// The other collider of the pair.
    Collider* collider = nullptr;
    /// The rigid body the other collider moves with, or nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other body's linear velocity minus the receiving one's (m/s), taken before the step that made the
    /// contact, so an impact reports the speed it struck with.
    Vector3 relativeVelocity = Vec3::Zero;
    /// The touching points of this step.
    std::vector<ContactPoint> contacts;
};

} // namespace engine
