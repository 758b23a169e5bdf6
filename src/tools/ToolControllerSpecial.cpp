// The special tools' one dispatcher: the unlock, deposit, bag and per-tool cooldown gates, the route by pattern to
// the kind that owns the tool, the patterns that read the trigger themselves and the equipment tick that drives the
// self-running tools and the world effects.
#include "tools/ToolController.h"

#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ProficiencyParticles.h"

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

// A tool without a catalogue entry counts as Scoop, which none of the switches here names, so it
// falls to their default branches.
CollectorPattern PatternOf(ToolId id) {
    const ItemDefinition* item = ItemCatalog::Get(id);
    return item != nullptr ? item->Pattern() : CollectorPattern::Scoop;
}

} // namespace

// Runs one use of a special tool and returns the coins it brought in at once. The gates come first
// and spend no cooldown when they refuse. A result of 0 does not mean a refusal: the grenade, the
// thumper and the prism also return 0 after a successful use.
int ToolController::UseSpecialTool(const ToolDefinition& row) {
    if (_context.run == nullptr || _context.camera == nullptr || _context.coinField == nullptr ||
        !_context.run->IsToolUnlocked(row.id) || ToolUseBlockedByDeposit()) {
        return 0;
    }
    // Scaling the vacuum's use works on this copy, so the caller's row stays as it was, while the
    // cooldowns and the tool kinds below see the scaled values.
    ToolDefinition tool = row;
    if (tool.id == ToolId::Vacuum && !_vacuum.ScaleVacuumUse(tool)) {
        return 0;
    }
    if (!Ready(tool.id)) {
        return 0;
    }
    const CollectorPattern pattern = PatternOf(tool.id);
    if (pattern == CollectorPattern::DownwardDrill && _drill.DrillOverheated()) {
        return 0;
    }
    if (pattern == CollectorPattern::GroundPulse && _thumper.ThumperActive()) {
        return 0;
    }
    // The grenade, the thumper and the pocket bank put nothing into the bag, so a full bag does not stop them.
    const bool bagGate = pattern != CollectorPattern::GroundPulse && pattern != CollectorPattern::Grenade &&
                         pattern != CollectorPattern::PocketBank;
    if (bagGate && _context.run->IsCarryFull()) {
        return 0;
    }
    const float now = Now();
    // Two clocks start here: the tool's own, for its full interval, and the shared one, for at
    // most 0.1 s. With an interval of 2.5 s at time 10, this tool is ready at 12.5 but the shared
    // clock at 10.1; with 0.05 s both end at 10.05.
    _specialReady[tool.id] = now + tool.interval;
    _nextUseTime = now + std::min(tool.interval, SpecialSharedCooldown);
    _flights.StartUseFeedback();
    // Darkens the beams of the last use. It has to come before the dispatch, or it would put out
    // beams that this use lights.
    _effects.HideBeams();
    const engine::Ray aim = Aim();
    // True means the pattern has been dealt with, even if the amount is 0, so the switch below
    // sees only the remaining patterns.
    if (int amount = 0; TryUseDistinctPattern(tool, aim, amount)) {
        return amount;
    }
    switch (pattern) {
    case CollectorPattern::DownwardDrill:
        return _drill.DrillDown(tool);
    case CollectorPattern::Grenade:
        _grenade.ThrowGrenade(tool, aim);
        return 0;
    case CollectorPattern::GroundPulse:
        // The coins come when the body reports the landing.
        _thumper.BeginThumperSlam(tool);
        return 0;
    case CollectorPattern::Ray:
    case CollectorPattern::Cone:
        RecordToolAction(tool.id);
        // Ray and Cone share one collection call; the last argument tells it which of the two is
        // meant.
        return _collection.CollectSpecialRay(aim, tool, tool.strength, 0, pattern == CollectorPattern::Cone);
    case CollectorPattern::Fan:
        RecordToolAction(tool.id);
        return _drill.FireSpread(tool, aim);
    default:
        return 0;
    }
}

// Uses a tool beside the held one without touching the shared clock, while the tool's own cooldown
// still starts. If the shared clock stands at 10.3 and a use at 10.0 moves it to 10.1, it is put
// back to 10.3.
int ToolController::UseSpecialToolAside(const ToolDefinition& tool) {
    const float heldReady = _nextUseTime;
    const int amount = UseSpecialTool(tool);
    _nextUseTime = heldReady;
    return amount;
}

bool ToolController::TryUseDistinctPattern(const ToolDefinition& tool, const engine::Ray& aim, int& amount) {
    amount = 0;
    switch (PatternOf(tool.id)) {
    case CollectorPattern::Chain:
        amount = _storms.FireStorm(tool);
        return true;
    case CollectorPattern::Prism:
        RecordToolAction(tool.id);
        // The launch returns no amount, so 0 is reported; TickEquipment moves the projectiles on
        // in later frames.
        _thumper.LaunchRicochet(aim, tool);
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
        // Claims the pattern without doing anything, because the bank is placed through
        // HandleDistinctInput.
        return true;
    case CollectorPattern::Translocator:
        amount = _storms.TransmitGold(tool);
        return true;
    default:
        return false;
    }
}

// Returns true for the patterns that read the trigger themselves and false to leave the input to
// the caller. The list differs from TryUseDistinctPattern: Prism is missing here, so its trigger
// is left to the caller.
bool ToolController::HandleDistinctInput(bool pressed, bool held, bool released) {
    const ToolId id = CurrentTool().id;
    // Runs for a change to any tool, not just the patterns below, so equipment that was running
    // for the previous tool is cancelled before the new one sees input.
    if (id != _lastDistinctTool) {
        const bool trigger = _vacuum.PressureTriggerHeld();
        CancelContinuousEquipment();
        // The vacuum's trigger was raised earlier this frame and survives the change of tool.
        _vacuum.SetPressureTriggerHeld(trigger);
        _rakes.RestartStride();
        _lastDistinctTool = id;
    }
    // Kept for TickWorldToolEffects, which hands it to the winch cable.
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
        _bank.HandleBankPlacement(tool, pressed, held, released);
        return true;
    default:
        return false;
    }
}

// The point is written in each case, even when the result is false. A miss gives the end of the
// reach.
bool ToolController::TrySurfacePoint(float reach, engine::Vector3& point, bool horizontal) {
    const engine::Ray aim = Aim();
    engine::RaycastHit hit;
    if (!_worldRay.CastPickup(GetTransform(), aim, reach, hit)) {
        point = aim.GetPoint(reach);
        return false;
    }
    // Lifts the point 0.12 off the surface along its normal, so a hit on level ground at height 2
    // gives 2.12.
    point = hit.point + hit.normal * 0.12f;
    // With `horizontal` set, the surface may tilt up to about 49 degrees, whose cosine is 0.65. A
    // wall, with a normal height of 0, is refused.
    return !horizontal || hit.normal.y >= 0.65f;
}

// Advances the equipment whether or not input is allowed; `allowInput` only holds back the keys
// and is passed on to the kinds that need it. The world effects come last and so follow this
// frame's changes.
void ToolController::TickEquipment(float dt, bool allowInput) {
    _effects.TickBeams();
    _drill.TickDrillHeat(dt, allowInput);
    _grenade.TickTrap(allowInput);
    _bank.TickPocketBank(dt, allowInput && GameInput::Held("Relocate"), allowInput && GameInput::Held("Interact"));
    _storms.TickStorm(dt);
    _thumper.TickRicochetProjectiles(dt);
    _storms.TickTransmitter(dt);
    TickWorldToolEffects(dt);
}

void ToolController::TickWorldToolEffects(float dt) {
    _pickupEffects.TickPickupEffects(dt);
    // No charge particles are added while time stands still.
    if (dt > 0.0f && _techniques.PowerScoopCharging()) {
        _pickupEffects.MasteryParticles().Charge(_effects.ToolMuzzle(ToolId::Shovel), _techniques.PowerScoopCharge());
    }
    _winch.TickWinchCable(_visualTriggerHeld);
    _effects.TickShockRing(dt);
}

// Leaves the ricochet projectiles and the bank's visuals alone; DestroyDistinctVisuals removes
// those as well.
void ToolController::ClearWorldToolEffects() {
    _pickupEffects.ClearPickupEffects();
    // A slam under way ends with the effects.
    _thumper.CancelThumperImpact();
    if (FirstPersonController* body = _context.Motion()) {
        body->CancelToolMotion();
    }
    _storms.ClearReworks();
    _winch.ClearWinch();
    _effects.ClearShockRing();
}

void ToolController::DestroyDistinctVisuals() {
    ClearWorldToolEffects();
    _thumper.ClearRicochetProjectiles();
    _bank.DestroyBankVisuals();
}

} // namespace velmora
