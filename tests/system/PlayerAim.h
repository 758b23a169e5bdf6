#pragma once

// Where a scripted player looks: view angles toward a point and the point of a station it aims at.

#include "vault/DepositMachine.h"

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"

#include <cmath>
#include <numbers>

namespace velmora::test {

inline float Degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

/// Heading (degrees about the vertical, 0 along +z, 90 along +x) and pitch (degrees, positive down) of `direction`.
inline engine::Vector2 HeadingAndPitch(const engine::Vector3& direction) {
    return {Degrees(std::atan2(direction.x, direction.z)),
            Degrees(std::atan2(-direction.y, std::hypot(direction.x, direction.z)))};
}

/// The middle of the station's colliders: where its hopper is aimed at.
inline engine::Vector3 HopperOf(const DepositMachine& station) {
    engine::Bounds bounds;
    bool first = true;
    for (const engine::Collider* collider : station.GetGameObject().GetComponentsInChildren<engine::Collider>()) {
        if (first) {
            bounds = collider->WorldBounds();
            first = false;
        } else {
            bounds.Encapsulate(collider->WorldBounds());
        }
    }
    return bounds.center;
}

} // namespace velmora::test
