/*
 * Turns the trigger into uses of the rake and the tiny magnet, and carries out those uses. The
 * input handlers pass each use to the controller's UseSpecialTool; Rake and SnapAt find the aimed
 * point and collect there. _rakePosition ties the rake's two halves together: letting go moves it
 * to the player, and a stroke needs distance from it.
 */
#include "tools/kinds/RakeAndTinyMagnet.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "engine/core/Transform.h"

namespace velmora {

namespace {

/// Squared metres the player walks between rake strokes (0.1 m).
constexpr float RakeStrideSquared = 0.01f;

// Height is left out, so jumping or falling on the spot does not count as walking.
float HorizontalDistanceSquared(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void RakeAndTinyMagnet::HandleRakeInput(const ToolDefinition& tool, bool held) {
    _context.tools.StopVacuumSound();
    if (held) {
        _context.tools.UseSpecialTool(tool);
    } else {
        // The next stroke needs 0.1 m of walking from where the trigger is pressed again.
        RestartStride();
    }
}

void RakeAndTinyMagnet::HandleTinyMagnetInput(const ToolDefinition& tool, bool pressed, bool held) {
    _context.tools.StopVacuumSound();
    if (pressed || held) {
        _context.tools.UseSpecialTool(tool);
    }
}

int RakeAndTinyMagnet::Rake(const ToolDefinition& tool, const engine::Ray& aim) {
    const engine::Transform& player = _context.Body();
    // Standing still collects nothing; the attempt's cooldown is spent all the same.
    if (HorizontalDistanceSquared(player.Position(), _rakePosition) < RakeStrideSquared) {
        // The distance is a straight line from the last stroke, not the path walked: 0.03 m by
        // 0.04 m gives 0.0025, below 0.01, so no stroke.
        return 0;
    }
    // Moved before the cast, so a stroke that finds no coins still uses up the stride.
    _rakePosition = player.Position();
    ToolDefinition stroke = tool;
    stroke.radius = tool.radius * 1.25f;
    _context.tools.RecordToolAction(tool.id);
    engine::RaycastHit hit;
    const engine::Vector3 point = _context.casts->CastPickup(player, aim, tool.reach, hit)
                                      ? hit.point + hit.normal * PatternSurfaceOffset
                                      : player.Position() + player.Forward() * 0.5f + engine::Vec3::Up * 0.1f;
    const int amount = _context.tools.Collection().CollectSpecialAt(point, stroke, tool.strength, true);
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    return amount;
}

// Without a surface in reach the snap happens at the far end of the reach, whereas the rake falls
// back to just before the player.
int RakeAndTinyMagnet::SnapAt(const ToolDefinition& tool, const engine::Ray& aim) {
    _context.tools.RecordToolAction(tool.id);
    engine::RaycastHit hit;
    const engine::Vector3 point = _context.casts->CastPickup(_context.Body(), aim, tool.reach, hit)
                                      ? hit.point + hit.normal * PatternSurfaceOffset
                                      : aim.GetPoint(tool.reach);
    const int amount = _context.tools.Collection().CollectSpecialAt(point, tool, tool.strength, true);
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    return amount;
}

void RakeAndTinyMagnet::RestartStride() {
    _rakePosition = _context.Body().Position();
}

} // namespace velmora
