/*
 * Places a coin along its flight for a given progress. Position and scale are worked out afresh
 * from the start values on each call, while the spin adds up by frame time, so callers must pass
 * unchanged start values for the whole flight.
 */
#include "tools/coins/PickupFlight.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace velmora {

bool IsMagneticTool(ToolId tool) {
    return tool == ToolId::Magnet || tool == ToolId::TinyMagnet;
}

void StepPickupFlight(engine::Transform& coin, const engine::Transform& target, const engine::Vector3& start,
                      const engine::Vector3& startScale, ToolId tool, float progress, float deltaTime,
                      const PickupFlightStyle& style) {
    const float a = engine::Mathf::Clamp01(progress);
    const bool magnetic = IsMagneticTool(tool);
    const engine::Vector3 destination =
        magnetic ? target.Position() : target.Position() + target.Forward() * 0.24f - target.Up() * 0.3f;
    const float height = tool == ToolId::Vacuum ? style.vacuumLift : style.lift;
    // Zero at both ends and highest halfway, so the lift does not shift the landing point.
    engine::Vector3 offset = engine::Vec3::Up * (std::sin(engine::Mathf::PI * a) * height);
    if (magnetic) {
        offset +=
            (target.Right() * std::sin(15.0f * a) + target.Up() * std::cos(15.0f * a)) * ((1.0f - a) * style.spiral);
    }
    const float eased = a * a * (3.0f - 2.0f * a);
    coin.SetPosition(engine::Vec3::Lerp(start, destination, eased) + offset);
    coin.Rotate(engine::Vector3{style.spinX * deltaTime, style.spinY * deltaTime, 0.0f});
    // Magnetic tools keep full size up to 0.78; at 0.89 the shrink is 0.5 and the scale 0.6, and a
    // flight ends at 0.2.
    const float shrink = magnetic ? engine::Mathf::Clamp01((a - 0.78f) / 0.22f) : eased;
    coin.SetLocalScale(startScale * (1.0f - 0.8f * engine::Mathf::Clamp01(shrink)));
}

} // namespace velmora
