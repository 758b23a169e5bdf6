/*
 * Checks the numbers that rulesets and learned nodes produce, mostly through tables. Each row
 * names a ruleset, the nodes to learn, one getter and the value expected from it; ValueTest::Check
 * starts a new run for the row, learns the nodes and compares. The VALUE macro supplies both the
 * getter's text for failure messages and a function that calls it. The remaining tests cover
 * behavior that a single reading cannot show: the cash flow timer of the pocket bank and the
 * enlarged bag of the persistent master grip.
 */
#include "RunTestSupport.h"

#include "run/ToolSkills.h"

#include "engine/math/Mathf.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using Reader = std::function<float(const GameProgressManager&)>;

// The order of the fields matters: VALUE expands to two initializers, which fill name and value in
// turn.
struct ValueCase {
    const char* ruleset;
    // An empty list reads the value a fresh run starts with.
    std::vector<std::int32_t> learned; // with every skill on their way
    const char* name;
    Reader value;
    float expected;
};

// Pastes the expression after "p.", so it has to begin with a member of the manager and may chain,
// as in Tools().ChainJumps(). Commas are fine inside the call's parentheses, but one outside them
// would split the macro argument. The cast turns flags into 1 and 0, which is why some rows expect
// 1.0f for an unlocked feature.
#define VALUE(expression) #expression, [](const GameProgressManager& p) { return static_cast<float>(p.expression); }

class ValueTest : public RunTest {
protected:
    // Starts over for every row, since learned nodes would otherwise add up from row to row.
    void Check(const ValueCase& c) {
        // The rows share one EXPECT line, so the trace is what tells which of them failed. The
        // first target is named only if there is one, because front() on an empty vector is
        // undefined.
        SCOPED_TRACE(std::string(c.ruleset) + " " + c.name + " after " + std::to_string(c.learned.size()) +
                     " target(s)" + (c.learned.empty() ? "" : ", first " + std::to_string(c.learned.front())));
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        // Targets are learned one at a time in list order, each with the skills leading to it.
        for (std::int32_t skill : c.learned) {
            LearnWithPrerequisites({skill});
        }
        // Compares with a tolerance of a few units in the last place, so results such as 0.15 need
        // not match bit for bit.
        EXPECT_FLOAT_EQ(c.value(run()), c.expected);
    }
};

// Getters appear under several rulesets where the base values differ, such as the pocket bank rate
// of 8 in vault-1.2 and 30 in the older two. The master grip limit of 37 is one and a half times
// the bag of 25, rounded down from 37.5.
TEST_F(ValueTest, AFreshRunStartsFromTheBaseValuesOfItsRuleset) {
    const ValueCase cases[] = {
        {"vault-1.2", {}, VALUE(PocketBankBaseCollectionRate()), 8.0f},
        {"vault-1.1", {}, VALUE(PocketBankBaseCollectionRate()), 30.0f},
        {"vault-1.0", {}, VALUE(PocketBankBaseCollectionRate()), 30.0f},
        {"vault-1.2", {}, VALUE(PocketBankRange()), 6.0f},
        {"vault-1.1", {}, VALUE(PocketBankRange()), 12.0f},
        {"vault-1.2", {}, VALUE(Tools().PowerScoopCooldown()), 4.0f},
        {"vault-1.1", {}, VALUE(Tools().PowerScoopCooldown()), 6.0f},
        {"vault-1.2", {}, VALUE(Tools().PowerScoopCoins()), 5.0f},
        {"vault-1.0", {}, VALUE(Tools().PowerScoopCoins()), 3.0f},
        {"vault-1.2", {}, VALUE(Tools().JackhammerCooldown()), 12.0f},
        {"vault-1.0", {}, VALUE(Tools().JackhammerCooldown()), 14.0f},
        {"vault-1.2", {}, VALUE(Tools().JackhammerPower()), 20.0f},
        {"vault-1.2", {}, VALUE(Tools().JackhammerLayerDepth()), 0.8f},
        {"vault-1.2", {}, VALUE(CarryCapacity()), 25.0f},
        {"vault-1.2", {}, VALUE(Tools().MasterGripCarryLimit()), 37.0f},
        {"vault-1.2", {}, VALUE(BagPumpBatch()), 1.0f},
        {"vault-1.2", {}, VALUE(BagPumpInterval()), 20.0f},
        {"vault-1.2", {}, VALUE(ShoeInterval()), 0.75f},
        {"vault-1.2", {}, VALUE(ShoeBatch()), 1.0f},
        {"vault-1.2", {}, VALUE(DepositStationTier()), 1.0f},
        {"vault-1.2", {}, VALUE(DepositIntakeRadius()), 4.0f},
        {"vault-1.2", {}, VALUE(DepositSpeedMultiplier()), 1.0f},
        {"vault-1.2", {}, VALUE(Tools().GhostHandCount()), 0.0f},
        {"vault-1.2", {}, VALUE(CoinChuteRank()), 0.0f},
        {"vault-1.2", {}, VALUE(Tools().TwoHandedBagFraction()), 0.0f},
        {"vault-1.2", {}, VALUE(Tools().TwoHandedSweetStart()), 0.68f},
        {"vault-1.2", {}, VALUE(Tools().TwoHandedSweetEnd()), 0.82f},
        {"vault-1.2", {}, VALUE(Tools().TwoHandedCooldown()), 4.5f},
        {"vault-1.2", {}, VALUE(Tools().TwoHandedFumbleCooldown()), 1.5f},
        {"vault-1.2", {}, VALUE(Tools().LightningChance()), 0.32f},
        {"vault-1.2", {}, VALUE(Tools().ChainContinueChance()), 0.25f},
        {"vault-1.2", {}, VALUE(Tools().ChainJumps()), 5.0f},
        {"vault-1.2", {}, VALUE(Tools().ChainForks()), 1.0f},
        {"vault-1.2", {}, VALUE(Tools().ChainGuarantee()), 6.0f},
        {"vault-1.2", {}, VALUE(Tools().MagnetPulseBatches()), 4.0f},
        {"vault-1.2", {}, VALUE(Tools().MagnetPulseRadius()), 2.0f},
        {"vault-1.2", {}, VALUE(Tools().MagnetPulseCooldown()), 6.0f},
        {"vault-1.2", {}, VALUE(Tools().ShovelScoopRadiusCap()), 1.5f},
        {"vault-1.2", {}, VALUE(ChuteFlushInterval()), 15.0f},
        {"vault-1.2", {}, VALUE(ChuteFlushBatch()), 0.0f},
        {"vault-1.0", {}, VALUE(ChuteFlushBatch()), 20.0f},
        {"vault-1.2", {}, VALUE(Tools().HeavyStrikeBaseChance(ToolId::Shovel)), 0.4f},
        {"vault-1.0", {}, VALUE(Tools().HeavyStrikeBaseChance(ToolId::Shovel)), 0.22f},
        {"vault-1.2", {}, VALUE(Tools().HeavyStrikeBaseChance(ToolId::Magnet)), 0.22f},
        {"vault-1.2", {}, VALUE(GetInfrastructureLevel(InfrastructureUpgradeId::CargoElevator)), 5.0f},
        {"vault-1.2", {}, VALUE(GetInfrastructureLevel(InfrastructureUpgradeId::ConveyorBelts)), 0.0f},
    };
    for (const ValueCase& c : cases) {
        Check(c);
    }
}

// Values include the effect of all skills on the way to the target, not just its own step. Node
// 1414 takes 3 seconds off the jackhammer cooldown in both rulesets, 14 to 11 in vault-1.0 and 12
// to 9 in vault-1.2. A node can also differ in kind: 1225 unlocks cash flow in vault-1.2 but the
// working deposit in vault-1.1. The deposit station's infrastructure level runs one below its
// tier, so 1206 gives tier 3 and level 2.
TEST_F(ValueTest, NodesChangeTheirValuesAtTheChosenBranchPoints) {
    const ValueCase cases[] = {
        {"vault-1.0", {1414}, VALUE(Tools().JackhammerCooldown()), 11.0f},
        {"vault-1.0", {30412}, VALUE(Tools().JackhammerCooldown()), 9.0f},
        {"vault-1.2", {1414}, VALUE(Tools().JackhammerCooldown()), 9.0f},
        {"vault-1.2", {30412}, VALUE(Tools().JackhammerCooldown()), 7.0f},
        {"vault-1.2", {1414}, VALUE(Tools().JackhammerPower()), 40.0f},
        {"vault-1.2", {30411}, VALUE(Tools().JackhammerPower()), 80.0f},
        {"vault-1.1", {30412}, VALUE(Tools().JackhammerPower()), 120.0f},
        {"vault-1.1", {30411}, VALUE(Tools().JackhammerLayerDepth()), 2.25f},
        {"vault-1.2", {1203}, VALUE(DepositStationTier()), 2.0f},
        {"vault-1.2", {1206}, VALUE(DepositStationTier()), 3.0f},
        {"vault-1.2", {1206}, VALUE(GetInfrastructureLevel(InfrastructureUpgradeId::DepositStation)), 2.0f},
        {"vault-1.2", {1012}, VALUE(Tools().GhostHandCount()), 1.0f},
        {"vault-1.2", {1014}, VALUE(Tools().GhostHandCount()), 3.0f},
        {"vault-1.1", {1016}, VALUE(Tools().GhostHandCount()), 5.0f},
        {"vault-1.2", {1018}, VALUE(Tools().GhostHandCount()), 5.0f},
        {"vault-1.2", {1224}, VALUE(PocketBankRange()), 9.0f},
        {"vault-1.2", {30222}, VALUE(PocketBankRange()), 12.0f},
        {"vault-1.1", {1224}, VALUE(PocketBankRange()), 16.0f},
        {"vault-1.2", {1225}, VALUE(CashFlowUnlocked()), 1.0f},
        {"vault-1.1", {1225}, VALUE(CashFlowUnlocked()), 0.0f},
        {"vault-1.1", {1225}, VALUE(WorkingDepositUnlocked()), 1.0f},
        {"vault-1.2", {1226}, VALUE(PocketDepositSpeedFraction()), 0.75f},
        {"vault-1.1", {1226}, VALUE(PocketDepositSpeedFraction()), 0.5f},
        {"vault-1.1", {1226}, VALUE(GhostDelivery()), 1.0f},
        {"vault-1.2", {1524}, VALUE(Tools().MagnetPulseBatches()), 10.0f},
        {"vault-1.2", {30522}, VALUE(Tools().MagnetPulseBatches()), 14.0f},
        {"vault-1.2", {30523}, VALUE(Tools().MagnetPulseBatches()), 20.0f},
        {"vault-1.2", {1524}, VALUE(Tools().MagnetPulseRadius()), 2.5f},
        {"vault-1.2", {30521}, VALUE(Tools().MagnetPulseRadius()), 3.125f},
        {"vault-1.2", {1527}, VALUE(Tools().MagnetPulseCooldown()), 4.0f},
        {"vault-1.2", {30523}, VALUE(Tools().MagnetPulseCooldown()), 3.0f},
        {"vault-1.2", {1504}, VALUE(Tools().ChainContinueChance()), 0.45f},
        {"vault-1.2", {1504}, VALUE(Tools().ChainJumps()), 7.0f},
        {"vault-1.2", {1506}, VALUE(Tools().ChainForks()), 3.0f},
        {"vault-1.2", {1508}, VALUE(Tools().ChainContinueChance()), 0.65f},
        {"vault-1.2", {1508}, VALUE(Tools().ChainJumps()), 12.0f},
        {"vault-1.2", {1508}, VALUE(Tools().ChainGuarantee()), 3.0f},
        {"vault-1.2", {20502}, VALUE(Tools().ChainContinueChance()), 0.8f},
        {"vault-1.2", {20502}, VALUE(Tools().ChainForks()), 8.0f},
        {"vault-1.2", {1600}, VALUE(CoinChuteRank()), 1.0f},
        {"vault-1.2", {1602}, VALUE(CoinChuteRank()), 3.0f},
        {"vault-1.2", {1621}, VALUE(CoinChuteRank()), 6.0f},
        {"vault-1.2", {1602}, VALUE(GetInfrastructureLevel(InfrastructureUpgradeId::CoinChutes)), 3.0f},
        {"vault-1.0", {1603}, VALUE(CoinChuteRank()), 4.0f},
        {"vault-1.0", {1611}, VALUE(CoinChuteRank()), 1.0f},
        {"vault-1.0", {1611}, VALUE(ChuteFlushUnlocked()), 1.0f},
        {"vault-1.2", {30023}, VALUE(Tools().PersistentMasterGrip()), 1.0f},
        {"vault-1.2", {30023}, VALUE(Tools().MasterGripMaximumLevel()), 3.0f},
        {"vault-1.2", {30022}, VALUE(Tools().MasterGripMaximumLevel()), 6.0f},
        {"vault-1.0", {30023}, VALUE(Tools().PersistentMasterGrip()), 0.0f},
        {"vault-1.2", {1308}, VALUE(MagneticShoesUnlocked()), 1.0f},
        {"vault-1.2", {1328}, VALUE(OverflowPumpUnlocked()), 1.0f},
        {"vault-1.2", {1217}, VALUE(AutoDepositEnabled()), 1.0f},
        {"vault-1.2", {1408}, VALUE(Tools().WorldBreakerUnlocked()), 1.0f},
        {"vault-1.2", {1002}, VALUE(Tools().FlowSpeedBonus(ToolId::Hands, 5)), 0.15f},
        {"vault-1.1", {1002}, VALUE(Tools().FlowSpeedBonus(ToolId::Shovel, 10)), 0.15f},
        {"vault-1.0", {1002}, VALUE(Tools().FlowSpeedBonus(ToolId::Shovel, 30)), 0.2f},
        {"vault-1.2", {1002}, VALUE(Tools().FlowSpeedBonus(ToolId::Cyclone, 10)), 0.0f},
        {"vault-1.2", {}, VALUE(Tools().FlowSpeedBonus(ToolId::Hands, 10)), 0.0f},
    };
    for (const ValueCase& c : cases) {
        Check(c);
    }
}

// Cash flow needs a placed pocket bank and a deposit of at least a quarter of the opening bag,
// here 7 of 25. It then multiplies the rate by 1.5 until 8 seconds have passed or the bank is
// packed.
TEST_F(ValueTest, CashFlowRaisesThePocketBankRateForEightSeconds) {
    StartRun(CatalogVaultLevel());
    LearnWithPrerequisites({1225});
    // Ownership is established first, so the refusal to equip the Cyclone further down comes from
    // the placed bank and not from a missing item.
    ASSERT_TRUE(run().OwnsItem(ItemId::Cyclone));
    // Read after learning, so the comparisons hold whatever the nodes on the way add to the base.
    const std::int32_t base = run().PocketBankBaseCollectionRate();
    // Far more than the required 7 coins, but no bank is placed yet, so nothing starts.
    run().CompletePocketBankDeposit(100, 25);
    EXPECT_FALSE(run().CashFlowActive());
    ASSERT_TRUE(run().PlacePocketBank({0.0f, 0.0f, 0.0f}));
    // A second bank is refused while the first one stands.
    EXPECT_FALSE(run().PlacePocketBank({1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(run().TryEquipTool(ToolId::Cyclone));
    // One coin below the requirement, to pin the boundary together with the next deposit of 7.
    run().CompletePocketBankDeposit(6, 25);
    EXPECT_FALSE(run().CashFlowActive());
    run().CompletePocketBankDeposit(7, 25);
    EXPECT_TRUE(run().CashFlowActive());
    EXPECT_FLOAT_EQ(run().CashFlowSeconds(), 8.0f);
    // The raised rate is rounded to a whole number; a base of 8 would read 12.
    EXPECT_EQ(run().PocketBankRate(), engine::Mathf::RoundToInt(static_cast<float>(base) * 1.5f));
    now += 8.0f;
    EXPECT_FALSE(run().CashFlowActive());
    EXPECT_EQ(run().PocketBankRate(), base);
    run().CompletePocketBankDeposit(7, 25);
    // Packing leaves no cash flow running and makes the Cyclone available to equip again.
    run().PackPocketBank();
    EXPECT_FALSE(run().CashFlowActive());
    EXPECT_TRUE(run().TryEquipTool(ToolId::Cyclone));
}

// The deposit of 7 would be large enough and the bank is placed; the one coin still carried is
// what prevents the start.
TEST_F(ValueTest, ABagStillHoldingCoinsStartsNoCashFlow) {
    StartRun(CatalogVaultLevel());
    LearnWithPrerequisites({1225});
    run().PlacePocketBank({0.0f, 0.0f, 0.0f});
    Carry(1);
    run().CompletePocketBankDeposit(7, 25);
    EXPECT_FALSE(run().CashFlowActive());
}

// The fixture bag holds 25 coins, so with 20 carried an ordinary grip can reserve 5 of the 50
// asked for. Persistent master grip raises the limit to 37 and the same request gets 17.
TEST_F(ValueTest, PersistentMasterGripLetsTheBagHoldHalfAgainButOnlyFromOrdinaryRoom) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1021});
    Carry(20);
    EXPECT_EQ(run().ReserveTwoHandedCarrySpace(50), 5);
    // Hands the 5 reserved places back, so the next reservation again starts from 20 carried coins
    // with nothing held.
    run().CancelCarryReservation(5);
    LearnWithPrerequisites({30023});
    EXPECT_EQ(run().ReserveTwoHandedCarrySpace(50), 17);
    // The coins enter the bag at the commit, not at the reservation: 20 + 17 = 37.
    EXPECT_EQ(run().CommitCarryReservation(17, 17), 17);
    EXPECT_EQ(run().CarriedCoins(), 37);
    EXPECT_TRUE(run().IsBagFull());
    // At 37 coins the enlarged limit is used up as well, so the result is 0; a negative request
    // also gives 0 and not a negative reservation.
    EXPECT_EQ(run().ReserveTwoHandedCarrySpace(50), 0);
    EXPECT_EQ(run().ReserveTwoHandedCarrySpace(-1), 0);
}

#undef VALUE

} // namespace
} // namespace velmora::test
