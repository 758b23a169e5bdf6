/*
 * Drives three gestures on the secondary input, the timed two-handed grip, the power scoop and the
 * jackhammer, mainly with time stamps fed in by hand. Each fixture learns its skill nodes, then
 * tests call HandleProficiencyInput(time, pressed, held, released) with rising times and read back
 * the charge flags, the coins of the last action, the ready time and the readout label. Those
 * times need not match the game clock, which stands still unless a test runs frames. The return
 * value tells whether the gesture took the input, not whether it succeeded. Comparing PileCoins()
 * with startCoins shows whether gold left the pile.
 */
#include "tools/TechniqueScene.h"

#include "run/ToolSkills.h"

#include "tools/visuals/ProficiencyParticles.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/SoundPaths.h"

#include "engine/input/ScriptedInput.h"

#include <string>

namespace velmora::test {
namespace {

class TwoHandedGrip : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        Learn({RunSkillNodes::TwoHandedTechnique, GripComboNode});
        // Standing comes before aiming, since a direction toward a pile point only holds for the
        // position it was taken from.
        Stand(1.0f, ToolId::Hands);
        // Near gold, within the hands' reach.
        AimAt(PileTop(PileSize / 2, 2));
    }
    /// Sets the grip at `start` and releases it `elapsed` seconds later; the release's answer.
    bool GripFor(float start, float elapsed) {
        // The press has to be accepted, so `start` must lie past any cooldown or lockout left by
        // an earlier grip.
        EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(start, true, true, false));
        EXPECT_TRUE(tools->Techniques().TwoHandedCharging());
        EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(start + elapsed * 0.5f, false, true, false));
        // This is true for a miss as well as for a hit. Callers tell the two apart by
        // LastTwoHandedCoins(), which stays at 0 on a miss.
        return tools->Techniques().HandleProficiencyInput(start + elapsed, false, false, true);
    }
};

// Both edges belong to the window. The two misses lie only 0.2 ms outside it, so a comparison that
// excluded an edge, or a window widened by a small tolerance, would fail here.
TEST_F(TwoHandedGrip, ReleasesExactlyAtTheSweetWindowsEdgesAreHitsAndJustOutsideAreMisses) {
    // The base window opens at 0.68 s and lasts 0.14 s.
    struct Case {
        float elapsed;
        bool hit;
    };
    float start = 10.0f;
    for (const Case c : {Case{0.6798f, false}, Case{0.68f, true}, Case{0.82f, true}, Case{0.8202f, false}}) {
        ASSERT_TRUE(GripFor(start, c.elapsed));
        EXPECT_EQ(tools->Techniques().LastTwoHandedCoins() > 0, c.hit) << c.elapsed << " s";
        // A hit and a miss set different cooldowns, but both count from the release rather than
        // the press: a grip set at 10 s and released at 10.68 s is ready again at 10.68 s plus the
        // hit cooldown.
        const float cooldown = c.hit ? run().Tools().TwoHandedCooldown() : run().Tools().TwoHandedFumbleCooldown();
        EXPECT_NEAR(tools->Techniques().TwoHandedReadyAt(), start + c.elapsed + cooldown, 1e-4f) << c.elapsed << " s";
        // Twenty seconds between grips lets either cooldown run out before the next press and
        // keeps the hits from forming a streak.
        start += 20.0f;
    }
    ExpectConserved();
}

// The miss comes first because the particle counts are read as totals: 0.3 s is well before the
// window opens and must leave them at 0, so the 110 splinters and 32 dust belong to the hit at
// 0.75 s alone.
TEST_F(TwoHandedGrip, AHitThrowsAMajorExcavationAndAMissNone) {
    ASSERT_TRUE(GripFor(10.0f, 0.3f));
    EXPECT_EQ(tools->PickupEffects().MasteryParticles().Splinters(), 0);
    ASSERT_TRUE(GripFor(20.0f, 0.75f));
    EXPECT_EQ(tools->PickupEffects().MasteryParticles().Splinters(), 110);
    EXPECT_EQ(tools->PickupEffects().MasteryParticles().Dust(), 32);
}

TEST_F(TwoHandedGrip, AMissPlaysTheErrorSoundAndLocksTheToolForAFifteenthOfASecondMore) {
    ASSERT_TRUE(GripFor(10.0f, 0.3f));
    EXPECT_TRUE(MenuPlaying(Clip(SoundPaths::Error)));
    EXPECT_EQ(PileCoins(), startCoins);
    // The lockout also keeps a new grip from starting before 10.45 s, after the fumble cooldown has passed.
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.3f + run().Tools().TwoHandedFumbleCooldown() - 0.01f,
                                                            true, true, false));
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.3f + run().Tools().TwoHandedFumbleCooldown() + 0.01f,
                                                           true, true, false));
}

TEST_F(TwoHandedGrip, TheTimingGaugeSpansTheSweetEndAndThreeTenthsMoreOnlyWhileTheGripIsHeld) {
    float needle = 1.0f;
    float sweetStart = 1.0f;
    float sweetEnd = 1.0f;
    // With no grip held the call fails and also clears its outputs. They start at 1, so a call
    // that left them untouched would sum to 3 instead of 0.
    EXPECT_FALSE(tools->Techniques().TryGetTwoHandedTiming(needle, sweetStart, sweetEnd));
    EXPECT_EQ(needle + sweetStart + sweetEnd, 0.0f);
    // This test goes through the real mouse button and game frames, so the charge is timed by the
    // game clock. The grip starts within the 0.1 s frame, and that frame does not count toward the
    // needle.
    engine::ScriptedInput::PressMouseButton("rightButton");
    Frame(0.1);
    ASSERT_TRUE(tools->Techniques().TwoHandedCharging());
    // The window 0.68 .. 0.82 s on a gauge of 0.82 + 0.3 s.
    Frame(0.28);
    // Two frames of 0.28 s make 0.56 s of holding, half of the 1.12 s gauge, hence a needle at
    // 0.5.
    Frame(0.28);
    ASSERT_TRUE(tools->Techniques().TryGetTwoHandedTiming(needle, sweetStart, sweetEnd));
    EXPECT_NEAR(needle, 0.5f, 1e-4f);
    EXPECT_NEAR(sweetStart, 0.68f / 1.12f, 1e-4f);
    EXPECT_NEAR(sweetEnd, 0.82f / 1.12f, 1e-4f);
    Frame(0.28);
    // Four such frames add up to the whole 1.12 s. The exact comparison with 1 holds because the
    // needle is clamped at the end of the gauge.
    Frame(0.28);
    ASSERT_TRUE(tools->Techniques().TryGetTwoHandedTiming(needle, sweetStart, sweetEnd));
    EXPECT_EQ(needle, 1.0f) << "held past the tail, it rests at the end";
    engine::ScriptedInput::ReleaseMouseButton("rightButton");
    Frame(0.1);
    EXPECT_FALSE(tools->Techniques().TryGetTwoHandedTiming(needle, sweetStart, sweetEnd));
}

// Each held call measures the distance to the gripped spot again, so a grip can be lost without
// any release.
TEST_F(TwoHandedGrip, WalkingPastReachAndAQuarterLosesTheGripWithTheFumbleCooldown) {
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    const float reach = tools->GetEffectiveTool(ToolId::Hands).reach;
    const engine::Vector3 eye = Eye();
    // The step direction runs from the gripped spot to the eye, so each step adds its full length
    // to the distance between them.
    const engine::Vector3 away = engine::Vec3::Normalize(eye - PileTop(PileSize / 2, 2));
    // Within reach + 0.25 m of where the grip took hold the grip holds.
    player->GetTransform().SetPosition(player->GetTransform().Position() + away * 0.05f);
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.1f, false, true, false));
    EXPECT_TRUE(tools->Techniques().TwoHandedCharging());
    // Together with the first step the player is now reach + 0.35 m farther away than at the
    // press, which exceeds reach + 0.25 m whatever the starting distance was.
    player->GetTransform().SetPosition(player->GetTransform().Position() + away * (reach + 0.3f));
    // The call that loses the grip still counts as handled, and the fumble cooldown starts at this
    // moment, 10.2 s, not at the press.
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.2f, false, true, false));
    EXPECT_FALSE(tools->Techniques().TwoHandedCharging());
    EXPECT_EQ(tools->Readout().Label, "Two-handed grip lost");
    EXPECT_NEAR(tools->Techniques().TwoHandedReadyAt(), 10.2f + run().Tools().TwoHandedFumbleCooldown(), 1e-4f);
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(TwoHandedGrip, ABlockerSteppedIntoTheLineLosesTheGrip) {
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    const engine::Vector3 eye = Eye();
    const engine::Vector3 grip = PileTop(PileSize / 2, 2);
    // The box sits at 40% of the way from the eye to the gripped spot. The player does not move,
    // so only the renewed check of the line of sight can end the grip.
    MakeBox("Blocker", eye + (grip - eye) * 0.4f, {1.0f, 1.0f, 0.1f});
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.1f, false, true, false));
    EXPECT_FALSE(tools->Techniques().TwoHandedCharging());
    EXPECT_EQ(tools->Readout().Label, "Two-handed grip lost");
}

// A press without gold under the aim is refused, yet it still explains itself through the readout.
TEST_F(TwoHandedGrip, AimingAwayFromGoldSetsNoGrip) {
    AimAt(Eye() + engine::Vec3::Up);
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_FALSE(tools->Techniques().TwoHandedCharging());
    EXPECT_EQ(tools->Readout().Label, "Aim at gold to set your grip");
}

TEST_F(TwoHandedGrip, FiveHitsEachWithinSevenSecondsGiveStreaksZeroToThreeAndLabelsTwoToFour) {
    // The streak counts the hits before this one and stops at 3. The label shows streak + 1 and
    // leaves the number out on the first hit, so the fourth and fifth captions are both "STREAK
    // 4".
    const int expectedStreaks[] = {0, 1, 2, 3, 3};
    const char* expectedCaptions[] = {"PERFECT GRIP\n+", "PERFECT GRIP · STREAK 2\n+", "PERFECT GRIP · STREAK 3\n+",
                                      "PERFECT GRIP · STREAK 4\n+", "PERFECT GRIP · STREAK 4\n+"};
    float start = 10.0f;
    for (int hit = 0; hit < 5; ++hit) {
        // Turn a little so every grip finds gold of its own.
        AimAt(PileTop(PileSize / 2 - 4 + 2 * hit, 2));
        ASSERT_TRUE(GripFor(start, 0.75f)) << hit;
        EXPECT_EQ(tools->Techniques().TwoHandedStreak(), expectedStreaks[hit]) << hit;
        ASSERT_FALSE(tools->PickupEffects().ProcWidgets().empty());
        const ProcWidget& label = tools->PickupEffects().ProcWidgets().back();
        EXPECT_EQ(label.Text, expectedCaptions[hit] + std::to_string(tools->Techniques().LastTwoHandedCoins())) << hit;
        EXPECT_FLOAT_EQ(label.Color.g, 0.72f);
        // The next release comes 0.75 s after this start, so hits are the cooldown plus 1.25 s
        // apart. That sum has to stay within seven seconds for the streak to go on.
        start = tools->Techniques().TwoHandedReadyAt() + 0.5f;
        // Emptying the bag after every hit keeps the carried coins from building up toward its
        // capacity over the five grips.
        run().DepositCoins(run().CarriedCoins(), true);
    }
    // Five hits each made a label, but no more than four may remain listed.
    EXPECT_LE(tools->PickupEffects().ProcWidgets().size(), 4u);
    ExpectConserved();
}

// The gap is measured from release to release: 10.75 s to 16.75 s is 6 s and continues the streak,
// while 16.75 s to 24.75 s is 8 s and resets it to 0.
TEST_F(TwoHandedGrip, AHitMoreThanSevenSecondsAfterTheLastStartsTheStreakAgain) {
    ASSERT_TRUE(GripFor(10.0f, 0.75f));
    ASSERT_TRUE(GripFor(16.0f, 0.75f));
    EXPECT_EQ(tools->Techniques().TwoHandedStreak(), 1);
    ASSERT_TRUE(GripFor(24.0f, 0.75f));
    EXPECT_EQ(tools->Techniques().TwoHandedStreak(), 0);
}

// The first hit is needed so that there is a cooldown and a coin count to look at. Cancelling
// clears the charge and the last coins but leaves the ready time alone, so it cannot be used to
// skip the wait.
TEST_F(TwoHandedGrip, CancellingDropsTheChargeAndTheStreakButKeepsTheCooldown) {
    ASSERT_TRUE(GripFor(10.0f, 0.75f));
    const float ready = tools->Techniques().TwoHandedReadyAt();
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(ready + 0.1f, true, true, false));
    tools->Techniques().CancelProficiencyGestures();
    EXPECT_FALSE(tools->Techniques().TwoHandedCharging());
    EXPECT_EQ(tools->Techniques().LastTwoHandedCoins(), 0);
    EXPECT_FLOAT_EQ(tools->Techniques().TwoHandedReadyAt(), ready);
}

TEST_F(TwoHandedGrip, LettingGoWithoutAReleaseEdgeEndsTheGripWithoutCooldown) {
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    // Neither held nor released is set here, as when the release edge was never delivered. The
    // charge must not stay stuck in that case, and the ready time of 0 shows that no fumble was
    // counted.
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.2f, false, false, false));
    EXPECT_FALSE(tools->Techniques().TwoHandedCharging());
    EXPECT_FLOAT_EQ(tools->Techniques().TwoHandedReadyAt(), 0.0f);
}

// Only the power scoop node is learned here. With the jackhammer node as well, the same charge
// launches by itself instead of waiting for the release.
class PowerScoop : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        Learn({RunSkillNodes::PowerScoop});
        Stand(1.0f, ToolId::Shovel);
        AimAt(PileTop(PileSize / 2, 3));
    }
};

// A release at 0.6 s is too early and one at 0.65 s, in the next test, fires, so full charge lies
// between the two. The early release is still handled, but it starts no cooldown.
TEST_F(PowerScoop, ReleasedAfterSixTenthsItShowsTheCancelMessageAndSpendsNothing) {
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_TRUE(tools->Techniques().PowerScoopCharging());
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.6f, false, false, true));
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging());
    EXPECT_EQ(tools->Readout().Label, "Power scoop cancelled: released before full charge");
    EXPECT_FLOAT_EQ(tools->Techniques().PowerScoopReadyAt(), 0.0f);
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(PowerScoop, ReleasedAtSixtyFiveHundredthsItFiresAWideScoopAndStartsItsCooldown) {
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.65f, false, false, true));
    EXPECT_LT(PileCoins(), startCoins);
    EXPECT_NEAR(tools->Techniques().PowerScoopReadyAt(), 10.65f + run().Tools().PowerScoopCooldown(), 1e-4f);
    ExpectConserved();
    // Cooling down: a new press starts no charge.
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(11.0f, true, true, false));
}

// The bag is filled to its capacity first, so a scoop would have no room for its coins. The
// refusal comes at the press, before a charge begins.
TEST_F(PowerScoop, AFullBagRefusesTheCharge) {
    run().CollectCoinsImmediately(run().CarryCapacity());
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging());
}

TEST_F(PowerScoop, OtherToolsLeaveTheSecondaryInputAlone) {
    tools->Select(ToolId::Magnet);
    // Returning false leaves the press unclaimed, even though the power scoop is learned.
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging());
}

// SetUp does not place the player, because the tests differ in Stand's third argument: with true
// there is a body that leaps and lands later, without it the launch resolves at once.
class Jackhammer : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        Learn({RunSkillNodes::PowerScoop, RunSkillNodes::Jackhammer});
    }
};

TEST_F(Jackhammer, WithoutABodyTheChargeLaunchesByItselfAndLandsAtOnce) {
    Stand(1.0f, ToolId::Shovel);
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.5f, false, true, false));
    EXPECT_EQ(PileCoins(), startCoins) << "still charging";
    // No release is sent: the held call at 0.65 s launches, while the one at 0.5 s did not.
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.65f, false, true, false));
    EXPECT_FALSE(tools->Techniques().JackhammerRunning());
    EXPECT_GT(tools->Techniques().LastJackhammerCoins(), 0);
    EXPECT_NEAR(tools->Techniques().JackhammerCooldownRemaining(), 10.65f + run().Tools().JackhammerCooldown(), 1e-3f)
        << "counted from the launch; the game clock stands at 0";
    ASSERT_FALSE(tools->PickupEffects().ProcWidgets().empty());
    EXPECT_EQ(tools->PickupEffects().ProcWidgets().back().Text,
              "JACKHAMMER\n+" + std::to_string(tools->Techniques().LastJackhammerCoins()))
        << "a drop of 3 m or less multiplies by 1";
    ExpectConserved();
}

// The lockout runs from the release at 10.3 s to 10.5 s, so the press at 10.45 s is refused and
// the one at 10.55 s starts a new charge.
TEST_F(Jackhammer, ReleasingBeforeTheLaunchLocksInputForAFifthOfASecond) {
    Stand(1.0f, ToolId::Shovel);
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.3f, false, false, true));
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging());
    EXPECT_FALSE(tools->Techniques().HandleProficiencyInput(10.45f, true, true, false));
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging()) << "no charge starts before 10.5 s";
    EXPECT_TRUE(tools->Techniques().HandleProficiencyInput(10.55f, true, true, false));
    EXPECT_TRUE(tools->Techniques().PowerScoopCharging());
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(Jackhammer, SwitchingAwayBeforeTheLandingTakesNothing) {
    Stand(1.0f, ToolId::Shovel, true);
    Frames(30);
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.65f, false, true, false));
    ASSERT_TRUE(tools->Techniques().JackhammerRunning()) << "the body leaps";
    tools->Select(ToolId::Hands);
    // The landing is resolved by hand at 11 s with a drop of 0. The shovel is no longer selected,
    // so the impact must find nothing left to finish.
    tools->Techniques().ResolveJackhammerImpact(middle, 11.0f, 0.0f);
    EXPECT_EQ(tools->Techniques().LastJackhammerCoins(), 0);
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(Jackhammer, TheCraterStopsAtItsFloor) {
    Stand(1.0f, ToolId::Shovel, true);
    Frames(30);
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.0f, true, true, false));
    ASSERT_TRUE(tools->Techniques().HandleProficiencyInput(10.65f, false, true, false));
    ASSERT_TRUE(tools->Techniques().JackhammerRunning());
    const GranularPileModel& model = *pile->Model();
    const engine::Transform& space = pile->GetTransform();
    // Reads the live model each time, so the same lambda gives a layer's world height before and
    // after the impact.
    const auto top = [&](int layer) { return space.TransformPoint(model.LayerCenter(layer)).y; };
    std::vector<float> before;
    for (int layer = 0; layer < model.LayerCount(); ++layer) {
        before.push_back(top(layer));
    }
    // A landing placed so that the crater's floor lies halfway down the pile.
    const float depth = run().Tools().JackhammerDepth(0.0f);
    const float floorY = middle.y * 0.5f;
    // The crater's floor lies 0.04 m plus the depth below the landing point, so adding both to
    // floorY puts the floor exactly there.
    tools->Techniques().ResolveJackhammerImpact({middle.x, floorY + 0.04f + depth, middle.z}, 11.0f, 0.0f);
    ASSERT_GT(tools->Techniques().LastJackhammerCoins(), 0);
    const float rise = model.PackedRise();
    int lowered = 0;
    for (int layer = 0; layer < model.LayerCount(); ++layer) {
        const float after = top(layer);
        lowered += after < before[static_cast<std::size_t>(layer)] ? 1 : 0;
        // Layers that began at or above the floor may sink no more than one and a half packed
        // rises below it. Layers that were already lower are not held to this limit.
        if (before[static_cast<std::size_t>(layer)] >= floorY) {
            EXPECT_GE(after, floorY - 1.5f * rise) << "layer " << layer;
        }
    }
    // Without this a pile that never moved would pass the loop above.
    EXPECT_GT(lowered, 0);
    ExpectConserved();
}

} // namespace
} // namespace velmora::test
