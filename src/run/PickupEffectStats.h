#pragma once

#include <cstdint>

namespace velmora {

/// The numbers of a tool's two pickup effects (heavy strike and the lightning chain), filled by the run state and
/// used by the tools. Fields in order as declared.
struct PickupEffectStats {
    /// Coins per heavy-strike impact.
    std::int32_t HeavyCoins = 0;
    /// Coin budget per lightning bounce.
    std::int32_t ChainCoins = 0;
    /// Jumps of one lightning chain.
    std::int32_t ChainJumps = 0;
    /// Chains that fork from one strike.
    std::int32_t ChainForks = 0;
    /// Heavy-strike radius, metres.
    float HeavyRadius = 0.0f;
    /// Seconds before heavy strike can trigger again.
    float HeavyRecovery = 0.0f;
    /// Radius of one lightning patch, metres.
    float ChainRadius = 0.0f;
    /// Distance of one lightning jump, metres.
    float ChainRange = 0.0f;
    /// Seconds before lightning can trigger again.
    float ChainRecovery = 0.0f;
};

} // namespace velmora
