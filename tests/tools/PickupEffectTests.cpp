/*
 * Checks what a pickup can set off beyond its own coins: a bonus strike that is guaranteed after a
 * counted number of ready pickups, and the short list of labels that announce such effects. The
 * strike cases share one aim point and one tool definition from SetUp, then walk the counter up by
 * calling ResolvePickupEffects repeatedly at the same clock value. The label cases bypass pickups
 * and call ShowProcWidget with explicit times, so no frame has to pass between steps.
 */
#include "tools/TechniqueScene.h"

#include <string>

namespace velmora::test {
namespace {

class HeavyStrike : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        // The second node takes the roll chance to zero, as the first test asserts, so a strike in
        // these cases has to come from the pickup count.
        Learn({RunSkillNodes::HeavyStrike, HeavyNeverRollsNode});
        Stand(1.0f, ToolId::Hands);
        point = PileTop(PileSize / 2, 3);
        hands = tools->GetEffectiveTool(ToolId::Hands);
    }
    engine::Vector3 point;
    ToolDefinition hands;
};

TEST_F(HeavyStrike, TheNthReadyPickupStrikesEvenThoughEveryRollFails) {
    ASSERT_EQ(run().HeavyStrikeRollChance(hands), 0.0f);
    // The guarantee is a one-based pickup number. With a value of 4, the loop makes pickups 1, 2
    // and 3, which return 0, and the call after the loop is the fourth, which strikes. Requiring
    // more than 1 makes sure the loop runs at least once.
    const int guarantee = run().HeavyStrikeReadyCollections(hands);
    ASSERT_GT(guarantee, 1);
    for (int pickup = 1; pickup < guarantee; ++pickup) {
        EXPECT_EQ(tools->ResolvePickupEffects(point, hands, 1, 10.0f), 0) << pickup;
    }
    const int struck = tools->ResolvePickupEffects(point, hands, 1, 10.0f);
    EXPECT_GT(struck, 0);
    EXPECT_EQ(tools->LastHeavyCoins(), struck);
    ASSERT_EQ(tools->ProcWidgets().size(), 1u);
    EXPECT_EQ(tools->ProcWidgets()[0].Text, "HEAVY STRIKE\n+" + std::to_string(struck));
    ExpectConserved();
    // The strike restarts the count: the next pickups within the recovery roll nothing.
    EXPECT_EQ(tools->ResolvePickupEffects(point, hands, 1, 10.1f), 0);
}

TEST_F(HeavyStrike, AnEmptyPickupAFullBagOrABlockedLineStartsNothing) {
    const int guarantee = run().HeavyStrikeReadyCollections(hands);
    for (int pickup = 1; pickup < guarantee; ++pickup) {
        tools->ResolvePickupEffects(point, hands, 1, 10.0f);
    }
    // Each of these would be the guaranteed strike if it counted.
    EXPECT_EQ(tools->ResolvePickupEffects(point, hands, 0, 10.0f), 0);
    // A thin box halfway along the line from the eye to the aim point. The coin count is back to 1
    // here, so the blocked line is what has to stop the strike.
    MakeBox("Blocker", Eye() + (point - Eye()) * 0.5f, {2.0f, 2.0f, 0.1f});
    EXPECT_EQ(tools->ResolvePickupEffects(point, hands, 1, 10.0f), 0);
    EXPECT_EQ(PileCoins(), startCoins);
    EXPECT_TRUE(tools->ProcWidgets().empty());
}

TEST_F(HeavyStrike, AFullBagStartsNothing) {
    const int guarantee = run().HeavyStrikeReadyCollections(hands);
    for (int pickup = 1; pickup < guarantee; ++pickup) {
        tools->ResolvePickupEffects(point, hands, 1, 10.0f);
    }
    // The bag is filled after the counter has reached the last step before the strike, so a result
    // of 0 comes from the full bag and not from too few pickups.
    run().CollectCoinsImmediately(run().CarryCapacity());
    EXPECT_EQ(tools->ResolvePickupEffects(point, hands, 1, 10.0f), 0);
    EXPECT_EQ(PileCoins(), startCoins);
}

class ProcLabels : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        Stand(1.0f, ToolId::Hands);
    }
    const engine::Color gold{1.0f, 0.79f, 0.31f, 1.0f};
    const engine::Color violet{0.85f, 0.45f, 1.0f, 1.0f};
};

TEST_F(ProcLabels, AFifthLabelDropsTheOldestEvenWhileItStillShows) {
    for (int label = 1; label <= 5; ++label) {
        // Five labels with key 0 stay separate entries, and all carry the same time, so none has
        // aged out when L1 is pushed off the front of the list of four.
        tools->ShowProcWidget("L" + std::to_string(label), {0.0f, 0.0f, static_cast<float>(label)}, gold, 1.0f, 0);
    }
    ASSERT_EQ(tools->ProcWidgets().size(), 4u);
    EXPECT_EQ(tools->ProcWidgets().front().Text, "L2");
    EXPECT_EQ(tools->ProcWidgets().back().Text, "L5");
}

TEST_F(ProcLabels, AVolleysLabelGrowsInPlaceAndReplaysItsPopInOnlyAfterEightyFiveHundredths) {
    tools->ShowProcWidget("MAGNET PULSE\n+10", {1.0f, 2.0f, 3.0f}, gold, 1.0f, 7);
    tools->ShowProcWidget("Other", {0.0f, 0.0f, 0.0f}, gold, 1.2f, 0);
    // The shared key 7 makes this an update of the first entry. Text, colour and Updated change,
    // while Position and Started stay.
    tools->ShowProcWidget("MAGNET PULSE\n+25", {9.0f, 9.0f, 9.0f}, violet, 1.5f, 7);
    ASSERT_EQ(tools->ProcWidgets().size(), 2u);
    const ProcWidget& grown = tools->ProcWidgets()[0];
    EXPECT_EQ(grown.Text, "MAGNET PULSE\n+25");
    EXPECT_EQ(grown.Position, (engine::Vector3{1.0f, 2.0f, 3.0f})) << "it keeps its place";
    EXPECT_FLOAT_EQ(grown.Started, 1.0f) << "0.5 s since the last change: no new pop-in";
    EXPECT_FLOAT_EQ(grown.Updated, 1.5f);
    EXPECT_FLOAT_EQ(grown.Color.r, 0.85f);
    // The gap counts from the last update: 2.36 - 1.5 = 0.86 s passes the 0.85 s limit, whereas
    // the earlier update came after 0.5 s.
    tools->ShowProcWidget("MAGNET PULSE\n+40", {0.0f, 0.0f, 0.0f}, violet, 2.36f, 7);
    EXPECT_FLOAT_EQ(tools->ProcWidgets()[0].Started, 2.36f) << "0.86 s since the last change: the pop-in replays";
}

} // namespace
} // namespace velmora::test
