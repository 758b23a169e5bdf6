/*
 * Implements the two tools on top of the shared ToolContext. FireSpread and DrillDown take coins
 * and keep no state here, while TickDrillHeat, run once per frame, maintains the heat and the
 * unlock time that DrillOverheated and Readout report. DrillDown does not look at the lock, so
 * holding back an overheated drill is up to its caller.
 */
#include "tools/kinds/BlunderbussAndDrill.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/RakeAndTinyMagnet.h"
#include "tools/kinds/ToolContext.h"
#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "input/GameInput.h"
#include "run/GameProgressManager.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace velmora {

namespace {

/// Degrees between the blunderbuss's beams.
constexpr float SpreadDegrees = 17.0f;

} // namespace

int BlunderbussAndDrill::FireSpread(const ToolDefinition& tool, const engine::Ray& aim) {
    ToolController& tools = _context.tools;
    if (FirstPersonController* body = _context.Motion()) {
        // The kick follows the full view direction: aiming straight down adds its 5.5 to the 1.8
        // of lift, while aiming up works against it.
        body->AddToolImpulse(engine::Vec3::Up * 1.8f + _context.camera->GetTransform().Forward() * -5.5f);
    }
    const engine::Vector3 up = _context.camera->GetTransform().Up();
    const engine::Transform& player = _context.Body();
    int total = 0;
    for (int k = 0; k < 3; ++k) {
        // The remainder of the strength goes to the first beams: 280 gives 94, 93, 93.
        const int budget = tool.strength / 3 + (k < tool.strength % 3 ? 1 : 0);
        // The factor k - 1 turns the beams by -17, 0 and 17 degrees about the camera's up axis, so
        // the middle one follows the aim and the fan tilts with the view.
        const engine::Ray beam(aim.origin,
                               engine::Quat::AngleAxis(SpreadDegrees * static_cast<float>(k - 1), up) * aim.direction);
        engine::RaycastHit hit;
        // A beam that hits nothing still collects, around its end point at full reach.
        const engine::Vector3 point = _context.casts->CastPickup(player, beam, tool.reach, hit)
                                          ? hit.point + hit.normal * RakeAndTinyMagnet::PatternSurfaceOffset
                                          : beam.GetPoint(tool.reach);
        tools.Effects().ShowBeam(tools.Effects().ToolMuzzle(tool.id), point, k);
        total += tools.Collection().CollectSpecialAt(point, tool, budget, true);
    }
    if (HeldToolDisplay* display = tools.Display()) {
        display->PlayScoop();
    }
    return total;
}

int BlunderbussAndDrill::DrillDown(const ToolDefinition& tool) {
    _context.tools.RecordToolAction(tool.id);
    const engine::Ray down(_context.Body().Position() + engine::Vec3::Up * 0.3f, engine::Vec3::Down);
    return _context.tools.Collection().CollectSpecialRay(down, tool, tool.strength, 0, false);
}

bool BlunderbussAndDrill::DrillOverheated() const {
    return _context.Now() < _drillLockedUntil;
}

void BlunderbussAndDrill::TickDrillHeat(float dt, bool allowInput) {
    const bool drilling = allowInput && _context.tools.CurrentTool().id == ToolId::DrillVac &&
                          GameInput::Held("Primary") && !_context.run->IsCarryFull() && !DrillOverheated();
    if (drilling) {
        _drillHeat = std::min(DrillHeatLimit, _drillHeat + dt);
        // Reaching the limit starts the lock once; on later frames DrillOverheated blocks this
        // branch, so holding the button cannot extend it.
        if (_drillHeat >= DrillHeatLimit) {
            _drillLockedUntil = _context.Now() + DrillLockSeconds;
        }
    } else if (!DrillOverheated()) {
        // Cooling runs as fast as heating: 1.5 s of drilling needs 1.5 s of rest.
        _drillHeat = std::max(0.0f, _drillHeat - dt);
    }
    // This also covers the frame that starts the lock. With 1.5 s left, the gauge shows 1.5 / 3 x
    // 2 = 1.0.
    if (DrillOverheated()) {
        // The gauge drains from full to empty over the lock.
        _drillHeat = std::max(0.0f, (_drillLockedUntil - _context.Now()) / DrillLockSeconds * DrillHeatLimit);
    }
}

void BlunderbussAndDrill::ResetDrill() {
    _drillHeat = 0.0f;
    _drillLockedUntil = 0.0f;
}

void BlunderbussAndDrill::Readout(ToolReadoutState& state) const {
    state.drillLockedUntil = _drillLockedUntil;
    state.drillHeat = _drillHeat;
}

} // namespace velmora
