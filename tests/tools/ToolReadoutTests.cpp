/*
 * Exercises two functions that read a ToolReadoutState: BuildEquipmentReadout makes the line shown
 * for the equipment in use, and BuildMotionState makes the motion values for one item's model.
 * Cases start from Holding, change a few fields and compare the result, so no scene or running
 * clock is involved. Time is the plain field `now`, and a ready time or deadline is an absolute
 * value on the same clock, so 102 means two seconds left at 100. Technique and pocket-bank lines
 * sit in the GoldenLines table, which a single test walks; the other tests look at thresholds,
 * precedence and the motion rules.
 */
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
    // Durations that a case does not set itself, such as the thumper's 3 s interval, have to come
    // from this default table, so changing the tuning can move the expected fractions below.
    state.effectiveTools = ItemCatalog::CreateToolTuning();
    return state;
}

// The vacuum stays in hand and the table stays present, so the generic line can only come from the
// missing run state.
TEST(EquipmentReadoutRules, WithoutARunStateTheLineIsClickToCollect) {
    ToolReadoutState state = Holding(ToolId::Vacuum);
    state.hasRunState = false;
    const EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Click to collect");
    EXPECT_EQ(line.Key, "mouse_left");
}

TEST(EquipmentReadoutRules, AnEquipmentMessageWinsForItsTimeAsAWarning) {
    ToolReadoutState state = Holding(ToolId::Cyclone);
    // These two flags alone would give "Bag empty" with a pack-up hint on a second key. The
    // message has to hide both, which is why the secondary key is checked as absent.
    state.canPackPocketBank = true;
    state.pocketBankDeposits = true;
    state.equipmentMessage = "Needs a static surface below";
    state.equipmentMessageUntil = 102.0f;
    EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Needs a static surface below");
    EXPECT_TRUE(line.Warning);
    EXPECT_FALSE(line.SecondaryKey.has_value());
    // The end time is exclusive: with `now` equal to `equipmentMessageUntil` the message is
    // already gone and the line underneath returns.
    state.now = 102.0f;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Bag empty");
}

// The overload times sit on either side of the limit: 0.48 is still quiet with an empty label, and
// 0.491 warns. The bar shows the suction pressure itself, 0.7, and not the overload time.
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
    // The overload time is still 0.491 here, so this also shows that a running repair wins over
    // the pressure warning. With 2 s left the bar reads 0.75, which fits a repair of 8 s that
    // fills as it goes: 1 - 2/8.
    state.pressureRepair = 2.0f;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Repairing \u00b7 2.0s");
    EXPECT_EQ(line.Progress, 0.75f);
}

// Heat runs on a scale of 0 to 2 for the meter, so 1.5 fills 0.75 of it. The warning begins above
// 1.5, as 1.5 itself must stay calm while 1.6 warns. Only a heat of exactly 0 shows the hint on
// how to use the drill.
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
    // The lock ends at 102, so 2 of the 3 s remain at 100 and the bar has refilled by 1 - 2/3 =
    // 1/3.
    state.drillLockedUntil = 102.0f;
    const EquipmentReadout cooling = BuildEquipmentReadout(state);
    EXPECT_EQ(cooling.Label, "Cooling down");
    EXPECT_TRUE(cooling.Warning);
    EXPECT_NEAR(cooling.Progress, 1.0f / 3.0f, 1e-5f);
}

TEST(EquipmentReadoutRules, TheThumperRechargesOverItsInterval) {
    ToolReadoutState state = Holding(ToolId::SeismicThumper);
    // Two of the three seconds are still to run, so the bar stands at 1 - 2/3 = 1/3.
    state.specialReady = {{ToolId::SeismicThumper, 102.0f}};
    const EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Recharging");
    EXPECT_NEAR(line.Progress, 1.0f / 3.0f, 1e-5f) << "3 s before skills";
    // The ready time of 102 is left in place, so the pending slam must take precedence over the
    // recharge line. Its bar follows the drop height, and a drop of 10 fills a quarter.
    state.thumperPending = true;
    state.slamDropHeight = 10.0f;
    const EquipmentReadout slam = BuildEquipmentReadout(state);
    EXPECT_EQ(slam.Label, "");
    EXPECT_EQ(slam.Progress, 0.25f);
    EXPECT_TRUE(slam.Active);
}

// With both skills learned the shovel shows only the jackhammer's lines, idle and charging alike.
// Taking the jackhammer away in mid-charge brings the power scoop's line back from the same charge
// fields.
TEST(EquipmentReadoutRules, TheJackhammerHidesThePowerScoopLines) {
    ToolReadoutState state = Holding(ToolId::Shovel);
    state.jackhammerUnlocked = true;
    state.powerScoopUnlocked = true;
    EXPECT_EQ(BuildEquipmentReadout(state).Label, "Hold for Jackhammer");
    state.powerCharging = true;
    // One second has passed since the charge began, longer than the 0.65 s it takes, so the bar is
    // held at 1 instead of reading about 1.54.
    state.powerChargeStarted = 99.0f;
    EquipmentReadout line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Charging leap");
    EXPECT_EQ(line.Progress, 1.0f);
    state.jackhammerUnlocked = false;
    line = BuildEquipmentReadout(state);
    EXPECT_EQ(line.Label, "Release for power scoop");
    EXPECT_EQ(line.Key, "mouse_right");
}

// Nothing is learned and no bank is near in these rows, so each tool falls through to its own
// basic line. A row that starts to fail here usually means that a higher-priority line now applies
// to the bare state.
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
        // The tool's number is added to the failure text because the loop has no named trace to
        // tell the rows apart.
        EXPECT_EQ(line.Label, c.label) << static_cast<int>(c.tool);
        EXPECT_EQ(line.Key, c.key) << static_cast<int>(c.tool);
    }
}

/// One technique or pocket-bank line: how the state differs from holding `tool` at 100 s with nothing learned, and
/// the whole line it must read.
struct GoldenLine {
    const char* name;
    ToolId tool;
    // A plain function pointer, so a row's lambda can't capture anything and has to work through
    // the state it is given.
    void (*arrange)(ToolReadoutState&);
    EquipmentReadout expected;
};

// Builds the line a row must match. Rows with nothing to measure pass a progress of -1, which
// differs from 0, an empty bar, as in the row "in the air".
EquipmentReadout Expected(ItemId item, const char* label, const char* key, float progress, bool warning, bool active,
                          const char* secondaryKey = nullptr, const char* secondaryLabel = nullptr) {
    EquipmentReadout line(item, label, key, progress, warning, active);
    // A secondary label is stored only together with a key; without one both fields keep their
    // defaults, and the test then requires the same of the real line.
    if (secondaryKey != nullptr) {
        line.SecondaryKey = secondaryKey;
        line.SecondaryLabel = secondaryLabel;
    }
    return line;
}

// Standing beside the bank with the deposits skill. Depositing then owns the main line and packing
// up moves to the secondary key F; with `canPackPocketBank` alone, packing up is the main line.
void PackableWithDeposits(ToolReadoutState& s) {
    s.canPackPocketBank = true;
    s.pocketBankDeposits = true;
}

// Rows beside the bank expect ItemId::Cyclone even when the hands, shovel or magnet are held,
// because the bank takes over the line from the tool. Every row gets a fresh state, so rows can be
// added or moved without affecting each other.
const GoldenLine GoldenLines[] = {
    // The pocket bank beside the player, with the deposits skill.
    {"an empty bag beside the bank", ToolId::Cyclone, [](ToolReadoutState& s) { PackableWithDeposits(s); },
     Expected(ItemId::Cyclone, "Bag empty", "", -1.0f, false, false, "F", "Hold to pack up")},
    {"coins in the bag", ToolId::Hands,
     [](ToolReadoutState& s) {
         PackableWithDeposits(s);
         s.bagCoins = 40;
     },
     Expected(ItemId::Cyclone, "Hold to deposit \u00b7 half speed", "E", -1.0f, false, false, "F", "Hold to pack up")},
    {"coins in the bag with the express counter", ToolId::Shovel,
     [](ToolReadoutState& s) {
         PackableWithDeposits(s);
         s.bagCoins = 40;
         s.expressCounterUnlocked = true;
     },
     Expected(ItemId::Cyclone, "Hold to deposit \u00b7 75% speed", "E", -1.0f, false, false, "F", "Hold to pack up")},
    {"a deposit unloading the bag", ToolId::Cyclone,
     [](ToolReadoutState& s) {
         PackableWithDeposits(s);
         // The three values describe one moment: 1,000 of 4,000 coins have left the bag, which is
         // a progress of 0.25. The label counts the 3,000 still in the bag, grouped by thousands.
         s.pocketDepositAmount = 4000;
         s.bagCoins = 3000;
         s.pocketDepositProgress = 0.25f;
     },
     Expected(ItemId::Cyclone, "Unloading \u00b7 3,000 coins left", "E", 0.25f, false, true, "F", "Hold to pack up")},
    {"cash flow running", ToolId::Cyclone,
     [](ToolReadoutState& s) {
         PackableWithDeposits(s);
         // The bag is empty in this row too, so the cash flow line must come before "Bag empty".
         s.cashFlowActive = true;
         s.cashFlowSeconds = 7.0f;
     },
     Expected(ItemId::Cyclone, "Cash flow \u00b7 7.0s", "", -1.0f, false, false, "F", "Hold to pack up")},
    {"packing with deposits, past a second", ToolId::Cyclone,
     [](ToolReadoutState& s) {
         PackableWithDeposits(s);
         // In the deposits branch the pack time reaches the bar unclamped, so 1.25 stays 1.25. The
         // branch without deposits holds 1.4 at 1. The secondary hint also disappears, since F is
         // now the main key.
         s.packTime = 1.25f;
     },
     Expected(ItemId::Cyclone, "Packing up", "F", 1.25f, false, true)},
    // The pocket bank beside the player, without the deposits skill.
    {"beside the bank", ToolId::Magnet, [](ToolReadoutState& s) { s.canPackPocketBank = true; },
     Expected(ItemId::Cyclone, "Hold to pack up", "F", -1.0f, false, false)},
    {"packing past a second", ToolId::Magnet,
     [](ToolReadoutState& s) {
         s.canPackPocketBank = true;
         // Packing takes one second of holding, so the time serves directly as the fraction: 0.5
         // reads as half, and 1.4 is cut to 1.
         s.packTime = 1.4f;
     },
     Expected(ItemId::Cyclone, "Packing up", "F", 1.0f, false, true)},
    {"packing halfway", ToolId::Magnet,
     [](ToolReadoutState& s) {
         s.canPackPocketBank = true;
         s.packTime = 0.5f;
     },
     Expected(ItemId::Cyclone, "Packing up", "F", 0.5f, false, true)},
    {"pressing with the bank placed", ToolId::Cyclone,
     [](ToolReadoutState& s) {
         // The message lasts until 101 and so is current at 100. It shows as a warning with no
         // key, in place of the placement hint the held bank would give.
         s.equipmentMessage = "Hold F beside the mini-bank to pack it up";
         s.equipmentMessageUntil = 101.0f;
     },
     Expected(ItemId::Cyclone, "Hold F beside the mini-bank to pack it up", "", -1.0f, true, false)},
    // The pocket bank held.
    {"the bank in hand", ToolId::Cyclone, [](ToolReadoutState&) {},
     Expected(ItemId::Cyclone, "Hold to preview placement", "mouse_left", -1.0f, false, false)},
    {"a valid spot", ToolId::Cyclone,
     [](ToolReadoutState& s) {
         // Both flags are needed for "Release to place". The next row sets `bankPlacing` alone and
         // gets the warning about the surface.
         s.bankPlacing = true;
         s.bankPlacementValid = true;
     },
     Expected(ItemId::Cyclone, "Release to place", "mouse_left", -1.0f, false, true)},
    {"no ground under the preview", ToolId::Cyclone, [](ToolReadoutState& s) { s.bankPlacing = true; },
     Expected(ItemId::Cyclone, "Needs a static surface below", "mouse_left", -1.0f, true, false)},
    {"the bank placed, out of reach", ToolId::Cyclone, [](ToolReadoutState& s) { s.stationDeployed = true; },
     Expected(ItemId::Cyclone, "Working independently \u00b7 7m range", "", -1.0f, false, true)},
    // The magnet pulse (a 6 s cooldown).
    {"the pulse ready", ToolId::Magnet, [](ToolReadoutState& s) { s.magnetPulseUnlocked = true; },
     Expected(ItemId::Magnet, "Magnet pulse", "mouse_right", -1.0f, false, false)},
    {"the pulse cooling", ToolId::Magnet,
     [](ToolReadoutState& s) {
         s.magnetPulseUnlocked = true;
         // The bar fills as the cooldown runs out: 1.5 of 6 s remain, so it reads 1 - 1.5/6 =
         // 0.75.
         s.magnetPulseCooldown = 6.0f;
         s.magnetPulseReady = 101.5f;
     },
     Expected(ItemId::Magnet, "Magnet pulse \u00b7 1.5s", "mouse_right", 0.75f, false, false)},
    // The jackhammer (a 12 s cooldown, a 0.65 s charge).
    {"the jackhammer ready", ToolId::Shovel, [](ToolReadoutState& s) { s.jackhammerUnlocked = true; },
     Expected(ItemId::Shovel, "Hold for Jackhammer", "mouse_right", -1.0f, false, false)},
    {"the leap charging", ToolId::Shovel,
     [](ToolReadoutState& s) {
         s.jackhammerUnlocked = true;
         s.powerCharging = true;
         // The charge has run for 100 - 99.675 = 0.325 s, half of 0.65. This row leaves
         // `powerScoopChargeTime` alone, whereas the scoop rows set it.
         s.powerChargeStarted = 99.675f;
     },
     Expected(ItemId::Shovel, "Charging leap", "mouse_right", 0.5f, false, true)},
    {"in the air", ToolId::Shovel,
     [](ToolReadoutState& s) {
         s.jackhammerUnlocked = true;
         // The cooldown is already counting while the leap is in the air: all 12 of its 12 s
         // remain, so the bar is at 0. The running flag decides that the label names the landing
         // and not the time left.
         s.jackhammerRunning = true;
         s.jackhammerCooldown = 12.0f;
         s.jackhammerReady = 112.0f;
     },
     Expected(ItemId::Shovel, "Landing slam", "mouse_right", 0.0f, false, true)},
    {"the jackhammer cooling", ToolId::Shovel,
     [](ToolReadoutState& s) {
         s.jackhammerUnlocked = true;
         s.jackhammerCooldown = 12.0f;
         // Three of the twelve seconds remain, giving 1 - 3/12 = 0.75.
         s.jackhammerReady = 103.0f;
     },
     Expected(ItemId::Shovel, "Jackhammer \u00b7 3.0s", "mouse_right", 0.75f, false, false)},
    // The power scoop (a 0.65 s charge).
    {"the scoop ready", ToolId::Shovel, [](ToolReadoutState& s) { s.powerScoopUnlocked = true; },
     Expected(ItemId::Shovel, "Hold for power scoop", "mouse_right", -1.0f, false, false)},
    {"the scoop charging", ToolId::Shovel,
     [](ToolReadoutState& s) {
         s.powerScoopUnlocked = true;
         s.powerCharging = true;
         s.powerScoopChargeTime = 0.65f;
         s.powerChargeStarted = 99.675f;
     },
     Expected(ItemId::Shovel, "Charging power scoop", "mouse_right", 0.5f, false, true)},
    {"the scoop charged", ToolId::Shovel,
     [](ToolReadoutState& s) {
         s.powerScoopUnlocked = true;
         s.powerCharging = true;
         s.powerScoopChargeTime = 0.65f;
         // A full second of charging exceeds the 0.65 s needed, so the bar stops at 1 and the
         // label changes from charging to release.
         s.powerChargeStarted = 99.0f;
     },
     Expected(ItemId::Shovel, "Release for power scoop", "mouse_right", 1.0f, false, true)},
    {"the scoop cooling", ToolId::Shovel,
     [](ToolReadoutState& s) {
         s.powerScoopUnlocked = true;
         // The scoop's cooldown is told only by the seconds in its label. No bar is expected,
         // unlike the pulse and the jackhammer, whose rows also give a cooldown length.
         s.powerScoopReady = 102.5f;
     },
     Expected(ItemId::Shovel, "Power scoop \u00b7 2.5s", "mouse_right", -1.0f, false, false)},
    // The two-handed grip.
    {"gold under the aim", ToolId::Hands,
     [](ToolReadoutState& s) {
         s.twoHandedUnlocked = true;
         s.twoHandedTarget = true;
     },
     Expected(ItemId::Hands, "Hold for two-handed grip", "mouse_right", -1.0f, false, false)},
    {"the grip cooling", ToolId::Hands,
     [](ToolReadoutState& s) {
         s.twoHandedUnlocked = true;
         s.twoHandedTarget = true;
         // One of four seconds remains, so the bar reads 1 - 1/4 = 0.75.
         s.twoHandedCooldownDuration = 4.0f;
         s.twoHandedReady = 101.0f;
     },
     Expected(ItemId::Hands, "Two-handed grip \u00b7 1.0s", "mouse_right", 0.75f, false, false)},
    {"the grip held: the timing bar takes over", ToolId::Hands,
     [](ToolReadoutState& s) {
         s.twoHandedUnlocked = true;
         s.twoHandedCharging = true;
         // A grip already under way outlasts a full bag and needs no target. A full bag only keeps
         // a new grip from being offered, as the next row shows.
         s.bagFull = true;
     },
     Expected(ItemId::Hands, "", "mouse_right", -1.0f, false, true)},
    {"gold under the aim but the bag full", ToolId::Hands,
     [](ToolReadoutState& s) {
         s.twoHandedUnlocked = true;
         s.twoHandedTarget = true;
         s.bagFull = true;
     },
     Expected(ItemId::Hands, "Hold to collect", "mouse_left", -1.0f, false, false)},
    {"gold under the aim while a deposit blocks the tools", ToolId::Hands,
     [](ToolReadoutState& s) {
         s.twoHandedUnlocked = true;
         s.twoHandedTarget = true;
         // A blocking deposit has the same effect as a full bag: the grip is not offered, and the
         // hands fall back to their basic line.
         s.blockedByDeposit = true;
     },
     Expected(ItemId::Hands, "Hold to collect", "mouse_left", -1.0f, false, false)},
};

TEST(EquipmentReadoutRules, EveryTechniqueAndPocketBankLineReadsAsWritten) {
    for (const GoldenLine& c : GoldenLines) {
        SCOPED_TRACE(c.name);
        ToolReadoutState state = Holding(c.tool);
        c.arrange(state);
        const EquipmentReadout line = BuildEquipmentReadout(state);
        EXPECT_EQ(line.Item, c.expected.Item);
        EXPECT_EQ(line.Label, c.expected.Label);
        EXPECT_EQ(line.Key, c.expected.Key);
        EXPECT_EQ(line.SecondaryKey, c.expected.SecondaryKey);
        EXPECT_EQ(line.SecondaryLabel, c.expected.SecondaryLabel);
        // Floats near 100 are spaced several millionths apart, so a difference such as 100 -
        // 99.675 is not exact and the fractions need a tolerance.
        EXPECT_NEAR(line.Progress, c.expected.Progress, 1e-4f);
        // Checked against 0 directly, because no line in the table is segmented and Expected has
        // no parameter for it.
        EXPECT_EQ(line.Segments, 0);
        EXPECT_EQ(line.Warning, c.expected.Warning);
        EXPECT_EQ(line.Active, c.expected.Active);
    }
}

// Cash flow counts as work even when `pocketBankWorking` is off. A pause stops the operation and
// its intensity but keeps the cash flow mark, and a bank in hand shows neither, whatever the flags
// say.
TEST(ToolMotionStates, ThePocketBankWorksAndFlowsOnlyWhereItStands) {
    struct Case {
        const char* name;
        bool deployed;
        bool working;
        bool cashFlow;
        bool paused;
        ToolMotionState expected;
    };
    // Recorded uses 3; the bank's own cooldown (1 s) has half a second to run.
    const Case cases[] = {
        {"standing idle", true, false, false, false, ToolMotionState(3, false, true, 0, 0, 0.5f, 0, false)},
        {"taking gold", true, true, false, false, ToolMotionState(3, true, true, 0, 0, 0.5f, 1, false)},
        {"in cash flow", true, false, true, false, ToolMotionState(3, true, true, 0, 0, 0.5f, 1, true)},
        {"in cash flow while paused", true, true, true, true, ToolMotionState(3, false, true, 0, 0, 0.5f, 0, true)},
        {"in hand with the trigger held", false, true, true, false,
         ToolMotionState(3, false, false, 0, 0, 0.5f, 0, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolReadoutState state = Holding(ToolId::Cyclone);
        state.visualActions = {{ItemId::Cyclone, 3}};
        state.specialReady = {{ToolId::Cyclone, 100.5f}};
        state.pocketBankWorking = c.working;
        state.cashFlowActive = c.cashFlow;
        state.visualsPaused = c.paused;
        // The trigger is passed as held in every row, yet "standing idle" must not operate: the
        // bank follows its own work and not the player's trigger.
        EXPECT_EQ(BuildMotionState(state, ItemId::Cyclone, c.deployed, true), c.expected);
    }
}

// With the trigger released and nothing recorded, the result equals a default ToolMotionState. A
// full bag stops the shovel even while the trigger stays held.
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
    // With 1.5 of the thumper's 3 s left, the recovery is 0.5; unlike the readout's bar, it falls
    // towards 0 as the tool gets ready.
    state.specialReady = {{ToolId::SeismicThumper, 101.5f}};
    state.visualActions = {{ItemId::SeismicThumper, 4}};
    // The last drop keeps shaping the model after the tool is put away: a drop of 20 gives an
    // intensity of 1.5. The held trigger belongs to the hands, so the thumper does not operate.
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
    // The vacuum operates through this flag, as the trigger argument below is false. The pressure
    // of 0.6 passes through unchanged, while an overload time of 0.7 becomes 0.5.
    state.pressureTriggerHeld = true;
    EXPECT_EQ(BuildMotionState(state, ItemId::Vacuum, false, false),
              ToolMotionState(0, true, false, 0.6f, 0.5f, 0, 0.15f, false));

    state = Holding(ToolId::TinyMagnet);
    EXPECT_EQ(BuildMotionState(state, ItemId::TinyMagnet, false, true).Charge, 1.0f);

    state = Holding(ToolId::DrillVac);
    state.drillHeat = 1.2f;
    // The lock runs to 101, so the drill stays still despite the held trigger. Its heat is halved
    // as on the readout's meter: 1.2 gives 0.6.
    state.drillLockedUntil = 101.0f;
    const ToolMotionState drill = BuildMotionState(state, ItemId::DrillVac, false, true);
    EXPECT_FALSE(drill.Operating);
    EXPECT_FLOAT_EQ(drill.Heat, 0.6f);

    state = Holding(ToolId::TeslaFork);
    // Aiming the storm is enough to operate the fork without the trigger. Three targets give an
    // intensity of 0.75, a quarter for each.
    state.stormAiming = true;
    state.stormTargets = 3;
    const ToolMotionState fork = BuildMotionState(state, ItemId::TeslaFork, false, false);
    EXPECT_TRUE(fork.Operating);
    EXPECT_EQ(fork.Intensity, 0.75f);

    state = Holding(ToolId::Hands);
    // The anchor works where it is deployed while the hands are held, so neither the held tool nor
    // the trigger matters. An age of 0.25 gives an intensity of 0.5.
    state.transmitAge = 0.25f;
    EXPECT_EQ(BuildMotionState(state, ItemId::GravityAnchor, true, false).Intensity, 0.5f);

    state.visualsPaused = true;
    EXPECT_FALSE(BuildMotionState(state, ItemId::GravityAnchor, true, false).Operating);
}

// The shovel is held with its trigger down, which would make it operate in a run. Without one, the
// recorded use count and the deployed argument are all that get through.
TEST(ToolMotionStates, WithoutARunStateOnlyTheSequenceAndDeploymentShow) {
    ToolReadoutState state = Holding(ToolId::Shovel);
    state.hasRunState = false;
    state.visualActions = {{ItemId::Shovel, 2}};
    EXPECT_EQ(BuildMotionState(state, ItemId::Shovel, true, true), ToolMotionState(2, false, true, 0, 0, 0, 0, false));
}

} // namespace
} // namespace velmora::test
