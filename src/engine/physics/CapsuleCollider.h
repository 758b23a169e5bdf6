#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along its object's local Y axis: a cylinder with a half sphere at each end. The radius is scaled by
/// the larger of the world scale's x and z, the height by its y.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}

    /// Centre in the object's local space (metres before scaling). Default (0, 0, 0).
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Radius in metres before scaling, at least 0. Default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Full height from end to end, half spheres included (metres before scaling); a height below twice the
    /// radius makes a sphere. Default 2.
    float Height() const { return _height; }
    void SetHeight(float height);

private:
    Vector3 _center = Vec3::Zero;
    float _radius = 0.5f;
    float _height = 2.0f;
};

} // namespace engine
