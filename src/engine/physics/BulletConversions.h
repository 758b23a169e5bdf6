#pragma once

// Engine-internal: conversions between the engine's glm types and Bullet's. Bullet works in the same numeric
// convention as the engine (a quaternion rotates a vector the same way in both), so nothing flips.

#include "engine/math/Quaternion.h"

#include <LinearMath/btTransform.h>

namespace engine::physics_detail {

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

} // namespace engine::physics_detail
