// The special tools' one dispatcher: the unlock, deposit, bag and per-tool cooldown gates, the route by pattern, the
// patterns that read the trigger themselves, the aimed patterns without a state machine of their own (blunderbuss,
// railgun, drill, rake, tiny magnet, winch) and the equipment tick that drives the self-running tools.
#include "tools/ToolController.h"

#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "input/GameInput.h"
#include "presentation/audio/GameAudio.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace velmora {

namespace {

/// Most of the shared cooldown a special use holds, so switching tools is never delayed by a slow one, seconds.
constexpr float SpecialSharedCooldown = 0.1f;
/// Degrees between the blunderbuss's beams.
constexpr float SpreadDegrees = 17.0f;
/// Seconds of drilling that overheat the drill, and seconds it stays locked.
constexpr float DrillHeatLimit = 2.0f;
constexpr float DrillLockSeconds = 3.0f;

CollectorPattern PatternOf(ToolId id) {
    const ItemDefinition* item = ItemCatalog::Get(id);
    return item != nullptr ? item->Pattern() : CollectorPattern::Scoop;
}

} // namespace

int ToolController::UseSpecialTool(const ToolDefinition& row) {
    if (_progress == nullptr || _camera == nullptr || _coinField == nullptr || !_progress->IsToolUnlocked(row.id) ||
        ToolUseBlockedByDeposit()) {
        return 0;
    }
    ToolDefinition tool = row;
    if (tool.id == ToolId::Vacuum && !ScaleVacuumUse(tool)) {
        return 0;
    }
    if (!Ready(tool.id)) {
        return 0;
    }
    const CollectorPattern pattern = PatternOf(tool.id);
    if (pattern == CollectorPattern::DownwardDrill && DrillOverheated()) {
        return 0;
    }
    if (pattern == CollectorPattern::GroundPulse && _thumperPending) {
        return 0;
    }
    // The grenade, the thumper and the pocket bank put nothing into the bag, so a full bag does not stop them.
    const bool bagGate = pattern != CollectorPattern::GroundPulse && pattern != CollectorPattern::Grenade &&
                         pattern != CollectorPattern::PocketBank;
    if (bagGate && _progress->IsCarryFull()) {
        return 0;
    }
    const float now = Now();
    _specialReady[tool.id] = now + tool.interval;
    _nextUseTime = now + std::min(tool.interval, SpecialSharedCooldown);
    _specialVisuals = 0;
    HideBeams();
    const engine::Ray aim = Aim();
    if (int amount = 0; TryUseDistinctPattern(tool, aim, amount)) {
        return amount;
    }
    switch (pattern) {
    case CollectorPattern::DownwardDrill: {
        RecordToolAction(tool.id);
        const engine::Ray down(GetTransform().Position() + engine::Vec3::Up * 0.3f, engine::Vec3::Down);
        return CollectSpecialRay(down, tool, tool.strength, 0, false);
    }
    case CollectorPattern::Grenade:
        ThrowGrenade(tool, aim);
        return 0;
    case CollectorPattern::GroundPulse: {
        // The coins come when the body reports the landing.
        FirstPersonController* body = Body();
        _thumperPending = body != nullptr && body->BeginToolSlam();
        _thumperTool = tool;
        return 0;
    }
    case CollectorPattern::Ray:
    case CollectorPattern::Cone:
        RecordToolAction(tool.id);
        return CollectSpecialRay(aim, tool, tool.strength, 0, pattern == CollectorPattern::Cone);
    case CollectorPattern::Fan:
        RecordToolAction(tool.id);
        return FireSpread(tool, aim);
    default:
        return 0;
    }
}

int ToolController::FireSpread(const ToolDefinition& tool, const engine::Ray& aim) {
    if (FirstPersonController* body = Body()) {
        body->AddToolImpulse(engine::Vec3::Up * 1.8f + _camera->GetTransform().Forward() * -5.5f);
    }
    const engine::Vector3 up = _camera->GetTransform().Up();
    const engine::Transform& player = GetTransform();
    int total = 0;
    for (int k = 0; k < 3; ++k) {
        // The remainder of the strength goes to the first beams: 280 gives 94, 93, 93.
        const int budget = tool.strength / 3 + (k < tool.strength % 3 ? 1 : 0);
        const engine::Ray beam(aim.origin,
                               engine::Quat::AngleAxis(SpreadDegrees * static_cast<float>(k - 1), up) * aim.direction);
        engine::RaycastHit hit;
        const engine::Vector3 point = _worldRay.CastPickup(player, beam, tool.reach, hit)
                                          ? hit.point + hit.normal * RakeAndTinyMagnet::PatternSurfaceOffset
                                          : beam.GetPoint(tool.reach);
        ShowBeam(ToolMuzzle(tool.id), point, k);
        total += CollectSpecialAt(point, tool, budget, true);
    }
    if (_display != nullptr) {
        _display->PlayScoop();
    }
    return total;
}

bool ToolController::TryUseDistinctPattern(const ToolDefinition& tool, const engine::Ray& aim, int& amount) {
    amount = 0;
    switch (PatternOf(tool.id)) {
    case CollectorPattern::Chain:
        amount = _storms.FireStorm(tool);
        return true;
    case CollectorPattern::Prism:
        RecordToolAction(tool.id);
        LaunchRicochet(aim, tool);
        return true;
    case CollectorPattern::WalkingRake:
        amount = _rakes.Rake(tool, aim);
        return true;
    case CollectorPattern::ChargeMagnet:
        amount = _rakes.SnapAt(tool, aim);
        return true;
    case CollectorPattern::Tether:
        amount = _winch.ReelTether(tool, aim);
        return true;
    case CollectorPattern::PocketBank:
        return true;
    case CollectorPattern::Translocator:
        amount = _storms.TransmitGold(tool);
        return true;
    default:
        return false;
    }
}

bool ToolController::HandleDistinctInput(bool pressed, bool held, bool released) {
    const ToolId id = CurrentTool().id;
    if (id != _lastDistinctTool) {
        const bool trigger = _pressureTriggerHeld;
        CancelContinuousEquipment();
        // The vacuum's trigger was raised earlier this frame and survives the change of tool.
        _pressureTriggerHeld = trigger;
        _rakes.RestartStride();
        _lastDistinctTool = id;
    }
    _visualTriggerHeld = held;
    const ToolDefinition tool = GetEffectiveTool(id);
    switch (PatternOf(id)) {
    case CollectorPattern::Chain:
        _storms.HandleStormInput(tool, pressed, held);
        return true;
    case CollectorPattern::WalkingRake:
        _rakes.HandleRakeInput(tool, held);
        return true;
    case CollectorPattern::ChargeMagnet:
        _rakes.HandleTinyMagnetInput(tool, pressed, held);
        return true;
    case CollectorPattern::Tether:
        _winch.HandleWinchInput(tool, pressed, held);
        return true;
    case CollectorPattern::Translocator:
        _storms.HandleTransmitterInput(tool, pressed, held);
        return true;
    case CollectorPattern::PocketBank:
        StopVacuumSound();
        HandleBankPlacement(tool, pressed, held, released);
        return true;
    default:
        return false;
    }
}

bool ToolController::TrySurfacePoint(float reach, engine::Vector3& point, bool horizontal) {
    const engine::Ray aim = Aim();
    engine::RaycastHit hit;
    if (!_worldRay.CastPickup(GetTransform(), aim, reach, hit)) {
        point = aim.GetPoint(reach);
        return false;
    }
    point = hit.point + hit.normal * 0.12f;
    return !horizontal || hit.normal.y >= 0.65f;
}

void ToolController::TickDrillHeat(float dt, bool allowInput) {
    const bool drilling = allowInput && CurrentTool().id == ToolId::DrillVac && GameInput::Held("Primary") &&
                          !_progress->IsCarryFull() && !DrillOverheated();
    if (drilling) {
        _drillHeat = std::min(DrillHeatLimit, _drillHeat + dt);
        if (_drillHeat >= DrillHeatLimit) {
            _drillLockedUntil = Now() + DrillLockSeconds;
        }
    } else if (!DrillOverheated()) {
        _drillHeat = std::max(0.0f, _drillHeat - dt);
    }
    if (DrillOverheated()) {
        // The gauge drains from full to empty over the lock.
        _drillHeat = std::max(0.0f, (_drillLockedUntil - Now()) / DrillLockSeconds * DrillHeatLimit);
    }
}

void ToolController::TickEquipment(float dt, bool allowInput) {
    if (Now() >= _beamUntil) {
        HideBeams();
    }
    TickDrillHeat(dt, allowInput);
    TickTrap(allowInput);
    TickPocketBank(dt, allowInput && GameInput::Held("Relocate"), allowInput && GameInput::Held("Interact"));
    _storms.TickStorm(dt);
    TickRicochetProjectiles(dt);
    _storms.TickTransmitter(dt);
    TickWorldToolEffects(dt);
}

} // namespace velmora
