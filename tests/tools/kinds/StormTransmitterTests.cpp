/*
 * Exercises the Stormfork's chain of strikes, the transmitter's rifts and two standalone line
 * effects. Most tests trigger an effect, advance by frames of chosen length, and compare the state
 * in `tools->Storms()` with the coins reported to the HUD and the points of line renderers found
 * by name. The transmitter fixture clicks during set-up, so its tests start with a transmission
 * already under way. Frame lengths matter throughout, because strikes, afterglow and rifts all run
 * on game time.
 */
#include "tools/SpecialToolScene.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace velmora::test {
namespace {

using engine::Time;

class TeslaStormfork : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(1.0f);
        // Looking down onto the pile's flat top from a gallery 2 m up.
        player->GetTransform().SetPosition(player->GetTransform().Position() + engine::Vector3{0.0f, 2.0f, 0.0f});
        AimAt(middle);
        Hold(ToolId::TeslaFork);
    }
    // Presses for exactly one frame. The release is not followed by a frame here, so checks after
    // a click see the state at the end of the click's own frame.
    void Click() {
        PressPrimary();
        Frame();
        ReleasePrimary();
    }
};

TEST_F(TeslaStormfork, OnAWideFlatPileTheStormStrikesTheAimedPatchAndTheFirstThreeRingProbes) {
    Click();
    ASSERT_EQ(tools->Storms().StormTargetCount(), 4);
    const std::vector<engine::Vector3>& targets = tools->Storms().StormTargets();
    const float expectedAngles[] = {0.0f, 45.0f, 90.0f};
    for (int k = 1; k < 4; ++k) {
        // Target 0 is the aimed patch, so the offsets of the other three give their bearings
        // around it: 0, 45 and 90 degrees.
        const engine::Vector3 offset = targets[static_cast<std::size_t>(k)] - targets[0];
        const float angle = std::atan2(offset.z, offset.x) * engine::Mathf::Rad2Deg;
        // A target may lie a little off its bearing; 12 degrees of leeway is still far less than
        // the 45 between neighbours.
        EXPECT_NEAR(angle, expectedAngles[k - 1], 12.0f) << "target " << k;
        EXPECT_GE(std::hypot(offset.x, offset.z), 1.5f);
    }
    EXPECT_EQ(hud->pickups, std::vector<int>{180}) << "the first strike lands in the frame of the click";
    EXPECT_EQ(tools->Readout(), EquipmentReadout(ItemId::TeslaFork, "Chain lightning", "", -1.0f, false, true));
    EXPECT_FLOAT_EQ(tools->MotionState(ItemId::TeslaFork, false, false).Charge, 1.0f) << "a quarter per target";
    const engine::LineRenderer* lightning = Line("Stormfork chain lightning");
    ASSERT_TRUE(Shown(lightning));
    // Eight points for each strike so far and one to end the line: 9 after the first strike, 33
    // after the fourth.
    EXPECT_EQ(lightning->PositionCount(), 8 * 1 + 1);
    EXPECT_EQ(Lines("Storm target").size(), 4u);
}

TEST_F(TeslaStormfork, StrikesComeAtLeastAStrikeIntervalApartWithoutCatchingUpAndTheLightningLingers) {
    Click();
    ASSERT_EQ(tools->Storms().StormTargetCount(), 4);
    // Frames of 0.2 s: one strike each, never two.
    for (std::size_t strikes = 2; strikes <= 4; ++strikes) {
        // Each frame is longer than the strike interval, so a storm that made up lost time would
        // add more than one pickup here.
        Frame(0.2);
        EXPECT_EQ(hud->pickups.size(), strikes);
    }
    EXPECT_FALSE(tools->Storms().StormFiring());
    const engine::LineRenderer* lightning = Line("Stormfork chain lightning");
    EXPECT_TRUE(Shown(lightning)) << "the afterglow";
    EXPECT_EQ(lightning->PositionCount(), 8 * 4 + 1);
    // Index 32 is the last of the 33 points, so the line has to end on the fourth target. The
    // targets are still listed although the storm has stopped firing.
    EXPECT_LT(engine::Vec3::Distance(lightning->GetPosition(32), tools->Storms().StormTargets()[3]), 1e-5f);
    Frame(0.2);
    EXPECT_FALSE(Shown(lightning)) << "0.18 s after the last strike";
    EXPECT_EQ(tools->Storms().StormTargetCount(), 0);
    EXPECT_EQ(std::accumulate(hud->pickups.begin(), hud->pickups.end(), 0), 720);
    ExpectConserved();
}

TEST_F(TeslaStormfork, ABagFillingMidStormTakesNothingMoreButTheStormRunsItsCourse) {
    // Leaves room for 200 coins: the first strike takes 180, the second the last 20, and the other
    // two report no pickup at all.
    FillBag(run().CarryCapacity() - 200);
    Click();
    Frames(30);
    EXPECT_EQ(hud->pickups, (std::vector<int>{180, 20}));
    EXPECT_FALSE(tools->Storms().StormFiring());
    EXPECT_TRUE(run().IsCarryFull());
}

TEST_F(TeslaStormfork, AClickThatMissesGoldDoesNothingAndSpendsNoCooldown) {
    // Five metres up and only one ahead, a line of sight that passes clear of the pile.
    AimAt(camera->GetTransform().Position() + engine::Vector3{0.0f, 5.0f, -1.0f});
    Click();
    EXPECT_EQ(tools->Storms().StormTargetCount(), 0);
    EXPECT_TRUE(tools->Ready(ToolId::TeslaFork));
    EXPECT_EQ(tools->Readout().Label, "Hold to chain lightning");
}

class GoldTransmitter : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(1.0f);
        Hold(ToolId::GravityAnchor);
        PressPrimary();
        Frame();
        ReleasePrimary();
    }
    // Takes the average of the points as the centre and measures to the first one. This holds for
    // evenly spaced points; a repeated closing point would pull the centre aside.
    static float RingRadius(const engine::LineRenderer& ring) {
        engine::Vector3 center{0.0f};
        for (int i = 0; i < ring.PositionCount(); ++i) {
            center += ring.GetPosition(i) / static_cast<float>(ring.PositionCount());
        }
        return engine::Vec3::Distance(ring.GetPosition(0), center);
    }
};

TEST_F(GoldTransmitter, ATransmissionPullsARowIntoTheBagAndItsRiftClosesFromOnePointTwoMetres) {
    EXPECT_EQ(hud->pickups, std::vector<int>{720});
    ASSERT_TRUE(tools->Storms().TransmitterActive());
    const engine::LineRenderer* source = Line("Gold source rift");
    ASSERT_TRUE(Shown(source));
    // The full 1.2 m shows that the click's frame does not age the rift: the later checks fall at
    // 0.25 s, 1/3 s and about 0.53 s.
    EXPECT_NEAR(RingRadius(*source), 1.2f, 1e-3f);
    Frame(0.25);
    EXPECT_NEAR(RingRadius(*source), 0.66f, 1e-3f);
    Frame(1.0 / 12.0);
    const engine::LineRenderer* pulse = Line("Gold transmission pulse");
    ASSERT_TRUE(Shown(pulse));
    EXPECT_LT(engine::Vec3::Distance(pulse->GetPosition(11), camera->GetTransform().Position()), 1e-3f)
        << "the pulse reaches the tool at 1/3 s";
    Frame(0.2);
    EXPECT_FALSE(tools->Storms().TransmitterActive());
    EXPECT_FALSE(Shown(source));
    ExpectConserved();
}

TEST_F(GoldTransmitter, ACancelDarkensTheRiftAtOnce) {
    ASSERT_TRUE(tools->Storms().TransmitterActive());
    // Changing tools is what cancels the transmission; the frame after it lets the lines be
    // hidden.
    Hold(ToolId::Hands);
    Frame();
    EXPECT_FALSE(tools->Storms().TransmitterActive());
    EXPECT_FALSE(Shown(Line("Gold source rift")));
    EXPECT_FALSE(Shown(Line("Gold receiver rift")));
    EXPECT_FALSE(Shown(Line("Gold transmission pulse")));
}

class EffectLines : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(1.0f);
    }
};

TEST_F(EffectLines, TheShockRingIsAFlatLoopGrowingFromATenthOfAMetre) {
    const engine::Vector3 center{1.0f, 0.08f, -2.0f};
    tools->Effects().ShowGroundShockwave(center, 4.5f);
    Frame();
    const engine::LineRenderer* ring = Line("Thumper ground wave");
    ASSERT_TRUE(Shown(ring));
    ASSERT_EQ(ring->PositionCount(), 48);
    EXPECT_TRUE(ring->Loop());
    // The ring grows from 0.1 m to 4.5 m in 0.5 s, so one frame gives 0.1 + 4.4 / 30, about 0.247
    // m.
    const float expected = 0.1f + 4.4f * (1.0f / 60.0f) / 0.5f;
    // Every twelfth of the 48 points samples the ring at quarter turns.
    for (int j = 0; j < 48; j += 12) {
        const engine::Vector3 point = ring->GetPosition(j);
        EXPECT_FLOAT_EQ(point.y, center.y);
        EXPECT_NEAR(engine::Vec3::Distance(point, center), expected, 1e-4f);
    }
    Frames(30);
    EXPECT_FALSE(Shown(ring)) << "a 4.5 m ring lasts 0.5 s";
}

TEST_F(EffectLines, TheWinchCableSagsFiveAndAHalfCentimetresInTheMiddle) {
    const engine::Vector3 from{0.0f, 1.5f, 0.0f};
    const engine::Vector3 to{4.0f, 1.5f, 3.0f};
    tools->Winch().ShowWinchCable(from, to);
    const engine::LineRenderer* cable = Line("Taut gold winch cable");
    ASSERT_NE(cable, nullptr);
    ASSERT_EQ(cable->PositionCount(), 12);
    EXPECT_EQ(cable->GetPosition(0), from);
    EXPECT_LT(engine::Vec3::Distance(cable->GetPosition(11), to), 1e-5f);
    float deepest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        deepest = std::max(deepest, from.y - cable->GetPosition(i).y);
    }
    // The ends are level, so the drop below `from` is the sag itself. Twelve evenly spaced points
    // put none exactly in the middle, only at 5/11 and 6/11 of the way, so the deepest one misses
    // the full sag by a little.
    EXPECT_NEAR(deepest, 0.055f, 0.001f);
}

} // namespace
} // namespace velmora::test
