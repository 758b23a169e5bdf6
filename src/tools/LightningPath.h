#pragma once

#include "tools/LightningVolley.h"

#include "progression/ToolDefinition.h"

#include "engine/math/Vector.h"

#include <array>
#include <memory>

namespace velmora {

/// One path of a lightning volley, hopping from patch to patch of the pile; made once and reused.
struct LightningPath {
    /// The most jumps a path makes, the length of its visited list.
    static constexpr int MaximumJumps = 32;

    std::shared_ptr<LightningVolley> Volley;
    /// The patches already struck, in order.
    std::array<engine::Vector3, MaximumJumps> Visited{};
    bool Active = false;
    bool Empowered = false;
    bool HasTarget = false;
    /// Coins were taken at the current target (its arc was shown).
    bool HitShown = false;
    engine::Vector3 From{0.0f};
    engine::Vector3 Target{0.0f};
    ToolDefinition Tool;
    /// Patch radius and hop range, metres; the first hop may reach farther.
    float Radius = 0.0f;
    float Range = 0.0f;
    float FirstRange = 0.0f;
    /// Angle offset of its search, radians.
    float Phase = 0.0f;
    /// Least distance between two struck patches, metres.
    float Spacing = 0.0f;
    /// Lightning clock time of its next work, seconds.
    float Ready = 0.0f;
    /// Lowest world height it may take coins from.
    float MinimumY = 0.0f;
    int Jump = 0;
    int Jumps = 0;
    /// Coins it may take in all, and still at the current target.
    int Budget = 0;
    int Remaining = 0;
};

} // namespace velmora
