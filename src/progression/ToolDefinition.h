#pragma once

#include "progression/ToolId.h"

#include <cstdint>
#include <string>

namespace velmora {

/// One row of a tool table, copied by value; every tool user owns its own table and may change it.
/// Fields in order: id, displayName, radius, strength, interval, flightDuration, reach, continuous.
struct ToolDefinition {
    ToolId id = ToolId::Hands;
    std::string displayName{};
    /// Collection radius in metres.
    float radius = 0.0f;
    /// Coins per use.
    std::int32_t strength = 0;
    /// Seconds between uses.
    float interval = 0.0f;
    /// Seconds that the feedback coins fly into the held tool.
    float flightDuration = 0.0f;
    /// Reach in metres.
    float reach = 0.0f;
    /// The tool keeps working while the button is held.
    bool continuous = false;

    ToolDefinition() = default;
    /// Stores the eight values unchanged.
    ToolDefinition(ToolId id, std::string displayName, float radius, std::int32_t strength, float interval,
                   float flightDuration, float reach, bool continuous);

    /// True for the hands, the shovel and the magnet (ids 0..2) whatever `continuous` says, and for continuous tools.
    bool UsesContinuousInput() const;
    /// Whether this frame's button state fires the tool: the press for a tool above id 2 that is not continuous,
    /// the held button otherwise.
    bool WantsUse(bool pressedThisFrame, bool held) const;
};

} // namespace velmora
