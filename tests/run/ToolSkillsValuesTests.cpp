/*
 * Checks the tool values that depend on the hands' recent history: rhythm stacks, ghost hands, and
 * the streak of the two-handed master grip. RecordHandPickup and RecordMasterGripSuccess build the
 * state inside the run's tools, and the getters read it back against the test clock `now`. Moving
 * `now` is therefore enough to let a rhythm lapse, with no further call. Skills must be learned
 * before the recording calls, since successes and pickups without the matching node leave the
 * counters at zero.
 */
#include "RunTestSupport.h"

#include "run/BaseToolRows.h"
#include "run/ToolSkills.h"

namespace velmora::test {
namespace {

class ToolValueTest : public RunTest {};

TEST_F(ToolValueTest, TheTwoHandedBagShareIsSmallInTheBalancedRulesets) {
    struct ShareCase {
        const char* ruleset;
        float base;
    };
    for (const ShareCase& c :
         {ShareCase{"vault-1.2", 0.025f}, ShareCase{"vault-1.1", 0.025f}, ShareCase{"vault-1.0", 0.25f}}) {
        SCOPED_TRACE(c.ruleset);
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        LearnWithPrerequisites({1021});
        // The bonus is summed from the learned nodes themselves, so the test fixes only the
        // ruleset's base share, 0.025 or 0.25, and survives a change of the nodes' values.
        float bonus = 0.0f;
        for (SkillId id : run().CaptureSkills()) {
            bonus += run().SkillTree().Get(id)->Bonuses().TwoHandedBagFraction;
        }
        EXPECT_FLOAT_EQ(run().Tools().TwoHandedBagFraction(), c.base + bonus);
    }
}

TEST_F(ToolValueTest, TheSixthGhostHandNeedsAFullLiveRhythm) {
    StartRun(CatalogVaultLevel());
    LearnWithPrerequisites({1018, 1002});
    // Pickups at the same moment still count one stack each, so twenty calls reach the maximum
    // without moving the clock.
    for (int pickup = 0; pickup < 20; ++pickup) {
        run().Tools().RecordHandPickup(1, now, 1.0f);
    }
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 20);
    EXPECT_EQ(run().Tools().GhostHandCount(), 6);
    // Ten seconds exceed the rhythm window, so the stacks lapse and the sixth hand goes with them.
    now += 10.0f;
    EXPECT_EQ(run().Tools().GhostHandCount(), 5);
}

// The fixture tree under vault-1.2: its bonuses are known, so rates and durations are exact.
class HandRhythmTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(FixtureVaultLevel());
    }
};

TEST_F(HandRhythmTest, HandRhythmBuildsToTwentyStacksWithinItsWindow) {
    // Recorded before 1002 is learned, so this pickup must leave no stack behind.
    run().Tools().RecordHandPickup(1, now, 1.0f);
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 0);
    LearnWithPrerequisites({1002});
    const float start = now;
    // One pickup a second stays inside the 1.5 s window, and the 21st shows that the count stops
    // at twenty.
    for (int pickup = 0; pickup < 21; ++pickup) {
        now = start + static_cast<float>(pickup);
        run().Tools().RecordHandPickup(1, now, 1.0f);
    }
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 20);
    const float last = now;
    now = last + 1.4f; // the window: the interval plus a 0.5 s grace
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 20);
    // The end of the window is exclusive: at 1.4 s the stacks still hold, at exactly 1.5 s they
    // are gone.
    now = last + 1.5f;
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 0);
    // After a lapse the count starts again from one and does not return to the earlier twenty.
    run().Tools().RecordHandPickup(1, now, 1.0f);
    EXPECT_EQ(run().Tools().HandRhythmStacks(), 1);
}

struct RhythmCase {
    const char* name;
    bool keepRolling;
    std::int32_t amount;
    bool interrupt;
    std::int32_t stacks;
};

TEST_F(HandRhythmTest, EmptyPickupsAndInterruptionsKeepTheRhythmOnlyWithKeepRolling) {
    // Each case begins with three stacks. An empty pickup never adds one: it leaves 3 with keep
    // rolling and clears them without it. The interruption cases first add a fourth stack, which
    // is then kept or lost.
    const RhythmCase cases[] = {
        {"an empty pickup", false, 0, false, 0},
        {"an empty pickup with keep rolling", true, 0, false, 3},
        {"an interruption", false, 1, true, 0},
        {"an interruption with keep rolling", true, 1, true, 4},
    };
    for (const RhythmCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        LearnWithPrerequisites({1002});
        if (c.keepRolling) {
            LearnWithPrerequisites({1006});
        }
        for (int pickup = 0; pickup < 3; ++pickup) {
            run().Tools().RecordHandPickup(1, now, 0.5f);
        }
        run().Tools().RecordHandPickup(c.amount, now, 0.5f);
        if (c.interrupt) {
            run().Tools().InterruptHandRhythm();
        }
        EXPECT_EQ(run().Tools().HandRhythmStacks(), c.stacks);
        // An explicit reset clears the stacks even with keep rolling, unlike an interruption.
        run().Tools().ResetHandRhythm();
        EXPECT_EQ(run().Tools().HandRhythmStacks(), 0);
    }
}

class MasterGripTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(FixtureVaultLevel());
        LearnWithPrerequisites({1021});
    }
};

TEST_F(MasterGripTest, ATwoHandedPullPlaysItsStreakOnTopOfItsBudget) {
    const ToolDefinition hands = run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Hands));
    EXPECT_EQ(run().Tools().TwoHandedCoinBudget(hands, 0), 10); // (8 + 2) coins beat 2.5% of the bag
    // Without node 30023 a streak has no effect, so ten successes give the same budget as none.
    EXPECT_EQ(run().Tools().TwoHandedCoinBudget(hands, 10), 10);
    LearnWithPrerequisites({30023});
    // Each level adds half of the budget: 10 x (1 + 2 x 0.5) = 20. At level 10 that would be 60,
    // which the bag limit cuts to 37.
    EXPECT_EQ(run().Tools().TwoHandedCoinBudget(hands, 2), 20);
    EXPECT_EQ(run().Tools().TwoHandedCoinBudget(hands, 10), 37); // never past one and a half bags
}

TEST_F(MasterGripTest, GripLevelsRiseToTheirMaximumAndNarrowTheSweetSpot) {
    run().Tools().RecordMasterGripSuccess();
    EXPECT_EQ(run().Tools().MasterGripBonusLevel(), 0);
    LearnWithPrerequisites({30023});
    // Five successes are recorded to pass the maximum of three levels.
    for (int success = 0; success < 5; ++success) {
        run().Tools().RecordMasterGripSuccess();
    }
    EXPECT_EQ(run().Tools().MasterGripBonusLevel(), 3);
    // Three levels give 1 + 3 x 0.5 = 2.5 times the coins and 15% more radius, but cut the sweet
    // window from 0.14 s to 0.11 s, so a longer streak is harder to keep.
    EXPECT_FLOAT_EQ(run().Tools().MasterGripMultiplier(), 1.0f + 3.0f * 0.5f);
    EXPECT_FLOAT_EQ(run().Tools().MasterGripRadiusMultiplier(), 1.15f);
    EXPECT_FLOAT_EQ(run().Tools().TwoHandedSweetWindow(), 0.14f - 0.03f);
    run().Tools().ResetMasterGrip();
    EXPECT_EQ(run().Tools().MasterGripBonusLevel(), 0);
}

} // namespace
} // namespace velmora::test
