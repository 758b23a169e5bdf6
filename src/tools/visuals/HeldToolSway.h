#pragma once

#include "engine/math/Quaternion.h"

#include <optional>

namespace velmora {

/// The per-frame motion of the held tool on top of its rest rotation: the walking sway, the tilt-in after an
/// equip, the kick after a scoop and the shovel's backward tilt while a charge builds. Angles in degrees. A plain
/// value stepped once per frame.
struct HeldToolSway {
    /// Tilt of a fresh equip, degrees.
    static constexpr float EquipTilt = 9.0f;
    /// Tilt of a scoop kick, degrees.
    static constexpr float ScoopKick = 18.0f;
    /// Backward tilt of a full charge, degrees.
    static constexpr float FullChargeTilt = 25.0f;

    /// Smoothed walking speed, 0..1 (full at 6 m/s).
    float motionWeight = 0.0f;
    /// Phase of the walking sway, radians.
    float stride = 0.0f;
    float equipOffset = 0.0f;
    float scoopKick = 0.0f;
    float chargePose = 0.0f;

    /// One frame of `deltaTime` seconds in which the body moved `horizontalMove` metres: the rotation to put on top
    /// of the rest rotation (identity with `toolMotion` off), or none when the frame is skipped (`deltaTime` <= 0).
    /// `charge` (0..1) is the shovel's charge; the charge tilt follows it at 100 degrees per second, taking effect on
    /// the next frame.
    std::optional<engine::Quaternion> Step(float deltaTime, float horizontalMove, bool toolMotion, float charge);
};

} // namespace velmora
