/*
 * Latches a cable to a surface point, reels coins from that point and draws the cable with a hook
 * at its end. A press stores `_tetherPoint` and sets `_tethered`; that flag then decides whether
 * holding uses the tool, whether a reel may run, and whether the cable can show. A reel that
 * brings nothing clears the flag, and only a fresh press sets it again, so a trigger still held
 * does not latch anew.
 */
#include "tools/kinds/Winch.h"

#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/ToolContext.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"

#include <cmath>

namespace velmora {

namespace {

/// Points of the reeling cable, and how far it sags in the middle, metres.
constexpr int CablePoints = 12;
constexpr float CableSag = 0.055f;

} // namespace

void Winch::HandleWinchInput(const ToolDefinition& tool, bool pressed, bool held) {
    if (!held) {
        _tethered = false;
    }
    // A second press replaces the old latch, and a miss leaves none.
    if (pressed) {
        _tethered = _context.tools.TrySurfacePoint(tool.reach, _tetherPoint, false);
    }
    if (held && _tethered) {
        _context.tools.UseSpecialTool(tool);
    }
}

int Winch::ReelTether(const ToolDefinition& tool, const engine::Ray& aim) {
    if (!_tethered) {
        return 0;
    }
    ToolController& tools = _context.tools;
    // Distance is measured from the current aim origin to the stored point, so looking away keeps
    // the latch but walking away breaks it.
    if (engine::Vec3::Distance(aim.origin, _tetherPoint) <= tool.reach &&
        tools.Flights().ClearPath(aim.origin, _tetherPoint)) {
        ShowWinchCable(tools.Effects().ToolMuzzle(tool.id), _tetherPoint);
        const int amount = tools.Collection().CollectSpecialAt(_tetherPoint, tool, tool.strength, true);
        if (amount > 0) {
            tools.RecordToolAction(tool.id);
            return amount;
        }
    }
    // Out of reach, blocked, or the seam ran dry: the cable lets go.
    _tethered = false;
    return 0;
}

void Winch::ShowWinchCable(const engine::Vector3& from, const engine::Vector3& to) {
    if (!_winchCable) {
        _winchCable = &_context.tools.Effects().EffectLine("Taut gold winch cable", CablePoints, 0.016f);
    }
    _winchCable->SetEnabled(true);
    _context.tools.Effects().TintLine(*_winchCable, engine::Color{0.85f, 0.58f, 0.22f, 1.0f});
    for (int i = 0; i < CablePoints; ++i) {
        // Dividing by one less than the point count puts s at exactly 0 and 1 at the ends, where
        // the sine adds no sag. At i = 5, s is 0.45 and the sag about 5.4 cm.
        const float s = static_cast<float>(i) / static_cast<float>(CablePoints - 1);
        _winchCable->SetPosition(i, from + (to - from) * s +
                                        engine::Vec3::Down * std::sin(engine::Mathf::PI * s) * CableSag);
    }
    if (!_winchHook) {
        _winchHook = _context.tools.Effects().CloneWorkingPart(_winchTemplate, "ANIM_WinchHook", "Latched winch hook");
    }
    if (engine::GameObject* hook = _winchHook.Get()) {
        hook->SetActive(true);
        engine::Transform& pose = hook->GetTransform();
        pose.SetPosition(to);
        // The hook looks back along the cable toward the muzzle.
        pose.SetRotation(engine::Quat::LookRotation(from - to, engine::Vec3::Up));
        pose.SetLocalScale(engine::Vector3{0.8f});
    }
}

void Winch::HideWinchCable() {
    if (_winchCable) {
        _winchCable->SetEnabled(false);
    }
    if (_winchHook) {
        _winchHook->SetActive(false);
    }
}

void Winch::TickWinchCable(bool triggerHeld) {
    // A full bag hides the cable without dropping the latch.
    if (_tethered && _context.tools.CurrentTool().id == ToolId::Vortex && triggerHeld && _context.run != nullptr &&
        !_context.run->IsCarryFull()) {
        ShowWinchCable(_context.tools.Effects().ToolMuzzle(ToolId::Vortex), _tetherPoint);
    } else {
        HideWinchCable();
    }
}

void Winch::ClearWinch() {
    ToolController::DestroyLine(_winchCable);
    ToolController::DestroyEquipmentObject(_winchHook.Get());
    _winchHook.Reset();
}

void Winch::Readout(ToolReadoutState& state) const {
    state.tethered = _tethered;
}

} // namespace velmora
