// The ready-made readouts the heads-up display and the authored models ask for: the equipment line, the technique
// lines, the coin-in-range flag and the motion state, built from one plain copy of the tools' state.
#include "tools/ToolController.h"

#include "tools/ToolReadoutState.h"

#include "run/GameProgressManager.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace velmora {

ToolReadoutState ToolController::ReadoutState() const {
    ToolReadoutState state;
    state.hasTable = !_tools.empty();
    state.hasRunState = _progress != nullptr;
    state.now = Now();
    state.heldTool = state.hasTable ? CurrentTool().id : ToolId::Hands;
    state.effectiveTools.reserve(_tools.size());
    for (const ToolDefinition& row : _tools) {
        state.effectiveTools.push_back(_progress != nullptr ? _progress->ApplyToolSkills(row) : row);
    }
    if (_progress != nullptr) {
        state.bagFull = _progress->IsCarryFull();
        state.bagCoins = _progress->CarriedCoins();
        state.stationDeployed = _progress->StationDeployed();
    }
    state.blockedByDeposit = ToolUseBlockedByDeposit();
    return state;
}

EquipmentReadout ToolController::Readout() const {
    return BuildEquipmentReadout(ReadoutState());
}

bool ToolController::TryProficiencyReadout(ToolId id, EquipmentReadout& readout) const {
    return velmora::TryProficiencyReadout(ReadoutState(), id, readout);
}

ToolMotionState ToolController::MotionState(ItemId item, bool deployed, bool triggerHeld) const {
    return BuildMotionState(ReadoutState(), item, deployed, triggerHeld);
}

void ToolController::RefreshCoinTarget() {
    _coinTargetInRange = false;
    if (_camera == nullptr || _tools.empty()) {
        return;
    }
    engine::RaycastHit hit;
    const float reach = GetEffectiveTool(CurrentTool().id).reach;
    _coinTargetInRange =
        _worldRay.CastPickup(GetTransform(), Aim(), reach, hit) && PlayerWorldRaycast::IsCoin(*hit.collider);
}

} // namespace velmora
