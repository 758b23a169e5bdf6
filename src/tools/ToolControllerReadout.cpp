// The ready-made readouts the heads-up display and the authored models ask for: the equipment line, the technique
// lines, the coin-in-range flag and the motion state, built from one plain copy of the tools' state.
#include "tools/ToolController.h"

#include "tools/ToolReadoutState.h"
#include "tools/player/FirstPersonController.h"

#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace velmora {

namespace {

/// Puts `state` back to its defaults but keeps the room its lists and message have grown.
void ResetKeepingRoom(ToolReadoutState& state) {
    // The lists and the message are moved out before the default state is assigned, because that
    // assignment would replace them and drop the memory they have grown. MotionState fills one
    // state again and again, so it gains from the saved room.
    std::vector<ToolDefinition> effectiveTools = std::move(state.effectiveTools);
    std::vector<std::pair<ToolId, float>> specialReady = std::move(state.specialReady);
    std::vector<std::pair<ItemId, int>> visualActions = std::move(state.visualActions);
    std::string equipmentMessage = std::move(state.equipmentMessage);
    state = ToolReadoutState{};
    // Clearing removes the old entries but keeps the capacity. Later code relies on the empty
    // lists, since it appends to effectiveTools and visualActions without clearing them first.
    effectiveTools.clear();
    specialReady.clear();
    visualActions.clear();
    state.effectiveTools = std::move(effectiveTools);
    state.specialReady = std::move(specialReady);
    state.visualActions = std::move(visualActions);
    // The message comes back with its old text, which FillReadoutState overwrites further on.
    state.equipmentMessage = std::move(equipmentMessage);
}

} // namespace

// Builds an independent snapshot: FillReadoutState empties effectiveTools and sets the shared
// part, then the rows are appended in table order, with the run's skills applied if there is a
// run. MotionState does the same for a single item at less cost.
ToolReadoutState ToolController::ReadoutState() const {
    ToolReadoutState state;
    FillReadoutState(state);
    state.effectiveTools.reserve(_tools.size());
    for (const ToolDefinition& row : _tools) {
        state.effectiveTools.push_back(_context.run != nullptr ? _context.run->Tools().ApplyToolSkills(row) : row);
    }
    return state;
}

// Starts from defaults, so a field without a source, such as the bag without a run or the drop
// height without a body, keeps its default. The tool kinds then write their own parts into the
// same state. Filling effectiveTools is left to the caller.
void ToolController::FillReadoutState(ToolReadoutState& state) const {
    ResetKeepingRoom(state);
    state.hasTable = !_tools.empty();
    state.hasRunState = _context.run != nullptr;
    state.now = Now();
    // CurrentTool is asked only when the table has rows; an empty table reports Hands.
    state.heldTool = state.hasTable ? CurrentTool().id : ToolId::Hands;
    state.specialReady.assign(_specialReady.begin(), _specialReady.end());
    // Appending works here because the reset emptied the list; in a reused state the entries of
    // the last fill would otherwise pile up.
    for (const auto& [id, count] : _visualActions) {
        state.visualActions.emplace_back(static_cast<ItemId>(id), count);
    }
    state.visualsPaused = VisualsPaused();
    if (_context.run != nullptr) {
        state.bagFull = _context.run->IsCarryFull();
        state.bagCoins = _context.run->CarriedCoins();
        state.stationDeployed = _context.run->StationDeployed();
        state.trapDeployed = _context.run->TrapDeployed();
        state.trapCoins = _context.run->TrapCoins();
        state.pocketBankDeposits = _context.run->PocketBankDeposits();
        state.expressCounterUnlocked = _context.run->ExpressCounterUnlocked();
        state.cashFlowActive = _context.run->CashFlowActive();
        state.cashFlowSeconds = _context.run->CashFlowSeconds();
        state.magnetPulseUnlocked = _context.run->Tools().MagnetPulseUnlocked();
        state.magnetPulseCooldown = _context.run->Tools().MagnetPulseCooldown();
        state.jackhammerUnlocked = _context.run->Tools().JackhammerUnlocked();
        state.jackhammerCooldown = _context.run->Tools().JackhammerCooldown();
        state.powerScoopUnlocked = _context.run->Tools().PowerScoopUnlocked();
        state.powerScoopChargeTime = _context.run->Tools().PowerScoopChargeTime();
        state.twoHandedUnlocked = _context.run->Tools().TwoHandedTechniqueUnlocked();
    }
    state.blockedByDeposit = ToolUseBlockedByDeposit();
    state.equipmentMessage = _equipmentMessage;
    state.equipmentMessageUntil = _equipmentMessageUntil;
    // This flag and twoHandedTarget below are answers stored by RefreshCoinTarget, so building a
    // readout repeats neither check.
    state.canPackPocketBank = _bankPackable;
    _bank.Readout(state);
    _techniques.Readout(state);
    state.twoHandedTarget = _twoHandedTargetAimed;
    _thumper.Readout(state);
    if (const FirstPersonController* body = _context.Motion()) {
        state.slamDropHeight = body->SlamDropHeight();
    }
    _vacuum.Readout(state);
    _drill.Readout(state);
    _storms.Readout(state);
    _grenade.Readout(state);
    _winch.Readout(state);
}

EquipmentReadout ToolController::Readout() const {
    return BuildEquipmentReadout(ReadoutState());
}

bool ToolController::TryProficiencyReadout(ToolId id, EquipmentReadout& readout) const {
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    return velmora::TryProficiencyReadout(ReadoutState(), id, readout);
}

// Though const, this writes _motionRows and _motionReadout, which are scratch storage shared by
// all calls, so two calls must not overlap.
ToolMotionState ToolController::MotionState(ItemId item, bool deployed, bool triggerHeld) const {
    // Every authored model asks each frame: only the item's own row is made effective, from a copy without names,
    // whose skill pass then copies no text.
    if (_motionRows.size() != _tools.size()) {
        _motionRows = _tools;
        for (ToolDefinition& row : _motionRows) {
            row.displayName = std::string{};
        }
    }
    // Has to run before the loop: it empties effectiveTools, so a row appended earlier would be
    // lost.
    FillReadoutState(_motionReadout);
    // An item that matches no row adds nothing, and BuildMotionState then gets no effective tool.
    const ToolId id = static_cast<ToolId>(item);
    for (const ToolDefinition& row : _motionRows) {
        if (row.id == id) {
            _motionReadout.effectiveTools.push_back(_context.run != nullptr ? _context.run->Tools().ApplyToolSkills(row)
                                                                            : row);
        }
    }
    return BuildMotionState(_motionReadout, item, deployed, triggerHeld);
}

void ToolController::RefreshCoinTarget() {
    // Lowered first, so that the early return without a camera or tools reports no coin.
    _coinTargetInRange = false;
    if (_context.camera == nullptr || _tools.empty()) {
        return;
    }
    engine::RaycastHit hit;
    const float reach = GetEffectiveTool(CurrentTool().id).reach;
    // The cast must stay on the left: the collider is looked at only after a hit has filled it in.
    _coinTargetInRange =
        _worldRay.CastPickup(GetTransform(), Aim(), reach, hit) && PlayerWorldRaycast::IsCoin(*hit.collider);
    _bankPackable = _bank.CanPackPocketBank();
    engine::Vector3 gripTarget;
    // Needs the coin found above as well as the unlocked technique. The grip point itself is
    // thrown away; only whether there is one is kept for the readout.
    _twoHandedTargetAimed = _coinTargetInRange && _context.run != nullptr &&
                            _context.run->Tools().TwoHandedTechniqueUnlocked() &&
                            _techniques.TryGetTwoHandedTarget(gripTarget);
}

} // namespace velmora
