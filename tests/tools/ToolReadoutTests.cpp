#include "tools/ToolReadoutState.h"

#include "progression/ItemCatalog.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

/// A run with the default tool table at game time 100 s, holding `tool`.
ToolReadoutState Holding(ToolId tool) {
    ToolReadoutState state;
    state.hasRunState = true;
    state.hasTable = true;
    state.now = 100.0f;
    state.heldTool = tool;
    state.effectiveTools = ItemCatalog::CreateToolTuning();
    return state;
}

TEST(EquipmentReadoutRules, WithoutARunStateTheLineIsClickToCollect) {
    ToolReadoutState state = Holding(ToolId::Vacuum);
    state.hasRunState = false;
    const EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Click to collect");
    EXPECT_EQ(line.Key, "mouse_left");
}

TEST(EquipmentReadoutRules, AnEquipmentMessageWinsForItsTimeAsAWarning) {
    ToolReadoutState state = Holding(ToolId::Cyclone);
    state.canPackPocketBank = true;
    state.pocketBankDeposits = true;
    state.equipmentMessage = "Needs a static surface below";
    state.equipmentMessageUntil = 102.0f;
    EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Needs a static surface below");
    EXPECT_TRUE(line.Warning);
    EXPECT_FALSE(line.SecondaryKey.has_value());
    state.now = 102.0f;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Bag empty");
}

TEST(EquipmentReadoutRules, ThePocketBankWithDepositsAndAnEmptyBag) {
    ToolReadoutState state = Holding(ToolId::Cyclone);
    state.canPackPocketBank = true;
    state.pocketBankDeposits = true;
    const EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Item, ItemId::Cyclone);
    EXPECT_EQ(line.Label, "Bag empty");
    EXPECT_EQ(line.Key, "");
    EXPECT_EQ(line.Progress, -1.0f);
    EXPECT_EQ(line.SecondaryKey, std::string("F"));
    EXPECT_EQ(line.SecondaryLabel, std::string("Hold to pack up"));
}

TEST(EquipmentReadoutRules, ThePocketBankLinesByWhatTheBankDoes) {
    struct Case {
        const char* name;
        int pocketDeposit;
        int bag;
        bool express;
        bool cashFlow;
        const char* label;
        const char* key;
    };
    const Case cases[] = {
        {"unloading", 1, 12345, false, false, "Unloading \u00b7 12,345 coins left", "E"},
        {"coins in the bag", 0, 5, false, false, "Hold to deposit \u00b7 half speed", "E"},
        {"coins with the express counter", 0, 5, true, false, "Hold to deposit \u00b7 75% speed", "E"},
        {"cash flow", 0, 0, false, true, "Cash flow \u00b7 2.5s", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolReadoutState state = Holding(ToolId::Cyclone);
        state.canPackPocketBank = true;
        state.pocketBankDeposits = true;
        state.pocketDepositAmount = c.pocketDeposit;
        state.pocketDepositProgress = 0.4f;
        state.bagCoins = c.bag;
        state.expressCounterUnlocked = c.express;
        state.cashFlowActive = c.cashFlow;
        state.cashFlowSeconds = 2.54f;
        const EquipmentReadout line = BuildEquipmentReadout(state);
        EXPECT_EQ(line.Label, c.label);
        EXPECT_EQ(line.Key, c.key);
        EXPECT_EQ(line.Active, c.pocketDeposit >= 1);
        EXPECT_EQ(line.Progress, c.pocketDeposit >= 1 ? 0.4f : -1.0f);
    }
}

TEST(EquipmentReadoutRules, PackingUpShowsTheHoldAsAMeter) {
    ToolReadoutState state = Holding(ToolId::Cyclone);
    state.canPackPocketBank = true;
    state.packTime = 1.4f;
    EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Packing up");
    EXPECT_EQ(line.Key, "F");
    EXPECT_EQ(line.Progress, 1.0f) << "clamped without deposits";
    state.pocketBankDeposits = true;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Progress, 1.4f) << "not clamped with deposits";
    state.packTime = 0.0f;
    state.pocketBankDeposits = false;
    EXPECT_EQ(BuildEquipmentReadout(state).Label, "Hold to pack up");
}

TEST(EquipmentReadoutRules, TheVacuumWarnsOfUnstablePressurePastFortyNineHundredths) {
    ToolReadoutState state = Holding(ToolId::Vacuum);
    state.suctionPressure = 0.7f;
    state.overloadTime = 0.48f;
    EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "");
    EXPECT_FALSE(line.Warning);
    EXPECT_EQ(line.Progress, 0.7f);
    state.overloadTime = 0.491f;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Pressure unstable");
    EXPECT_TRUE(line.Warning);
    EXPECT_EQ(line.Key, "mouse_left");
    state.pressureRepair = 2.0f;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Repairing \u00b7 2.0s");
    EXPECT_EQ(line.Progress, 0.75f);
}

TEST(EquipmentReadoutRules, TheDrillMeterIsHalfItsHeatAndCoolsDownOverThreeSeconds) {
    struct Case {
        float heat;
        const char* label;
        bool warning;
    };
    const Case cases[] = {
        {0.0f, "Hold to drill down", false}, {1.0f, "Heat", false}, {1.5f, "Heat", false}, {1.6f, "Heat", true}};
    for (const Case& c : cases) {
        ToolReadoutState state = Holding(ToolId::DrillVac);
        state.drillHeat = c.heat;
        const EquipmentReadout line = BuildEquipmentReadout(state);
        EXPECT_EQ(line.Label, c.label) << c.heat;
        EXPECT_EQ(line.Warning, c.warning) << c.heat;
        EXPECT_FLOAT_EQ(line.Progress, c.heat / 2.0f);
    }
    ToolReadoutState state = Holding(ToolId::DrillVac);
    state.drillLockedUntil = 102.0f;
    const EquipmentReadout cooling = BuildEquipmentReadout(state);
    EXPECT_EQ(cooling.Label, "Cooling down");
    EXPECT_TRUE(cooling.Warning);
    EXPECT_NEAR(cooling.Progress, 1.0f / 3.0f, 1e-5f);
}

TEST(EquipmentReadoutRules, TheThumperRechargesOverItsInterval) {
    ToolReadoutState state = Holding(ToolId::SeismicThumper);
    state.specialReady = {{ToolId::SeismicThumper, 102.0f}};
    const EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Recharging");
    EXPECT_NEAR(line.Progress, 1.0f / 3.0f, 1e-5f) << "3 s before skills";
    state.thumperPending = true;
    state.slamDropHeight = 10.0f;
    const EquipmentReadout slam = BuildEquipmentReadout(state);
    EXPECT_EQ(slam.Label, "");
    EXPECT_EQ(slam.Progress, 0.25f);
    EXPECT_TRUE(slam.Active);
}

TEST(EquipmentReadoutRules, TheJackhammerHidesThePowerScoopLines) {
    ToolReadoutState state = Holding(ToolId::Shovel);
    state.jackhammerUnlocked = true;
    state.powerScoopUnlocked = true;
    EXPECT_EQ(BuildEquipmentReadout(state).Label, "Hold for Jackhammer");
    state.powerCharging = true;
    state.powerChargeStarted = 99.0f;
    EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Charging leap");
    EXPECT_EQ(line.Progress, 1.0f);
    state.jackhammerUnlocked = false;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Release for power scoop");
    EXPECT_EQ(line.Key, "mouse_right");
}

TEST(EquipmentReadoutRules, TheToolsOwnLinesByPattern) {
    struct Case {
        ToolId tool;
        const char* label;
        const char* key;
    };
    const Case cases[] = {
        {ToolId::Hands, "Hold to collect", "mouse_left"},
        {ToolId::VacuumGrenade, "Throw grenade", "G"},
        {ToolId::TeslaFork, "Hold to chain lightning", "mouse_left"},
        {ToolId::CoinRake, "Hold to sweep \u00b7 walk for a wider stroke", "mouse_left"},
        {ToolId::Vortex, "Hold to latch onto gold", "mouse_left"},
    };
    for (const Case& c : cases) {
        const EquipmentReadout line = BuildEquipmentReadout(Holding(c.tool));
        EXPECT_EQ(line.Label, c.label) << static_cast<int>(c.tool);
        EXPECT_EQ(line.Key, c.key) << static_cast<int>(c.tool);
    }
}

TEST(EquipmentReadoutRules, TheMagnetPulseCountsDownItsCooldown) {
    ToolReadoutState state = Holding(ToolId::Magnet);
    state.magnetPulseUnlocked = true;
    state.magnetPulseCooldown = 4.0f;
    state.magnetPulseReady = 101.0f;
    const EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Magnet pulse \u00b7 1.0s");
    EXPECT_EQ(line.Progress, 0.75f);
    EXPECT_EQ(line.Key, "mouse_right");
}

TEST(ToolMotionStates, TheHeldToolOperatesWhileItsTriggerIsHeld) {
    const ToolReadoutState state = Holding(ToolId::Shovel);
    EXPECT_EQ(BuildMotionState(state, ItemId::Shovel, false, true), ToolMotionState(0, true, false, 0, 0, 0, 1, false));
    EXPECT_EQ(BuildMotionState(state, ItemId::Shovel, false, false), ToolMotionState());
    ToolReadoutState full = state;
    full.bagFull = true;
    EXPECT_FALSE(BuildMotionState(full, ItemId::Shovel, false, true).Operating);
}

TEST(ToolMotionStates, AModelNotHeldKeepsItsRecoverySequenceAndThumperIntensity) {
    ToolReadoutState state = Holding(ToolId::Hands);
    state.specialReady = {{ToolId::SeismicThumper, 101.5f}};
    state.visualActions = {{ItemId::SeismicThumper, 4}};
    state.lastThumperDrop = 20.0f;
    const ToolMotionState motion = BuildMotionState(state, ItemId::SeismicThumper, false, true);
    EXPECT_FALSE(motion.Operating);
    EXPECT_EQ(motion.Sequence, 4);
    EXPECT_NEAR(motion.Recovery, 0.5f, 1e-5f);
    EXPECT_GE(motion.Intensity, 1.0f);
    EXPECT_EQ(motion.Intensity, 1.5f);
}

TEST(ToolMotionStates, EachItemByItsOwnRule) {
    ToolReadoutState state = Holding(ToolId::Vacuum);
    state.suctionPressure = 0.6f;
    state.overloadTime = 0.7f;
    state.pressureTriggerHeld = true;
    EXPECT_EQ(BuildMotionState(state, ItemId::Vacuum, false, false),
              ToolMotionState(0, true, false, 0.6f, 0.5f, 0, 0.15f, false));

    state = Holding(ToolId::TinyMagnet);
    EXPECT_EQ(BuildMotionState(state, ItemId::TinyMagnet, false, true).Charge, 1.0f);

    state = Holding(ToolId::DrillVac);
    state.drillHeat = 1.2f;
    state.drillLockedUntil = 101.0f;
    const ToolMotionState drill = BuildMotionState(state, ItemId::DrillVac, false, true);
    EXPECT_FALSE(drill.Operating);
    EXPECT_FLOAT_EQ(drill.Heat, 0.6f);

    state = Holding(ToolId::Hands);
    state.cashFlowActive = true;
    const ToolMotionState bank = BuildMotionState(state, ItemId::Cyclone, true, false);
    EXPECT_TRUE(bank.Operating);
    EXPECT_TRUE(bank.CashFlow);
    EXPECT_FALSE(BuildMotionState(state, ItemId::Cyclone, false, true).Operating);

    state = Holding(ToolId::TeslaFork);
    state.stormAiming = true;
    state.stormTargets = 3;
    const ToolMotionState fork = BuildMotionState(state, ItemId::TeslaFork, false, false);
    EXPECT_TRUE(fork.Operating);
    EXPECT_EQ(fork.Intensity, 0.75f);

    state = Holding(ToolId::Hands);
    state.transmitAge = 0.25f;
    EXPECT_EQ(BuildMotionState(state, ItemId::GravityAnchor, true, false).Intensity, 0.5f);

    state.visualsPaused = true;
    EXPECT_FALSE(BuildMotionState(state, ItemId::GravityAnchor, true, false).Operating);
}

TEST(ToolMotionStates, WithoutARunStateOnlyTheSequenceAndDeploymentShow) {
    ToolReadoutState state = Holding(ToolId::Shovel);
    state.hasRunState = false;
    state.visualActions = {{ItemId::Shovel, 2}};
    EXPECT_EQ(BuildMotionState(state, ItemId::Shovel, true, true), ToolMotionState(2, false, true, 0, 0, 0, 0, false));
}

} // namespace
} // namespace velmora::test
