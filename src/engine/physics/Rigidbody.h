#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/RigidbodyInterpolation.h"

#include <memory>

namespace engine {

namespace physics_detail {
struct BodyState;
class PhysicsWorld;
} // namespace physics_detail

/// Makes its object a rigid body: the colliders on the object and its descendants (triggers and character
/// controllers excepted) form one body that the fixed-step simulation moves. The body's origin and centre of mass
/// are the object's position, and in the simulation the whole body collides as its object's layer. A kinematic body is
/// not simulated: it follows its object's transform, pushes simulated bodies aside, and gets no gravity or velocity of
/// its own.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms, greater than 0 (std::invalid_argument otherwise). Default 1.
    float Mass() const { return _mass; }
    void SetMass(float kilograms);

    /// Whether the world's gravity (`Physics::Gravity`) accelerates the body. Default true.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    /// Linear velocity in m/s, world axes. Setting it wakes a sleeping body; a kinematic body ignores it.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& metresPerSecond);
    /// Angular velocity in radians per second about the world axes (direction: the axis; length: the rate).
    /// A kinematic body ignores it.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    /// Linear drag per second: each step scales the velocity by 1 / (1 + step × drag). Default 0; at least 0.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// Angular drag per second, applied like `Drag` to the angular velocity. Default 0.05; at least 0.
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    /// Kinematic bodies follow their transform instead of being simulated. Switching either way starts the body at
    /// rest. Default false.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    /// When false the body touches nothing in the simulation and reports no contacts; queries still see its
    /// colliders. Default true.
    bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);

    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { _interpolation = interpolation; }

    /// True while the simulation has put the body to sleep (it rests and costs nothing until something wakes it).
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _kinematic = false;
    bool _detectCollisions = true;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    std::unique_ptr<physics_detail::BodyState> _state;
};

} // namespace engine
