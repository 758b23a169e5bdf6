#include "tools/visuals/HeldToolSway.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// The longest step the sway counts in one frame, metres (a teleport is not a stride).
constexpr float LongestStep = 0.3f;
constexpr float FullWeightSpeed = 6.0f;
constexpr float Smoothing = 12.0f;
constexpr float StrideRate = 3.5f;
constexpr float SwayPitch = 0.85f;
constexpr float ChargeTiltSpeed = 100.0f;

} // namespace

std::optional<engine::Quaternion> HeldToolSway::Step(float deltaTime, float horizontalMove, bool toolMotion,
                                                     float charge) {
    if (deltaTime <= 0.0f) {
        return std::nullopt;
    }
    const float moved = std::min(horizontalMove, LongestStep);
    const float k = engine::Mathf::Clamp01(1.0f - std::exp(-Smoothing * deltaTime));
    motionWeight += (engine::Mathf::Clamp01(moved / deltaTime / FullWeightSpeed) - motionWeight) * k;
    stride += StrideRate * moved;
    equipOffset -= equipOffset * k;
    scoopKick -= scoopKick * k;

    engine::Quaternion rotation = engine::Quat::Identity;
    if (toolMotion) {
        const float w = motionWeight * std::sin(stride) * SwayPitch;
        rotation = engine::Quat::Euler(w + equipOffset + scoopKick - chargePose, 0.4f * w, -0.35f * w);
    }
    chargePose = engine::Mathf::MoveTowards(chargePose, FullChargeTilt * charge, ChargeTiltSpeed * deltaTime);
    return rotation;
}

} // namespace velmora
