// The equipment line and the technique lines the heads-up display draws for the held tool, and the motion state the
// authored tool models animate from, all read from one snapshot of the tools' state.
#include "tools/ToolReadoutState.h"

#include "tools/kinds/BlunderbussAndDrill.h"
#include "tools/kinds/PressureVacuum.h"
#include "tools/kinds/ThumperAndPrism.h"
#include "tools/kinds/ToolTechniques.h"

#include "progression/ItemCatalog.h"

#include "engine/io/InvariantFormat.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* MouseLeft = "mouse_left";
constexpr const char* MouseRight = "mouse_right";
/// Share of the overload limit past which the line warns.
constexpr float OverloadWarning = 0.35f;
constexpr float DrillWarningHeat = 1.5f;

ToolDefinition Effective(const ToolReadoutState& state, ToolId id) {
    const auto row = std::find_if(state.effectiveTools.begin(), state.effectiveTools.end(),
                                  [id](const ToolDefinition& tool) { return tool.id == id; });
    return row != state.effectiveTools.end() ? *row : ToolDefinition{};
}

const float* SpecialReady(const ToolReadoutState& state, ToolId id) {
    const auto entry = std::find_if(state.specialReady.begin(), state.specialReady.end(),
                                    [id](const auto& ready) { return ready.first == id; });
    return entry != state.specialReady.end() ? &entry->second : nullptr;
}

CollectorPattern PatternOf(ToolId id) {
    const ItemDefinition* item = ItemCatalog::Get(id);
    return item != nullptr ? item->Pattern() : CollectorPattern::Scoop;
}

EquipmentReadout Line(ToolId id, std::string label, std::string key = {}, float progress = -1.0f, bool warning = false,
                      bool active = false) {
    return EquipmentReadout(ToItemId(id), std::move(label), std::move(key), progress, warning, active);
}

EquipmentReadout PocketBankReadout(const ToolReadoutState& state) {
    if (state.packTime > 0.0f) {
        return Line(ToolId::Cyclone, "Packing up", "F", state.packTime, false, true);
    }
    const bool depositing = state.pocketDepositAmount >= 1;
    std::string label;
    if (depositing) {
        label = engine::Invariant::Format("Unloading \u00b7 {0:N0} coins left", state.bagCoins);
    } else if (state.bagCoins > 0) {
        label = state.expressCounterUnlocked ? "Hold to deposit \u00b7 75% speed" : "Hold to deposit \u00b7 half speed";
    } else if (state.cashFlowActive) {
        label = engine::Invariant::Format("Cash flow \u00b7 {0:0.0}s", state.cashFlowSeconds);
    } else {
        label = "Bag empty";
    }
    EquipmentReadout readout = Line(ToolId::Cyclone, std::move(label), state.bagCoins > 0 ? "E" : "",
                                    depositing ? state.pocketDepositProgress : -1.0f, false, depositing);
    readout.SecondaryKey = "F";
    readout.SecondaryLabel = "Hold to pack up";
    return readout;
}

EquipmentReadout PatternReadout(const ToolReadoutState& state, ToolId id, const ToolDefinition& effective) {
    switch (PatternOf(id)) {
    case CollectorPattern::Grenade:
        return state.trapDeployed ? Line(id, "Collecting \u00b7 recall above grenade", MouseLeft)
                                  : Line(id, "Throw grenade", "G");
    case CollectorPattern::Chain:
        return Line(id, "Hold to chain lightning", MouseLeft);
    case CollectorPattern::Prism:
    case CollectorPattern::Translocator:
        return Line(id, "", MouseLeft);
    case CollectorPattern::WalkingRake:
        return Line(id, "Hold to sweep \u00b7 walk for a wider stroke", MouseLeft);
    case CollectorPattern::ChargeMagnet:
        return Line(id, "Click or hold to snap gold", MouseLeft);
    case CollectorPattern::PocketBank:
        if (state.stationDeployed) {
            return Line(id, engine::Invariant::Format("Working independently \u00b7 {0:0.#}m range", effective.radius),
                        "", -1.0f, false, true);
        }
        if (state.bankPlacing) {
            return state.bankPlacementValid ? Line(id, "Release to place", MouseLeft, -1.0f, false, true)
                                            : Line(id, "Needs a static surface below", MouseLeft, -1.0f, true);
        }
        return Line(id, "Hold to preview placement", MouseLeft);
    case CollectorPattern::Tether:
        return state.tethered ? Line(id, "Reeling \u00b7 release to detach", MouseLeft, -1.0f, false, true)
                              : Line(id, "Hold to latch onto gold", MouseLeft);
    default:
        return Line(id, effective.UsesContinuousInput() ? "Hold to collect" : "Click to collect", MouseLeft);
    }
}

EquipmentReadout HeldToolReadout(const ToolReadoutState& state, ToolId id) {
    const ToolDefinition effective = Effective(state, id);
    const CollectorPattern pattern = PatternOf(id);
    if (id == ToolId::SeismicThumper && state.thumperPending) {
        return Line(id, "", "", engine::Mathf::Clamp01(state.slamDropHeight / ThumperAndPrism::FullPowerDrop), false,
                    true);
    }
    if (id == ToolId::Vacuum) {
        if (state.pressureRepair > 0.0f) {
            return Line(id, engine::Invariant::Format("Repairing \u00b7 {0:0.0}s", state.pressureRepair), "",
                        1.0f - state.pressureRepair / PressureVacuum::RepairSeconds, true);
        }
        const bool warning = state.overloadTime / PressureVacuum::OverloadLimit > OverloadWarning;
        return Line(id, warning ? "Pressure unstable" : "", MouseLeft, state.suctionPressure, warning,
                    state.suctionTracking);
    }
    if (id == ToolId::DrillVac) {
        if (state.now < state.drillLockedUntil) {
            return Line(id, "Cooling down", "",
                        1.0f - engine::Mathf::Clamp01((state.drillLockedUntil - state.now) /
                                                      BlunderbussAndDrill::DrillLockSeconds),
                        true);
        }
        const float heat = state.drillHeat;
        return Line(id, heat > 0.01f ? "Heat" : "Hold to drill down", MouseLeft, heat * 0.5f, heat > DrillWarningHeat,
                    heat > 0.01f);
    }
    if (id == ToolId::TeslaFork && state.stormStrike >= 0) {
        return Line(id, "Chain lightning", "", -1.0f, false, true);
    }
    if (id == ToolId::SeismicThumper && pattern != CollectorPattern::ChargeMagnet &&
        pattern != CollectorPattern::PocketBank) {
        const float* ready = SpecialReady(state, id);
        if (ready != nullptr && *ready > state.now) {
            return Line(id, "Recharging", "", 1.0f - engine::Mathf::Clamp01((*ready - state.now) / effective.interval));
        }
    }
    return PatternReadout(state, id, effective);
}

} // namespace

EquipmentReadout BuildEquipmentReadout(const ToolReadoutState& state) {
    const ToolId id = state.hasTable ? state.heldTool : ToolId::Hands;
    if (!state.hasRunState) {
        return Line(id, "Click to collect", MouseLeft);
    }
    if (state.now < state.equipmentMessageUntil) {
        return Line(id, state.equipmentMessage, "", -1.0f, true);
    }
    if (state.canPackPocketBank && state.pocketBankDeposits) {
        return PocketBankReadout(state);
    }
    if (state.canPackPocketBank) {
        if (state.packTime > 0.0f) {
            return Line(ToolId::Cyclone, "Packing up", "F", engine::Mathf::Clamp01(state.packTime), false, true);
        }
        return Line(ToolId::Cyclone, "Hold to pack up", "F");
    }
    if (EquipmentReadout technique; TryProficiencyReadout(state, id, technique)) {
        return technique;
    }
    return HeldToolReadout(state, id);
}

bool TryProficiencyReadout(const ToolReadoutState& state, ToolId id, EquipmentReadout& readout) {
    const float now = state.now;
    if (id == ToolId::Magnet) {
        if (!state.magnetPulseUnlocked) {
            return false;
        }
        const float r = std::max(0.0f, state.magnetPulseReady - now);
        readout = r > 0.0f ? Line(id, engine::Invariant::Format("Magnet pulse \u00b7 {0:0.0}s", r), MouseRight,
                                  1.0f - r / state.magnetPulseCooldown)
                           : Line(id, "Magnet pulse", MouseRight);
        return true;
    }
    if (id == ToolId::Shovel && state.jackhammerUnlocked) {
        const float r = std::max(0.0f, state.jackhammerReady - now);
        std::string label = state.jackhammerRunning ? "Landing slam"
                            : state.powerCharging   ? "Charging leap"
                            : r > 0.0f              ? engine::Invariant::Format("Jackhammer \u00b7 {0:0.0}s", r)
                                                    : "Hold for Jackhammer";
        const float progress =
            state.powerCharging
                ? engine::Mathf::Clamp01((now - state.powerChargeStarted) / ToolTechniques::ShovelChargeSeconds)
            : r > 0.0f ? 1.0f - r / state.jackhammerCooldown
                       : -1.0f;
        readout =
            Line(id, std::move(label), MouseRight, progress, false, state.powerCharging || state.jackhammerRunning);
        return true;
    }
    if (id == ToolId::Shovel && state.powerScoopUnlocked) {
        if (state.powerCharging) {
            const float charge = (now - state.powerChargeStarted) / state.powerScoopChargeTime;
            readout = Line(id, charge >= 1.0f ? "Release for power scoop" : "Charging power scoop", MouseRight,
                           engine::Mathf::Clamp01(charge), false, true);
            return true;
        }
        const float r = std::max(0.0f, state.powerScoopReady - now);
        readout =
            Line(id, r > 0.0f ? engine::Invariant::Format("Power scoop \u00b7 {0:0.0}s", r) : "Hold for power scoop",
                 MouseRight);
        return true;
    }
    if (id == ToolId::Hands && state.twoHandedUnlocked &&
        (state.twoHandedCharging || (!state.bagFull && !state.blockedByDeposit && state.twoHandedTarget))) {
        if (state.twoHandedCharging) {
            readout = Line(id, "", MouseRight, -1.0f, false, true);
            return true;
        }
        const float r = std::max(0.0f, state.twoHandedReady - now);
        readout = r > 0.0f ? Line(id, engine::Invariant::Format("Two-handed grip \u00b7 {0:0.0}s", r), MouseRight,
                                  1.0f - r / std::max(state.twoHandedCooldownDuration, 0.01f))
                           : Line(id, "Hold for two-handed grip", MouseRight);
        return true;
    }
    return false;
}

ToolMotionState BuildMotionState(const ToolReadoutState& state, ItemId item, bool deployed, bool triggerHeld) {
    ToolMotionState motion;
    const auto uses = std::find_if(state.visualActions.begin(), state.visualActions.end(),
                                   [item](const auto& entry) { return entry.first == item; });
    motion.Sequence = uses != state.visualActions.end() ? uses->second : 0;
    motion.Deployed = deployed;
    if (!state.hasTable || !state.hasRunState) {
        return motion;
    }
    const ToolId tool = ToToolId(item);
    const bool paused = state.visualsPaused;
    const bool base = tool == state.heldTool && triggerHeld && !state.bagFull && !paused;
    motion.Operating = base;
    motion.Intensity = base ? 1.0f : 0.0f;
    const ToolDefinition effective = Effective(state, tool);
    switch (tool) {
    case ToolId::Cyclone:
        motion.CashFlow = deployed && state.cashFlowActive;
        motion.Operating = deployed && !paused && (state.pocketBankWorking || state.cashFlowActive);
        motion.Intensity = motion.Operating ? 1.0f : 0.0f;
        break;
    case ToolId::Vacuum:
        motion.Charge = state.suctionPressure;
        motion.Heat = state.overloadTime / PressureVacuum::OverloadLimit;
        motion.Operating = state.pressureTriggerHeld && state.pressureRepair <= 0.0f && !paused;
        motion.Intensity = motion.Operating ? (state.suctionTracking ? 1.0f : 0.15f) : 0.0f;
        break;
    case ToolId::TinyMagnet:
        motion.Charge = motion.Intensity;
        break;
    case ToolId::Vortex:
        motion.Operating = base && state.tethered;
        break;
    case ToolId::DrillVac:
        motion.Operating = base && state.now >= state.drillLockedUntil;
        motion.Heat = state.drillHeat * 0.5f;
        break;
    case ToolId::VacuumGrenade: {
        const int strength = effective.strength < 2 ? 1 : effective.strength;
        motion.Operating = deployed && state.trapDeployed && state.now >= state.trapFlightUntil &&
                           state.trapCoins < effective.strength && !paused;
        motion.Charge = static_cast<float>(state.trapCoins) / static_cast<float>(strength);
        break;
    }
    case ToolId::TeslaFork:
        motion.Operating = !paused && (state.stormAiming || state.stormStrike >= 0);
        motion.Charge = 0.25f * static_cast<float>(state.stormTargets);
        motion.Intensity = motion.Operating ? motion.Charge : 0.0f;
        break;
    case ToolId::SeismicThumper:
        motion.Operating = state.thumperPending && !paused;
        motion.Charge =
            motion.Operating ? engine::Mathf::Clamp01(state.slamDropHeight / ThumperAndPrism::FullPowerDrop) : 0.0f;
        motion.Intensity = 1.0f + engine::Mathf::Clamp01(state.lastThumperDrop / ThumperAndPrism::FullPowerDrop);
        break;
    case ToolId::GravityAnchor:
        motion.Operating = state.transmitAge < 0.5f && !paused;
        motion.Charge = motion.Operating ? 1.0f - 2.0f * state.transmitAge : 0.0f;
        motion.Intensity = motion.Charge;
        break;
    default:
        break;
    }
    if (const float* ready = SpecialReady(state, tool)) {
        motion.Recovery = engine::Mathf::Clamp01((*ready - state.now) / std::max(effective.interval, 0.01f));
    }
    return motion;
}

} // namespace velmora
