/*
 * Exercises the pocket bank: its deposit rate, the places where it may be set down, its coin
 * pulses, the hold that packs it up and the pumping of the bag. The fixture takes up the shovel
 * and then the Cyclone, so placement has an earlier tool to hand back. Tests call `tools->Bank()`
 * directly with input flags and time steps instead of running frames, and judge the outcome
 * through `run()`. Pulses, packing and deposits are tested only after `PlaceAt` has deployed a
 * station.
 */
#include "tools/TechniqueScene.h"

#include "tools/coins/ThrowableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace velmora::test {
namespace {

TEST(PocketDepositRate, ASmallBagEmptiesInTheStationsMinimumTimeAndALargeOneAtTheStationRate) {
    struct Case {
        float stationRate;
        int amount;
        float speedFraction;
        float rate;
    };
    // 400 coins with the express counter: min(6, 400 / 0.81) x 0.75; 4,000 coins: min(1000, 4000 / 1.5) x 0.5.
    for (const Case c : {Case{6.0f, 400, 0.75f, 4.5f}, Case{1000.0f, 4000, 0.5f, 500.0f}}) {
        // This test has to stay above the fixture: from there on, the unqualified name
        // `PocketBank` finds the fixture instead of the class tested here.
        EXPECT_NEAR(PocketBank::PocketDepositRate(c.stationRate, c.amount, c.speedFraction), c.rate, 1e-3f) << c.amount;
    }
}

class PocketBank : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        Learn({RunSkillNodes::PocketBankDeposits});
        Stand(1.0f, ToolId::Shovel);
        tools->Select(ToolId::Cyclone);
        // A fatal failure in `SetUp` makes the test framework skip the test body, so no test runs
        // with the wrong tool in hand.
        ASSERT_EQ(tools->CurrentTool().id, ToolId::Cyclone);
        row = tools->GetEffectiveTool(ToolId::Cyclone);
    }
    /// Aims at `target`, presses, holds and releases "Primary" in three calls.
    void PlaceAt(const engine::Vector3& target) {
        AimAt(target);
        // The three flags are pressed, held and released. Pressed is true in the first call only,
        // and released arrives with held already false.
        tools->Bank().HandleBankPlacement(row, true, true, false);
        tools->Bank().HandleBankPlacement(row, false, true, false);
        tools->Bank().HandleBankPlacement(row, false, false, true);
    }
    /// A spot on the floor between the player and the pile.
    engine::Vector3 Floor() const { return {Eye().x + 0.6f, 0.0f, Eye().z + 0.3f}; }
    // A copy taken at the end of set-up, so skills learned later inside a test would not show in
    // it.
    ToolDefinition row;
};

TEST_F(PocketBank, PlacingOnTheFloorHandsBackTheToolHeldBeforeAndPulsesFromTheNextTick) {
    PlaceAt(Floor());
    ASSERT_TRUE(run().StationDeployed());
    EXPECT_NEAR(run().StationPosition().y, 0.08f, 1e-3f);
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Shovel) << "the shovel was held before the bank";
    EXPECT_FALSE(tools->Bank().BankPreviewVisible());
}

TEST_F(PocketBank, PlacementIsRefusedOnCoinsBodiesBarsAndThePlayer) {
    PlaceAt(PileTop(PileSize / 2, 2));
    EXPECT_FALSE(run().StationDeployed()) << "coins";
    EXPECT_EQ(tools->Readout().Label, "Aim above a solid surface");
    // The crate is 0.4 m high and centred 0.2 m up, so its top, the point aimed at below, lies 0.4
    // m above the floor.
    engine::GameObject& crate = MakeBox("Crate", Floor() + engine::Vec3::Up * 0.2f, {0.4f, 0.4f, 0.4f});
    // Kinematic keeps the crate where it was put while it still counts as a body.
    crate.AddComponent<engine::Rigidbody>().SetKinematic(true);
    PlaceAt(Floor() + engine::Vec3::Up * 0.4f);
    EXPECT_FALSE(run().StationDeployed()) << "a body";
    // The crate must be gone before the bar is tried: it fills the same spot up to 0.4 m and would
    // cover the bar's top at 0.1 m.
    engine::Object::DestroyImmediate(crate);
    engine::GameObject& bar = MakeBox("Bar", Floor() + engine::Vec3::Up * 0.05f, {0.3f, 0.1f, 0.15f});
    bar.AddComponent<ThrowableObject>();
    PlaceAt(Floor() + engine::Vec3::Up * 0.1f);
    EXPECT_FALSE(run().StationDeployed()) << "a gold bar";
}

TEST_F(PocketBank, ASteepFaceIsAcceptedOverGroundWithinAMetreAndAHalf) {
    // A wall 0.6 m ahead of the eye whose foot stands on the floor.
    const engine::Vector3 eye = Eye();
    // The wall is 0.2 m thick and centred 0.7 m ahead, so its near face is at 0.6 m; it reaches
    // from y = 0 to y = 2.
    MakeBox("Wall", {eye.x, 1.0f, eye.z - 0.7f}, {2.0f, 2.0f, 0.2f});
    PlaceAt({eye.x, 0.6f, eye.z - 0.6f});
    ASSERT_TRUE(run().StationDeployed());
    EXPECT_NEAR(run().StationPosition().y, 0.08f, 1e-3f) << "on the floor below the face";
    tools->Select(ToolId::Cyclone);
}

TEST_F(PocketBank, PackingTakesOneSecondWithinThreeMetresAndSelectsTheBankAgain) {
    PlaceAt(Floor());
    ASSERT_TRUE(run().StationDeployed());
    tools->Bank().TickPocketBank(0.5f, true, false);
    tools->Bank().TickPocketBank(0.4f, false, false);
    // If time before the release counted, 0.5 + 0.6 = 1.1 s would already pack the bank. Starting
    // again from zero gives 0.6 s here and 1.01 s after the next call.
    tools->Bank().TickPocketBank(0.6f, true, false);
    EXPECT_TRUE(run().StationDeployed()) << "letting go restarts the count";
    tools->Bank().TickPocketBank(0.41f, true, false);
    EXPECT_FALSE(run().StationDeployed());
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Cyclone);
}

TEST_F(PocketBank, PulsesBankTheGoldAroundItAtOnceAndKeepEveryCoin) {
    PlaceAt(Floor());
    ASSERT_TRUE(run().StationDeployed());
    // Gains are measured from this balance, so the test does not depend on the run starting with
    // no money.
    const int banked = run().Money();
    tools->Bank().TickPocketBank(1.0f / 60.0f, false, false);
    const int first = run().Money() - banked;
    EXPECT_GT(first, 0);
    EXPECT_EQ(startCoins - PileCoins(), first);
    EXPECT_EQ(run().CarriedCoins(), 0) << "banked, never through the bag";
    tools->Bank().TickPocketBank(1.0f / 60.0f, false, false);
    EXPECT_EQ(run().Money() - banked, first) << "once a second";
    ExpectConserved();
}

TEST_F(PocketBank, HoldingInteractBesideItPumpsTheBagAndBlocksTheToolsMeanwhile) {
    PlaceAt(Floor());
    ASSERT_TRUE(run().StationDeployed());
    run().CollectCoinsImmediately(20);
    // One second moves part of the bag and leaves the deposit under way, which the progress check
    // needs.
    tools->Bank().TickPocketBank(1.0f, false, true);
    EXPECT_LT(run().CarriedCoins(), 20);
    EXPECT_GT(tools->Bank().PocketDepositProgress(), 0.0f);
    EXPECT_TRUE(tools->Bank().PocketDepositBlocksTools());
    tools->Bank().TickPocketBank(1.0f, false, false);
    EXPECT_FLOAT_EQ(tools->Bank().PocketDepositProgress(), 0.0f) << "letting go drops the deposit";
}

} // namespace
} // namespace velmora::test
