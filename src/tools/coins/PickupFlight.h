#pragma once

#include "progression/ToolId.h"

#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace velmora {

/// How a picked-up coin hops into the tool: lift heights, the magnets' spiral and the spin, by coin kind.
struct PickupFlightStyle {
    /// Peak of the hop for the vacuum and for every other tool, metres.
    float vacuumLift = 0.0f;
    float lift = 0.0f;
    /// Radius of the magnets' spiral, metres.
    float spiral = 0.0f;
    /// Spin about the coin's own x and y axes, degrees per second.
    float spinX = 0.0f;
    float spinY = 0.0f;
};

/// The flight of a loose or burst coin into a tool at fraction `progress` (0..1) of its flight: places, spins (by
/// `deltaTime` seconds) and shrinks `coin`, which started at `start` with `startScale`. Magnet coins fly into the
/// target itself and keep their size until 78 % of the way; the others end just ahead of and below the target.
/// Every coin ends at 20 % of its size.
void StepPickupFlight(engine::Transform& coin, const engine::Transform& target, const engine::Vector3& start,
                      const engine::Vector3& startScale, ToolId tool, float progress, float deltaTime,
                      const PickupFlightStyle& style);

/// The magnets (`Magnet` and `TinyMagnet`), whose coins fly exactly into the intake.
bool IsMagneticTool(ToolId tool);

} // namespace velmora
