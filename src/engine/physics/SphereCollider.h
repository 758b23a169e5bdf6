#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its radius is scaled by the largest component of the object's world scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}

    /// Centre in the object's local space (metres before scaling). Default (0, 0, 0).
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Radius in metres before scaling, at least 0. Default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    Vector3 _center = Vec3::Zero;
    float _radius = 0.5f;
};

} // namespace engine
