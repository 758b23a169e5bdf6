#pragma once

// Where a scripted player looks: view angles toward a point and the point of a station it aims at.

#include "tools/player/FirstPersonController.h"
#include "vault/DepositMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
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

/// One frame's turn of the view toward `target` with the scripted mouse; false once `eye` points at it within a
/// third of a degree, so a caller steps frames while it returns true.
inline bool TurnTowards(const engine::Transform& eye, const engine::Vector3& target) {
    const engine::Vector2 want = HeadingAndPitch(target - eye.Position());
    const engine::Vector2 now = HeadingAndPitch(eye.Forward());
    const float turn = std::remainder(want.x - now.x, 360.0f);
    const float tilt = want.y - now.y;
    if (std::abs(turn) < 0.3f && std::abs(tilt) < 0.3f) {
        return false;
    }
    engine::ScriptedInput::MoveMouse(
        {turn / FirstPersonController::LookSensitivity, -tilt / FirstPersonController::LookSensitivity});
    return true;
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
