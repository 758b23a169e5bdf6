/*
 * Plays a thrown grenade through its life in a tool scene: scripted input throws it, frames run
 * until it lands and pulls coins, and a recall or a walk up to it brings the coins into the bag.
 * Throw stores the time WaitForLanding counts from, so it has to run first, and WaitForReturn ends
 * at once unless a recall has already taken hold. Results are read from the run's trap and carried
 * coins, the grenade's own state and the HUD. Two derived fixtures put a wall in the way of the
 * recall, one without the recall coil and one with it.
 */
#include "tools/SpecialToolScene.h"

#include "run/GameSaveData.h"

#include "engine/core/Time.h"

#include <vector>

namespace velmora::test {
namespace {

using engine::Time;

// Each test starts 3 m before the pile, with the scene's tools, player, camera and HUD already
// built by the base fixture.
class VacuumGrenade : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(3.0f);
    }
    // The key is held for exactly one frame, so one press gives one throw. The time is taken after
    // that frame, which makes thrownAt the moment the flight begins.
    void Throw() {
        engine::ScriptedInput::PressKey("g");
        Frame();
        engine::ScriptedInput::ReleaseKey("g");
        thrownAt = Time::time();
    }
    // Presses for one frame like Throw. The recall is accepted or refused within that frame, so
    // GrenadeReturning can be checked straight after the call.
    void Recall() {
        engine::ScriptedInput::PressMouseButton("rightButton");
        Frame();
        engine::ScriptedInput::ReleaseMouseButton("rightButton");
    }
    /// Runs frames until the grenade is back or `seconds` passed.
    void WaitForReturn(double seconds = 3.0) {
        // The limit is in game time, which Frame advances. Running out of time raises no failure
        // here, so a test has to check the state it expects afterwards.
        const double until = Time::time() + seconds;
        while (tools->Grenade().GrenadeReturning() && Time::time() < until) {
            Frame();
        }
    }
    /// Runs frames until the grenade has landed and holds coins.
    void WaitForLanding() {
        // The first pulse comes in the landing frame, so a coin count above zero marks the
        // landing. A grenade with no coins in reach would wait out the full 2 s, which is why the
        // empty-grenade test counts frames instead.
        while (run().TrapCoins() == 0 && Time::time() - thrownAt < 2.0) {
            Frame();
        }
    }
    // Where a returning grenade ends up, built from the camera's own axes: 0.35 m ahead of the
    // eye, 0.18 m to the right and 0.2 m down. It follows the view, so it is computed when asked
    // for and not stored.
    engine::Vector3 HandPoint() const {
        const engine::Transform& eye = camera->GetTransform();
        return eye.Position() + eye.Forward() * 0.35f + eye.Right() * 0.18f - eye.Up() * 0.2f;
    }

    // Game time at the end of the throwing frame; it means nothing until Throw has run.
    double thrownAt = 0.0;
};

TEST_F(VacuumGrenade, ItLandsOffTheAimedSurfaceAfterItsArcAndPullsAHundredCoinsEveryQuarterSecond) {
    engine::RaycastHit hit;
    PlayerWorldRaycast casts;
    const engine::Vector3 eye = camera->GetTransform().Position();
    // The same ray the throw will use is cast beforehand, while nothing has been deployed, to
    // learn the surface point and normal the grenade should settle 0.22 m away from.
    ASSERT_TRUE(casts.CastPickup(player->GetTransform(), engine::Ray(eye, middle - eye), 9.0f, hit));
    Throw();
    ASSERT_TRUE(run().TrapDeployed());
    EXPECT_LT(engine::Vec3::Distance(run().TrapPosition(), hit.point + hit.normal * 0.22f), 1e-3f);
    EXPECT_FALSE(tools->Grenade().CanThrowGrenade()) << "one grenade at a time";
    WaitForLanding();
    const double landed = Time::time();
    EXPECT_NEAR(landed - thrownAt, 0.45, 1.5 / 60.0) << "the first pulse comes in the landing frame";
    EXPECT_EQ(run().TrapCoins(), 100);
    std::vector<double> pulses{landed};
    // Pulses come at landing and then every 0.25 s, and 1200 coins at 100 each make 12 of them.
    // The last is therefore 11 intervals after the landing, at 2.75 s. Watching for 4 s leaves
    // room for a thirteenth pulse to show up if the capacity were not kept.
    while (Time::time() - landed < 4.0) {
        const int before = run().TrapCoins();
        Frame();
        if (run().TrapCoins() != before) {
            EXPECT_EQ(run().TrapCoins() - before, 100);
            // A pulse may come a little late because it waits for the next frame, but not early;
            // the small allowance is for rounding. The lateness can add up over the pulses, hence
            // the wider tolerance of 12 frames on the last one below.
            EXPECT_GE(Time::time() - pulses.back(), 0.25 - 1e-4);
            pulses.push_back(Time::time());
        }
        ExpectConserved();
    }
    EXPECT_EQ(pulses.size(), 12u);
    EXPECT_EQ(run().TrapCoins(), 1200) << "full at the row's strength";
    EXPECT_NEAR(pulses.back() - landed, 2.75, 12.0 / 60.0);
}

TEST_F(VacuumGrenade, WalkingUpToItCollectsItWithoutAButton) {
    Throw();
    WaitForLanding();
    const int stored = run().TrapCoins();
    const engine::Vector3 trap = run().TrapPosition();
    // Puts the player on the floor 1.2 m in front of the grenade. No recall button is pressed in
    // this test, so the return that follows can come from nearness alone.
    player->GetTransform().SetPosition({trap.x, 0.0f, trap.z - 1.2f});
    AimAt(trap);
    Frame();
    EXPECT_TRUE(tools->Grenade().GrenadeReturning());
    WaitForReturn();
    EXPECT_FALSE(run().TrapDeployed());
    // The grenade may still pull coins between reading stored and its return, so stored is a lower
    // bound.
    EXPECT_GE(run().CarriedCoins(), stored);
    EXPECT_EQ(hud->pickups.back(), run().CarriedCoins());
    ExpectConserved();
}

TEST_F(VacuumGrenade, ARecallArrivesAtTheHandAndEmptiesIntoTheBag) {
    Throw();
    WaitForLanding();
    Recall();
    ASSERT_TRUE(tools->Grenade().GrenadeReturning());
    engine::Vector3 viewport;
    EXPECT_FALSE(tools->Grenade().TryGetGrenadeViewport(viewport)) << "no marker while it returns";
    WaitForReturn();
    EXPECT_FALSE(run().TrapDeployed());
    EXPECT_EQ(run().TrapCoins(), 0);
    // Nothing has been banked or spent in this fresh run, so once the grenade is empty the bag has
    // to hold each coin collected so far.
    EXPECT_EQ(run().CarriedCoins(), run().CollectedCoins());
    EXPECT_TRUE(tools->Grenade().CanThrowGrenade());
    ExpectConserved();
}

TEST_F(VacuumGrenade, ABagTooSmallTakesWhatFitsAndTheRestStaysOutAtTheHand) {
    Throw();
    WaitForLanding();
    // Gives the grenade time for more pulses. Even the first one brings 100 coins, more than the
    // 40 the bag is about to have room for, so a remainder is certain.
    Frames(30);
    FillBag(run().CarryCapacity() - 40);
    Recall();
    WaitForReturn();
    EXPECT_EQ(run().CarriedCoins(), run().CarryCapacity());
    EXPECT_TRUE(run().TrapDeployed()) << "the rest stays in the grenade";
    EXPECT_LT(engine::Vec3::Distance(run().TrapPosition(), HandPoint()), 0.1f);
    // The bag is now full and the grenade still holds coins, so this second recall has to be
    // refused in the frame of its press.
    Recall();
    EXPECT_FALSE(tools->Grenade().GrenadeReturning()) << "a full bag refuses a grenade holding coins";
}

TEST_F(VacuumGrenade, AnEmptyGrenadeRetractsWithoutAPickup) {
    // Aims at the floor 3 m behind the player, away from the pile, so that the pulses find no
    // coins to pull.
    AimAt(camera->GetTransform().Position() + engine::Vector3{0.0f, -1.6f, -3.0f});
    Throw();
    Frames(30);
    ASSERT_TRUE(run().TrapDeployed());
    EXPECT_EQ(run().TrapCoins(), 0);
    Recall();
    WaitForReturn();
    EXPECT_FALSE(run().TrapDeployed());
    EXPECT_TRUE(hud->pickups.empty());
}

TEST_F(VacuumGrenade, TheViewportMarkerIsFalseBehindTheCamera) {
    Throw();
    WaitForLanding();
    engine::Vector3 viewport;
    EXPECT_TRUE(tools->Grenade().TryGetGrenadeViewport(viewport));
    EXPECT_GT(viewport.z, 0.0f);
    // Mirrors the pile's middle through the eye, which turns the camera to face directly away from
    // it. The query follows without a frame in between, so it has to work from the camera's
    // present pose.
    AimAt(camera->GetTransform().Position() - (middle - camera->GetTransform().Position()));
    EXPECT_FALSE(tools->Grenade().TryGetGrenadeViewport(viewport));
}

// Follows the readout through three states: ready to throw, collecting, and a hint after the
// primary button is pressed while a grenade is already out. The hint has to replace the collecting
// text, though the grenade still collects.
TEST_F(VacuumGrenade, TheGrenadeHeldAsAToolSaysToRecallTheDeployedOneFirst) {
    Hold(ToolId::VacuumGrenade);
    EXPECT_EQ(tools->Readout(), EquipmentReadout(ItemId::VacuumGrenade, "Throw grenade", "G"));
    Throw();
    EXPECT_EQ(tools->Readout().Label, "Collecting \u00b7 recall above grenade");
    Frames(20);
    PressPrimary();
    Frame();
    EXPECT_EQ(tools->Readout().Label, "Recall the deployed grenade first");
}

TEST_F(VacuumGrenade, TheLastCoinsOfAVaultInTheGrenadeCanStillBeRecalled) {
    GameSaveData save = run().Capture("");
    // Leaves 999,999 - 999,699 = 300 coins unclaimed, less than the grenade's 1200. Three pulses
    // of 100 take them, and later pulses must add nothing.
    save.collectedCoins = 999999 - 300;
    save.money = 999999 - 300;
    save.carriedCoins = 0;
    run().Restore(save);
    ASSERT_EQ(run().UnclaimedWorldCoins(), 300);
    Throw();
    WaitForLanding();
    Frames(60);
    ASSERT_EQ(run().TrapCoins(), 300) << "at most the unclaimed coins";
    // Coins count as collected once they are in the grenade, so IsCarryFull is already true while
    // the bag is still empty. A recall that went by this flag alone would be refused and strand
    // the last 300 coins.
    ASSERT_TRUE(run().IsCarryFull()) << "999,999 coins are collected";
    Recall();
    ASSERT_TRUE(tools->Grenade().GrenadeReturning()) << "the bag has room, so the recall goes ahead";
    WaitForReturn();
    EXPECT_EQ(run().CarriedCoins(), 300);
    EXPECT_FALSE(run().TrapDeployed());
}

class GrenadeWithoutCoil : public VacuumGrenade {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that the scene is built with the coil already
        // missing.
        recallCoil = false;
        VacuumGrenade::SetUp();
    }
};

TEST_F(GrenadeWithoutCoil, ABlockedRecallOnlyShowsItsMessage) {
    Throw();
    WaitForLanding();
    const engine::Vector3 eye = camera->GetTransform().Position();
    // The wall is 0.2 m thick and stands half-way between eye and grenade before the button is
    // pressed, so the recall is refused at its start.
    MakeBox("Wall", eye + (run().TrapPosition() - eye) * 0.5f, {4.0f, 4.0f, 0.2f});
    Recall();
    EXPECT_FALSE(tools->Grenade().GrenadeReturning());
    EXPECT_EQ(tools->Readout().Label, "Recall needs a clear path \u00b7 or a Wormhole Coil");
}

TEST_F(GrenadeWithoutCoil, AWallMetOnTheWayStopsItShortAndItGoesOnPulsingThere) {
    Throw();
    WaitForLanding();
    Recall();
    ASSERT_TRUE(tools->Grenade().GrenadeReturning());
    const engine::Vector3 eye = camera->GetTransform().Position();
    const engine::Vector3 wallCenter = eye + (run().TrapPosition() - eye) * 0.5f;
    // Put up after the recall has begun, so the path was clear at the press and the wall has to be
    // noticed during the flight.
    MakeBox("Wall", wallCenter, {4.0f, 4.0f, 0.2f});
    WaitForReturn();
    EXPECT_TRUE(run().TrapDeployed());
    const engine::Vector3 rest = run().TrapPosition();
    // The grenade flies towards the player from larger z, so it meets the far face: half the
    // thickness, 0.1 m, beyond the centre, plus the 0.12 m gap.
    EXPECT_NEAR(rest.z, wallCenter.z + 0.1f + 0.12f, 0.05f) << "0.12 m short of the wall's face";
    const int held = run().TrapCoins();
    Frames(30);
    EXPECT_GT(run().TrapCoins(), held) << "still pulsing where it stopped";
}

// Leaves the scene's coil setting alone, which sets this suite apart from GrenadeWithoutCoil.
class GrenadeWithCoil : public VacuumGrenade {};

TEST_F(GrenadeWithCoil, TheWormholeCoilRecallsThroughAWall) {
    Throw();
    WaitForLanding();
    const engine::Vector3 eye = camera->GetTransform().Position();
    // The same wall, raised at the same moment, as in the blocked recall; with the coil the recall
    // must both start and arrive.
    MakeBox("Wall", eye + (run().TrapPosition() - eye) * 0.5f, {4.0f, 4.0f, 0.2f});
    Recall();
    ASSERT_TRUE(tools->Grenade().GrenadeReturning());
    WaitForReturn();
    EXPECT_FALSE(run().TrapDeployed());
}

} // namespace
} // namespace velmora::test
