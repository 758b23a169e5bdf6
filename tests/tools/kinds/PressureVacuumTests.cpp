/*
 * Exercises the vacuum's pressure cycle. The trigger drives the pressure, which has to stay inside
 * a narrowing target zone; time outside it builds an overload after a short grace, and a full
 * overload bursts the vessel, spills the bag and starts a repair. Spilled coins return later if
 * the player is near and has a clear view. Some tests go through input and whole frames, while
 * others call `StepSuction` with chosen steps to pin down the integration.
 */
#include "tools/SpecialToolScene.h"

#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/render/MeshRenderer.h"

#include <utility>

namespace velmora::test {
namespace {

using engine::Time;

class PressureVacuum : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(1.0f);
        Hold(ToolId::Vacuum);
    }
    /// A second controller beside the first, holding the vacuum too.
    ToolController& Twin() {
        // `Hold` works on `tools`, which has to point at the second controller while it is given
        // its vacuum. The swap then makes `tools` the first one again and returns the second.
        ToolController* first = tools;
        MakePlayer(player->GetTransform().Position(), false);
        Hold(ToolId::Vacuum);
        std::swap(first, tools);
        return *first;
    }
};

TEST_F(PressureVacuum, TheFirstClickStartsAtFortyFivePercentInsideTheZoneAndFiresOnTarget) {
    PressPrimary();
    Frame();
    // The click sets 0.45 and one frame of suction adds 0.72 / 60 = 0.012, which gives 0.462.
    EXPECT_NEAR(tools->Vacuum().SuctionPressure(), 0.45f + 0.72f / 60.0f, 1e-5f);
    EXPECT_TRUE(tools->Vacuum().SuctionTracking());
    EXPECT_TRUE(tools->Vacuum().PressureTriggerHeld());
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionTargetWidth(), 0.18f - 0.05f * (1.0f / 60.0f) / 25.0f);
    // 72 x 1.8 is 129.6, rounded to 130 whole coins.
    EXPECT_EQ(hud->pickups, std::vector<int>{130}) << "72 x 1.8 on target";
    ExpectConserved();
}

TEST_F(PressureVacuum, TheZoneNarrowsFromEighteenToThirteenHundredthsOverTwentyFiveSecondsOfSuction) {
    for (int step = 0; step < 500; ++step) {
        // The trigger is held only while the pressure is below the target, which keeps it in the
        // zone. 500 steps of 0.025 s make 12.5 s, half of the narrowing: 0.18 - 0.025 = 0.155.
        tools->Vacuum().StepSuction(0.025f, tools->Vacuum().SuctionPressure() < tools->Vacuum().SuctionTarget());
    }
    EXPECT_NEAR(tools->Vacuum().SuctionTargetWidth(), 0.155f, 1e-4f) << "halfway";
    // Another 13 s brings the total to 25.5 s, past the 25 s of narrowing, so the check below also
    // shows that the width stops at 0.13.
    for (int step = 0; step < 520; ++step) {
        tools->Vacuum().StepSuction(0.025f, tools->Vacuum().SuctionPressure() < tools->Vacuum().SuctionTarget());
    }
    EXPECT_EQ(tools->Vacuum().SuctionRepairRemaining(), 0.0f) << "tracked all along";
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionTargetWidth(), 0.13f);
}

TEST_F(PressureVacuum, ALongFrameIsIntegratedInStepsOfAtMostFortiethsOfASecond) {
    ToolController& twin = Twin();
    // Both push the pressure out of the zone and miss for 0.15 s, short of the overload's grace.
    for (ToolController* controller : {tools, &twin}) {
        // The vessel starts at zero pressure and outside the zone, so the second condition is what
        // lets the loop begin. It ends on the first step that leaves the zone.
        while (controller->Vacuum().SuctionTracking() || controller->Vacuum().SuctionPressure() == 0.0f) {
            controller->Vacuum().StepSuction(0.025f, true);
        }
        // Five steps add 0.125 s to the 0.025 s of the step that left the zone: 0.15 s of the 0.2
        // s grace is used up.
        for (int step = 0; step < 5; ++step) {
            controller->Vacuum().StepSuction(0.025f, true);
        }
    }
    // The long step crosses the end of the grace, from 0.15 s to 0.25 s of missing, which is where
    // the step size affects the result.
    tools->Vacuum().StepSuction(0.1f, true);
    for (int step = 0; step < 4; ++step) {
        twin.Vacuum().StepSuction(0.025f, true);
    }
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionOverload(), twin.Vacuum().SuctionOverload()) << "four sub-steps of 0.025 s";
    // Charging the whole 0.1 s would give 0.8 x 0.1 / 1.4, about 0.057. Sub-steps that still lie
    // inside the grace add nothing, so the sum stays below that.
    EXPECT_LT(tools->Vacuum().SuctionOverload(), 0.8f * 0.1f / 1.4f) << "not one step past the grace";
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionPressure(), twin.Vacuum().SuctionPressure());
    tools->Vacuum().StepSuction(0.03f, true);
    twin.Vacuum().StepSuction(0.025f, true);
    twin.Vacuum().StepSuction(0.005f, true);
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionOverload(), twin.Vacuum().SuctionOverload()) << "0.025 s and 0.005 s";
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionTarget(), twin.Vacuum().SuctionTarget());
}

TEST_F(PressureVacuum, WithTheTriggerUpTheVesselBurstsAboutTwoSecondsAfterTheFirstMiss) {
    PressPrimary();
    Frame();
    ReleasePrimary();
    double firstMiss = -1.0;
    // The limit of 10 s ends the loop if the vessel never bursts; the time check below then fails
    // instead of the test hanging.
    while (tools->Vacuum().SuctionRepairRemaining() <= 0.0f && Time::time() < 10.0) {
        Frame();
        // The negative start value marks "not seen yet", so only the first frame outside the zone
        // is recorded.
        if (firstMiss < 0.0 && !tools->Vacuum().SuctionTracking()) {
            firstMiss = Time::time();
        }
    }
    ASSERT_GT(firstMiss, 0.0);
    // 1.4 / 0.8 is 1.75 s, which with the 0.2 s of grace makes 1.95 s. Both moments are read at
    // frame ends, hence the tolerance of two frames.
    EXPECT_NEAR(Time::time() - firstMiss, 1.95, 2.0 / 60.0) << "0.2 s of grace, then 1.4 / 0.8 s";
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the coin count open.
    EXPECT_EQ(tools->Readout().Label.rfind("POP! ", 0), 0u);
    EXPECT_EQ(run().SpilledCoins(), run().CollectedCoins()) << "everything the vacuum took lies spilled";
}

TEST_F(PressureVacuum, OffTargetAUseTakesThreeAndARowOfTenStillTakesOne) {
    tools->Vacuum().SetPressureTriggerHeld(true);
    ASSERT_FALSE(tools->Vacuum().SuctionTracking());
    EXPECT_EQ(tools->UseSpecialTool(tools->GetEffectiveTool(ToolId::Vacuum)), 3) << "72 x 0.035 = 2.52";
    Frames(12);
    tools->Vacuum().SetPressureTriggerHeld(true);
    // A copy, so lowering its strength leaves the controller's own tool as it was.
    ToolDefinition weak = tools->GetEffectiveTool(ToolId::Vacuum);
    weak.strength = 10;
    EXPECT_EQ(tools->UseSpecialTool(weak), 1) << "0.35 rounds to 0 and is raised to 1";
    tools->Vacuum().SetPressureTriggerHeld(false);
    Frames(12);
    EXPECT_EQ(tools->UseSpecialTool(tools->GetEffectiveTool(ToolId::Vacuum)), 0) << "the trigger is off";
    ExpectConserved();
}

TEST_F(PressureVacuum, ABurstSpillsTheBagWhereThePlayerStandsAndRepairsForEightSeconds) {
    FillBag(1200);
    tools->Vacuum().BurstSuction();
    ASSERT_EQ(run().Spills().size(), 1u);
    EXPECT_EQ(run().Spills()[0].coins, 1200);
    EXPECT_NEAR(run().Spills()[0].position.y, 0.06f, 1e-3f) << "on the floor below the player";
    EXPECT_EQ(run().CarriedCoins(), 0);
    const EquipmentReadout message = tools->Readout();
    EXPECT_EQ(message.Label, "POP! 1,200 coins spilled");
    EXPECT_TRUE(message.Warning);
    EXPECT_FLOAT_EQ(tools->Vacuum().SuctionRepairRemaining(), 8.0f);
    PressPrimary();
    // 150 frames are 2.5 s, which leaves 8 - 2.5 = 5.5 s of repair. The button stays down
    // throughout, so only the repair can keep the trigger off.
    Frames(150);
    EXPECT_EQ(tools->Readout().Label, "Repairing \u00b7 5.5s");
    EXPECT_FALSE(tools->Vacuum().PressureTriggerHeld()) << "no suction while repairing";
}

TEST_F(PressureVacuum, SpillsComeBackAfterTwoAndAHalfSecondsAtFiftyCoinsAFrame) {
    FillBag(300);
    tools->Vacuum().BurstSuction();
    Frame();
    // A weak reference does not keep the heap alive and turns empty once it is destroyed, which
    // the last check relies on.
    engine::Weak<engine::GameObject> marker;
    for (engine::MeshRenderer* disc : engine::SceneManager::FindObjectsOfType<engine::MeshRenderer>()) {
        if (engine::GameObject* heap = disc->GetGameObject().Parent();
            heap != nullptr && heap->Name() == "Recoverable spilled gold") {
            marker = heap;
        }
    }
    ASSERT_TRUE(marker) << "the marker shows at once";
    EXPECT_EQ(marker->ChildCount(), 18u);
    // The small margin absorbs rounding in the summed frame times. Without it the loop could run
    // one frame more, and that frame would already collect 50 coins.
    while (Time::time() < 2.5 - 1e-6) {
        Frame();
    }
    EXPECT_EQ(run().CarriedCoins(), 0);
    Frame();
    EXPECT_EQ(run().CarriedCoins(), 50);
    Frame();
    EXPECT_EQ(run().CarriedCoins(), 100);
    // Six collecting frames in all: 6 x 50 = 300.
    Frames(4);
    EXPECT_EQ(run().CarriedCoins(), 300);
    EXPECT_TRUE(run().Spills().empty());
    // The list is already empty here, but the marker is brought in line with it only on the next
    // frame.
    Frame();
    EXPECT_FALSE(marker) << "the marker follows the spill list";
}

TEST_F(PressureVacuum, ASpillBeyondReachOrBehindAWallStays) {
    FillBag(40);
    run().SpillCarriedCoins(player->GetTransform().Position() + engine::Vector3{0.0f, 0.06f, -2.5f});
    // 200 frames are about 3.3 s, longer than the 2.5 s delay, so distance alone explains why
    // nothing comes back.
    Frames(200);
    EXPECT_EQ(run().CarriedCoins(), 0) << "2.5 m from the feet is beyond 2.2 m from the eye";
    ASSERT_EQ(run().Spills().size(), 1u);
    player->GetTransform().SetPosition(player->GetTransform().Position() + engine::Vector3{0.0f, 0.0f, -2.0f});
    // The player now stands 0.5 m from the spill, well within reach, and the wall at 0.3 m is
    // between the two.
    MakeBox("Low wall", player->GetTransform().Position() + engine::Vector3{0.0f, 0.8f, -0.3f}, {2.0f, 1.6f, 0.1f});
    Frames(10);
    EXPECT_EQ(run().CarriedCoins(), 0) << "no clear view";
}

TEST_F(PressureVacuum, TheLineWarnsOfUnstablePressureOnceTheOverloadPassesAboutHalfASecond) {
    PressPrimary();
    Frame();
    ReleasePrimary();
    EXPECT_EQ(tools->Readout(),
              EquipmentReadout(ItemId::Vacuum, "", "mouse_left", tools->Vacuum().SuctionPressure(), false, true));
    // The overload is a fraction of 1.4, so multiplying gives the amount built up. A frame adds
    // about 0.013, so the loop ends just above 0.49; the repair condition ends it too if the
    // vessel bursts first.
    while (tools->Vacuum().SuctionOverload() * 1.4f <= 0.49f && tools->Vacuum().SuctionRepairRemaining() <= 0.0f) {
        EXPECT_EQ(tools->Readout().Label, "");
        Frame();
    }
    const EquipmentReadout unstable = tools->Readout();
    EXPECT_EQ(unstable.Label, "Pressure unstable");
    EXPECT_TRUE(unstable.Warning);
    const ToolMotionState motion = tools->MotionState(ItemId::Vacuum, false, false);
    EXPECT_TRUE(motion.Operating);
    EXPECT_FLOAT_EQ(motion.Intensity, 0.15f) << "off target";
    EXPECT_FLOAT_EQ(motion.Heat, tools->Vacuum().SuctionOverload());
}

} // namespace
} // namespace velmora::test
