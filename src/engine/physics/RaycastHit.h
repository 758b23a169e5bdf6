#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Collider;

/// One hit of a ray or sphere cast, in world space.
struct RaycastHit {
    /// Where the ray met the surface; for a sphere cast, where the swept sphere first touched it.
    Vector3 point = Vec3::Zero;
    /// Unit surface normal at `point`, facing the side the cast came from.
    Vector3 normal = Vec3::Zero;
    /// Metres travelled along the cast direction from its origin to the hit.
    float distance = 0.0f;
    /// The collider that was hit. Valid while that collider lives; keep an `engine::Weak` to hold it longer.
    Collider* collider = nullptr;
};

} // namespace engine
