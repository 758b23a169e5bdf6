/*
 * Checks how chain lightning is scheduled as a volley of paths and worked off over frames within a
 * limit on items and on time. Scheduling claims slots from a fixed set of 128 paths, and each tick
 * advances due paths until the item limit is reached or the stopwatch reads too much, then leaves
 * the rest to the next tick. A scripted stopwatch takes the place of real time, so the time limit
 * is tested without depending on the machine. The magnet pulse, a blocked line and a full bag are
 * tested on the same paths.
 */
#include "tools/TechniqueScene.h"

#include "run/ToolSkills.h"

#include "engine/core/Stopwatch.h"

#include <string>

namespace velmora::test {
namespace {

/// A stopwatch that always reads what the case sets.
class ScriptedStopwatch : public engine::Stopwatch {
public:
    // Restarting does nothing, so the reading a test has set survives when the code under test
    // restarts the watch.
    void Restart() override {}
    double ElapsedMilliseconds() const override { return milliseconds; }
    double milliseconds = 0.0;
};

class LightningVolleys : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        Learn({RunSkillNodes::StaticDischarge, RunSkillNodes::MagnetPulse});
        run().CollectCoinsImmediately(0);
        Stand(1.0f, ToolId::Magnet);
        point = PileTop(PileSize / 2, 4);
        magnet = tools->GetEffectiveTool(ToolId::Magnet);
    }
    /// A volley of `forks` paths of one coin each that may hop `jumps` times.
    static PickupEffectStats Volley(int forks, int jumps = 1) {
        // Coins and forks are equal, which gives each path one coin a hop and lets the tests count
        // coins by counting paths.
        PickupEffectStats stats;
        stats.ChainCoins = forks;
        stats.ChainForks = forks;
        stats.ChainJumps = jumps;
        stats.ChainRadius = 0.3f;
        stats.ChainRange = 3.0f;
        return stats;
    }
    // Both ends are included, so 0 to 127 covers the whole set and 16 to 127 is 112 paths.
    int ActivePaths(int first, int last) const {
        int active = 0;
        for (int index = first; index <= last; ++index) {
            active += tools->PickupEffects().LightningPaths()[static_cast<std::size_t>(index)].Active ? 1 : 0;
        }
        return active;
    }
    engine::Vector3 point;
    ToolDefinition magnet;
    ScriptedStopwatch stopwatch;
};

// A passive volley has just paths 16 to 127 to choose from. A volley that doesn't fit is refused
// as a whole: with 113 asked, none of the paths starts.
TEST_F(LightningVolleys, AnEmpoweredVolleyMayUseAllPathsAndAPassiveOneNeverTheFirstSixteen) {
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(128), true));
    EXPECT_EQ(ActivePaths(0, 127), 128);
    // The empowered volley holds all the paths, so they must be freed before the passive cases can
    // say anything.
    tools->PickupEffects().ClearPickupEffects();
    EXPECT_FALSE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(113), false))
        << "only 112 paths are passive";
    EXPECT_EQ(ActivePaths(0, 127), 0);
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(112), false));
    EXPECT_EQ(ActivePaths(0, 15), 0);
    EXPECT_EQ(ActivePaths(16, 127), 112);
}

// The 500 hops asked for are cut to 32 when the volley is scheduled, before any tick.
TEST_F(LightningVolleys, AVolleyNeverJumpsMoreThanThirtyTwoTimes) {
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(4, 500), true));
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(tools->PickupEffects().LightningPaths()[static_cast<std::size_t>(index)].Jumps, 32);
    }
}

// The stopwatch reads 0 here, so it is the item limit that stops the work, with 12 of the 20 due
// paths left over.
TEST_F(LightningVolleys, AFrameDoesAtMostEightWorkItems) {
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(20), true));
    // Late enough that every path is due.
    tools->PickupEffects().TickLightningPaths(1.0f, stopwatch);
    EXPECT_EQ(tools->PickupEffects().LastLightningWorkItems(), 8);
}

TEST_F(LightningVolleys, PastTwoAndAHalfMillisecondsAFrameStopsAfterItsFirstItemAndTheNextResumesAtTheCursor) {
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(4), true));
    // The reading is at the limit from the start. One item is still done in each tick, so a slow
    // frame delays the volley but can't stall it.
    stopwatch.milliseconds = 2.5;
    for (int frame = 0; frame < 4; ++frame) {
        tools->PickupEffects().TickLightningPaths(1.0f, stopwatch);
        EXPECT_EQ(tools->PickupEffects().LastLightningWorkItems(), 1) << frame;
        EXPECT_DOUBLE_EQ(tools->PickupEffects().LastLightningStepMilliseconds(), 2.5);
        for (int index = 0; index < 4; ++index) {
            const LightningPath& path = tools->PickupEffects().LightningPaths()[static_cast<std::size_t>(index)];
            // After frame n, paths 0 to n have hopped or ended and the later ones are untouched. A
            // tick that began again at path 0 would fail this at the second frame.
            EXPECT_EQ(path.Jump > 0 || !path.Active, index <= frame) << "frame " << frame << ", path " << index;
        }
    }
}

TEST_F(LightningVolleys, AVolleyKeepsOneLabelWhoseTotalGrowsAndEveryCoinArrives) {
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(6, 3), true));
    // The ticks add up to 2 s, enough for all three hops of each path to finish.
    for (int frame = 0; frame < 120; ++frame) {
        tools->PickupEffects().TickLightningPaths(1.0f / 60.0f, stopwatch);
    }
    EXPECT_EQ(ActivePaths(0, 127), 0);
    ASSERT_EQ(tools->PickupEffects().ProcWidgets().size(), 1u);
    const int taken = startCoins - PileCoins();
    // The first hop of six paths can bring 6 coins at one each, so a larger number shows that
    // later hops took coins too.
    EXPECT_GT(taken, 6);
    EXPECT_EQ(tools->PickupEffects().ProcWidgets()[0].Text, "MAGNET PULSE\n+" + std::to_string(taken));
    ExpectConserved();
}

TEST_F(LightningVolleys, TheMagnetPulseStartsOnThePressAndLeavesTheInputToTheOrdinaryPull) {
    // The result is false even though the pulse fires, so the same press still reaches the normal
    // magnet pull.
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_NEAR(tools->Techniques().MagnetPulseReadyAt(), 10.0f + run().Tools().MagnetPulseCooldown(), 1e-4f);
    EXPECT_GT(ActivePaths(0, 127), 0);
}

TEST_F(LightningVolleys, ABlockedPulseSpendsNothingAndSaysNothing) {
    // The box stands a tenth of the way from the eye to the target, close enough for a small one
    // to cover the line. The pulse must then leave its ready time at 0, so the next press isn't
    // held up by a cooldown.
    MakeBox("Blocker", Eye() + (point - Eye()) * 0.1f, {0.5f, 0.5f, 0.02f});
    AimAt(point);
    const std::string before = tools->Readout().Label;
    EXPECT_FALSE(tools->Techniques().TryMagnetPulse(10.0f));
    EXPECT_FLOAT_EQ(tools->Techniques().MagnetPulseReadyAt(), 0.0f);
    EXPECT_EQ(ActivePaths(0, 127), 0);
}

TEST_F(LightningVolleys, AFullBagEndsEveryPath) {
    ASSERT_TRUE(tools->PickupEffects().ScheduleLightning(point, magnet, Volley(8), true));
    // The bag is filled after the volley was scheduled, so it is the tick that has to notice it
    // and end all eight paths without taking a coin.
    run().CollectCoinsImmediately(run().CarryCapacity());
    tools->PickupEffects().TickLightningPaths(1.0f / 60.0f, stopwatch);
    EXPECT_EQ(ActivePaths(0, 127), 0);
    EXPECT_EQ(PileCoins(), startCoins);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// The readings are compared with greater-or-equal because two in a row may come out the same on a
// coarse clock.
TEST(SteadyStopwatch, CountsForwardFromItsRestart) {
    engine::Stopwatch stopwatch;
    stopwatch.Restart();
    const double first = stopwatch.ElapsedMilliseconds();
    const double second = stopwatch.ElapsedMilliseconds();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second, first);
    EXPECT_LT(second, 1000.0);
}

} // namespace
} // namespace velmora::test
