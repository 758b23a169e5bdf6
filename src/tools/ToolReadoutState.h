#pragma once

#include "tools/EquipmentReadout.h"

#include "progression/ItemId.h"
#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora {

/// Everything the equipment readout and the motion state read of the tool controller and the run, copied into
/// plain values: game time in seconds, everything else as the tools keep it. Values a tool does not have yet stay
/// at their resting defaults.
struct ToolReadoutState {
    bool hasRunState = false;
    bool hasTable = false;
    /// Game time, seconds.
    float now = 0.0f;
    ToolId heldTool = ToolId::Hands;
    /// The rows after the run's skills, one per tool.
    std::vector<ToolDefinition> effectiveTools;
    /// Ready times of the special tools, game seconds.
    std::vector<std::pair<ToolId, float>> specialReady;
    /// Uses recorded per item, for the models' use sequence.
    std::vector<std::pair<ItemId, int>> visualActions;
    bool visualsPaused = false;
    bool bagFull = false;
    int bagCoins = 0;
    bool blockedByDeposit = false;

    std::string equipmentMessage;
    float equipmentMessageUntil = 0.0f;

    // The pocket bank.
    bool canPackPocketBank = false;
    bool pocketBankDeposits = false;
    float packTime = 0.0f;
    int pocketDepositAmount = 0;
    float pocketDepositProgress = 0.0f;
    bool expressCounterUnlocked = false;
    bool cashFlowActive = false;
    float cashFlowSeconds = 0.0f;
    bool stationDeployed = false;
    bool bankPlacing = false;
    bool bankPlacementValid = false;
    bool pocketBankWorking = false;

    // The seismic thumper and the body's slam.
    bool thumperPending = false;
    float slamDropHeight = 0.0f;
    float lastThumperDrop = 0.0f;

    // The pressure vacuum.
    float pressureRepair = 0.0f;
    float suctionPressure = 0.0f;
    float overloadTime = 0.0f;
    bool suctionTracking = false;
    bool pressureTriggerHeld = false;

    // The drillvac.
    float drillLockedUntil = 0.0f;
    float drillHeat = 0.0f;

    // The Tesla stormfork, the grenade, the tether and the gold transmitter.
    int stormStrike = -1;
    bool stormAiming = false;
    int stormTargets = 0;
    bool trapDeployed = false;
    int trapCoins = 0;
    float trapFlightUntil = 0.0f;
    bool tethered = false;
    float transmitAge = 1.0f;

    // The right-button techniques.
    bool magnetPulseUnlocked = false;
    float magnetPulseReady = 0.0f;
    float magnetPulseCooldown = 1.0f;
    bool jackhammerUnlocked = false;
    bool jackhammerRunning = false;
    float jackhammerReady = 0.0f;
    float jackhammerCooldown = 1.0f;
    bool powerScoopUnlocked = false;
    bool powerCharging = false;
    float powerChargeStarted = 0.0f;
    float powerScoopChargeTime = 1.0f;
    float powerScoopReady = 0.0f;
    bool twoHandedUnlocked = false;
    bool twoHandedCharging = false;
    /// A two-handed target lies under the aim.
    bool twoHandedTarget = false;
    float twoHandedReady = 0.0f;
    float twoHandedCooldownDuration = 0.0f;
};

/// The equipment line of the held tool: the first rule that applies, from "no run state" through messages, the
/// pocket bank and the techniques to the tool's own line.
EquipmentReadout BuildEquipmentReadout(const ToolReadoutState& state);
/// The technique line of the hands, shovel or magnet when the run has the technique; false otherwise.
bool TryProficiencyReadout(const ToolReadoutState& state, ToolId id, EquipmentReadout& readout);
/// What the authored model of `item` animates from, `deployed` when it stands in the world and `triggerHeld` while
/// the use is held.
ToolMotionState BuildMotionState(const ToolReadoutState& state, ItemId item, bool deployed, bool triggerHeld);

} // namespace velmora
