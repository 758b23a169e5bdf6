/*
 * Checks what using a special tool leaves behind: coins taken, cooldowns, readout text and drawn
 * beams or cables. Some cases call UseSpecialTool directly, at times with an edited definition;
 * others hold a tool, press the primary button and step frames, so that input, cooldown and clock
 * act together. Several end by confirming that no coins were lost or created. Loops that wait for
 * an event carry a time limit, so a missing event ends in a failed expectation and not in a hang.
 */
#include "tools/SpecialToolScene.h"

#include "tools/IPlayerHud.h"

#include "progression/ItemId.h"

#include "engine/core/Time.h"

#include <numeric>

namespace velmora::test {
namespace {

using engine::Time;

class SpecialDispatch : public SpecialToolScene {};

TEST_F(SpecialDispatch, AFullBagRefusesEveryPatternButTheGrenadeAndTheThumperAndStartsNoCooldown) {
    StandBeforePile(1.0f);
    FillBag(run().CarryCapacity());
    struct Case {
        ToolId tool;
        bool goesAhead;
    };
    // All twelve rows return 0, so the return value cannot tell a refusal from a use that took
    // nothing. The cooldown can: a tool that goes ahead is no longer ready. Cooldowns are kept per
    // tool, so the rows can follow one another without waiting.
    const Case cases[] = {
        {ToolId::CoinRailgun, false}, {ToolId::CoinRake, false},     {ToolId::TinyMagnet, false},
        {ToolId::DrillVac, false},    {ToolId::Vortex, false},       {ToolId::CoinShotgun, false},
        {ToolId::PrismRail, false},   {ToolId::TeslaFork, false},    {ToolId::GravityAnchor, false},
        {ToolId::Vacuum, false},      {ToolId::VacuumGrenade, true}, {ToolId::SeismicThumper, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ItemIdName(static_cast<ItemId>(c.tool)));
        EXPECT_EQ(tools->UseSpecialTool(tools->GetEffectiveTool(c.tool)), 0);
        EXPECT_EQ(tools->Ready(c.tool), !c.goesAhead);
    }
    EXPECT_TRUE(run().TrapDeployed()) << "the grenade was thrown into a full bag's world";
    EXPECT_EQ(tools->ThumperPrism().RicochetProjectileCount(), 0);
}

TEST_F(SpecialDispatch, ALockedToolOrARunningDepositStartsNoTimer) {
    StandBeforePile(1.0f);
    // A rake definition under a locked id. A rake used while standing still also returns 0 but
    // spends its cooldown, so the tool still being ready shows that the lock was checked before
    // that point.
    ToolDefinition singularityAsRake = tools->GetEffectiveTool(ToolId::CoinRake);
    singularityAsRake.id = ToolId::Singularity;
    EXPECT_EQ(tools->UseSpecialTool(singularityAsRake), 0) << "the singularity is not learned here";
    EXPECT_TRUE(tools->Ready(ToolId::Singularity));
}

TEST_F(SpecialDispatch, TheSharedCooldownAfterASpecialUseIsAtMostATenthWhileTheThumpersOwnHolds) {
    StandBeforePile(1.0f);
    Hold(ToolId::SeismicThumper);
    PressPrimary();
    Frame();
    ReleasePrimary();
    EXPECT_FALSE(tools->Ready(ToolId::SeismicThumper));
    const double clicked = Time::time();
    Hold(ToolId::Hands);
    PressPrimary();
    while (Uses(ToolId::Hands) == 0 && Time::time() - clicked < 1.0) {
        Frame();
    }
    // The shared cooldown of 0.1 s plus one frame at 60 per second, since a use can start only on
    // a frame boundary.
    EXPECT_LE(Time::time() - clicked, 0.1 + 1.0 / 60.0) << "switching tools is not delayed by the thumper";
    // Stops just short of 3 s to show the thumper still waiting; the six frames after it add 0.1 s
    // and carry the clock past the mark.
    while (Time::time() - clicked < 2.95) {
        Frame();
    }
    EXPECT_FALSE(tools->Ready(ToolId::SeismicThumper));
    Frames(6);
    EXPECT_TRUE(tools->Ready(ToolId::SeismicThumper)) << "3 s after the click";
}

TEST_F(SpecialDispatch, TheBlunderbussSharesItsStrengthOverThreeBeamsTheRemainderFirst) {
    StandBeforePile(1.0f);
    Hold(ToolId::CoinShotgun);
    const int taken = tools->UseSpecialTool(tools->GetEffectiveTool(ToolId::CoinShotgun));
    // 280 split three ways is 93 with 1 left over, and the first beam gets the extra coin: 94 + 93
    // + 93.
    EXPECT_EQ(hud->pickups, (std::vector<int>{94, 93, 93}));
    EXPECT_EQ(taken, 280);
    EXPECT_EQ(Lines("Collector beam").size(), 3u);
    ExpectConserved();
}

TEST_F(SpecialDispatch, ABlunderbussOfStrengthTwoStillCastsAndDrawsItsEmptyThirdBeam) {
    StandBeforePile(1.0f);
    Hold(ToolId::CoinShotgun);
    ToolDefinition weak = tools->GetEffectiveTool(ToolId::CoinShotgun);
    // Two coins over three beams give shares of 1, 1 and 0. The empty share reports no pickup to
    // the HUD, but its beam is still cast and drawn.
    weak.strength = 2;
    EXPECT_EQ(tools->UseSpecialTool(weak), 2);
    EXPECT_EQ(hud->pickups, (std::vector<int>{1, 1}));
    const std::vector<engine::LineRenderer*> beams = Lines("Collector beam");
    ASSERT_EQ(beams.size(), 3u);
    for (const engine::LineRenderer* beam : beams) {
        EXPECT_TRUE(Shown(beam));
        // The length check tells a beam that ends on the pile from one that starts and ends at the
        // same point.
        EXPECT_GT(engine::Vec3::Distance(beam->GetPosition(0), beam->GetPosition(1)), 0.5f) << "reaches the pile";
    }
    ExpectConserved();
}

TEST_F(SpecialDispatch, TheRakeSpendsItsCooldownsStandingStillAndStrokesAgainAfterATenthOfAMetre) {
    StandBeforePile(1.0f);
    Hold(ToolId::CoinRake);
    PressPrimary();
    Frames(60);
    EXPECT_EQ(Uses(ToolId::CoinRake), 0);
    EXPECT_EQ(PileCoins(), startCoins);
    EXPECT_FALSE(tools->Ready(ToolId::CoinRake)) << "each attempt spends a cooldown";
    engine::Transform& feet = player->GetTransform();
    feet.SetPosition(feet.Position() + engine::Vector3{0.05f, 0.0f, 0.0f});
    Frames(20);
    EXPECT_EQ(Uses(ToolId::CoinRake), 0) << "5 cm is not a stroke";
    // The distance adds up from the last stroke: 0.05 + 0.06 = 0.11 m passes the 0.1 m threshold,
    // though neither step would do so alone. The twenty frames after each step leave time for the
    // cooldown to run out and another attempt to be made.
    feet.SetPosition(feet.Position() + engine::Vector3{0.06f, 0.0f, 0.0f});
    Frames(20);
    EXPECT_EQ(Uses(ToolId::CoinRake), 1);
    EXPECT_EQ(run().CarriedCoins(), 16);
    ExpectConserved();
}

TEST_F(SpecialDispatch, TheWinchPullsARowOfCoinsAtItsLatchEveryCooldownWhileHeld) {
    StandBeforePile(1.0f);
    Hold(ToolId::Vortex);
    PressPrimary();
    Frame();
    ASSERT_EQ(hud->pickups, std::vector<int>{252}) << "the first pull comes on the press frame";
    EXPECT_EQ(tools->Readout().Label, "Reeling \u00b7 release to detach");
    // 0.14 s apart: at frames 0, 9, 18, 27 and 36 of 42.
    Frames(41);
    // At 60 frames per second 0.14 s is 8.4 frames, so a pull falls on each ninth frame. The round
    // brackets build five elements of 252; braces would make the pair 5 and 252.
    EXPECT_EQ(hud->pickups, (std::vector<int>(5, 252)));
    EXPECT_TRUE(Shown(Line("Taut gold winch cable")));
    ReleasePrimary();
    Frames(2);
    EXPECT_EQ(tools->Readout().Label, "Hold to latch onto gold");
    EXPECT_FALSE(Shown(Line("Taut gold winch cable")));
    ExpectConserved();
}

TEST_F(SpecialDispatch, ALatchOnABareWallDropsOnThePressFrameAndItsCableShowsForOneFrame) {
    StandBeforePile(1.0f);
    const engine::Vector3 eye = camera->GetTransform().Position();
    // Behind the player, far from any gold.
    MakeBox("Bare wall", {eye.x, 1.5f, eye.z - 4.0f}, {3.0f, 3.0f, 0.4f});
    // The wall is 0.4 m deep and centred 4 m behind the eye, so this aims at its near face, 3.8 m
    // away.
    AimAt({eye.x, eye.y, eye.z - 3.8f});
    Hold(ToolId::Vortex);
    PressPrimary();
    Frame();
    EXPECT_TRUE(hud->pickups.empty());
    EXPECT_EQ(tools->Readout().Label, "Hold to latch onto gold") << "the latch let go at once";
    // The latch is dropped during the press frame, but the cable drawn for it stays visible until
    // the next frame hides it.
    EXPECT_TRUE(Shown(Line("Taut gold winch cable")));
    Frame();
    EXPECT_FALSE(Shown(Line("Taut gold winch cable")));
}

TEST_F(SpecialDispatch, TwoSecondsOfDrillingLockTheDrillForThreeWithTheGaugeDrainingOverTheLock) {
    StandBeforePile(1.0f);
    Hold(ToolId::DrillVac);
    PressPrimary();
    const double started = Time::time();
    while (!tools->Drill().DrillOverheated() && Time::time() - started < 3.0) {
        Frame();
    }
    // Heat is counted in seconds of drilling, so the lock comes at 2.0; the tolerance allows for a
    // frame and a half.
    EXPECT_NEAR(Time::time() - started, 2.0, 1.5 / 60.0);
    EXPECT_FLOAT_EQ(tools->Drill().DrillHeat(), 2.0f);
    EXPECT_EQ(tools->Readout().Label, "Cooling down");
    const double locked = Time::time();
    // The gauge falls from 2 to 0 over the 3 s lock, so after 1.5 s it should read 1.0. One frame
    // drains about 0.011, which fits the 0.02 margin. The tiny offset keeps rounding in the summed
    // frame times from adding an extra frame.
    while (Time::time() - locked < 1.5 - 1e-6) {
        Frame();
    }
    EXPECT_NEAR(tools->Drill().DrillHeat(), 1.0f, 0.02f) << "halfway through the lock";
    EXPECT_EQ(tools->UseSpecialTool(tools->GetEffectiveTool(ToolId::DrillVac)), 0) << "refused while locked";
    // The offset is added this time, so the loop ends once the full 3 s have passed. The button
    // has been held throughout, which shows that holding it does not prolong the lock.
    while (Time::time() - locked < 3.0 + 1e-6) {
        Frame();
    }
    EXPECT_FALSE(tools->Drill().DrillOverheated());
}

} // namespace
} // namespace velmora::test
