// Setters of the box, sphere and capsule colliders: each checks its value and has the shape rebuilt.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Rejects NaN and infinity in each component. Setters call it before storing, so a refused value
// leaves the collider unchanged.
void RequireFinite(const Vector3& value, const char* message) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        throw std::invalid_argument(message);
    }
}

void RequireLength(float value, const char* message) {
    // The negated comparison also catches NaN, which `value < 0` would let through. Zero is
    // accepted.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        throw std::invalid_argument(message);
    }
}

} // namespace

void BoxCollider::SetCenter(const Vector3& center) {
    RequireFinite(center, "A box collider's centre must be finite.");
    _center = center;
    // Comes after the store, so the rebuild sees the new value. It runs even when the value is the
    // same as before.
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    RequireFinite(size, "A box collider's size must be finite.");
    // Only finiteness is checked, so zero and negative components are stored as given.
    _size = size;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
    RequireFinite(center, "A sphere collider's centre must be finite.");
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    RequireLength(radius, "A sphere collider's radius must be a finite length of 0 or more.");
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    RequireFinite(center, "A capsule collider's centre must be finite.");
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    RequireLength(radius, "A capsule collider's radius must be a finite length of 0 or more.");
    _radius = radius;
    ShapeChanged();
}

// The height is not compared with the radius: a height of 1 is accepted beside a radius of 2, so
// the two can be set in either order.
void CapsuleCollider::SetHeight(float height) {
    RequireLength(height, "A capsule collider's height must be a finite length of 0 or more.");
    _height = height;
    ShapeChanged();
}

} // namespace engine
