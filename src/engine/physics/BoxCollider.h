#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box along its object's axes, scaled by the object's world scale.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}

    /// Centre of the box in the object's local space (metres before scaling). Default (0, 0, 0).
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Full size along the object's local axes (metres before scaling; signs are ignored). Default (1, 1, 1).
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

private:
    Vector3 _center = Vec3::Zero;
    Vector3 _size = Vec3::One;
};

} // namespace engine
