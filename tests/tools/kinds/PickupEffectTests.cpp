/*
 * Covers the extra effects a pickup can set off and the labels that announce them. A hand pickup
 * counts towards a guaranteed heavy strike, which takes more coins from the pile and shows a label
 * with their number. The controller keeps a short list of such labels, and an overlay turns them
 * into text on the screen, with scale, lift and opacity worked out from a label's age. Times are
 * passed in by the tests, so no frame has to run for a label to age.
 */
#include "tools/TechniqueScene.h"

#include "run/ToolSkills.h"

#include "tools/visuals/WorldProcLabels.h"

#include "engine/gui/canvas/Shadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/canvas/Text.h"

#include <string>

namespace velmora::test {
namespace {

class HeavyStrike : public TechniqueScene {
protected:
    void SetUp() override {
        TechniqueScene::SetUp();
        // The second node brings the strike's random chance to zero, so a strike in these tests
        // can come only from the guarantee.
        Learn({RunSkillNodes::HeavyStrike, HeavyNeverRollsNode});
        Stand(1.0f, ToolId::Hands);
        point = PileTop(PileSize / 2, 3);
        hands = tools->GetEffectiveTool(ToolId::Hands);
    }
    engine::Vector3 point;
    ToolDefinition hands;
};

// With a guarantee of N, the first N - 1 pickups return 0 and the Nth strikes. All carry the same
// time, so the guarantee depends on the number of pickups and not on time passing between them.
TEST_F(HeavyStrike, TheNthReadyPickupStrikesEvenThoughEveryRollFails) {
    ASSERT_EQ(run().Tools().HeavyStrikeRollChance(hands), 0.0f);
    const int guarantee = run().Tools().HeavyStrikeReadyCollections(hands);
    ASSERT_GT(guarantee, 1);
    for (int pickup = 1; pickup < guarantee; ++pickup) {
        EXPECT_EQ(tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.0f), 0) << pickup;
    }
    const int struck = tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.0f);
    EXPECT_GT(struck, 0);
    EXPECT_EQ(tools->PickupEffects().LastHeavyCoins(), struck);
    ASSERT_EQ(tools->PickupEffects().ProcWidgets().size(), 1u);
    EXPECT_EQ(tools->PickupEffects().ProcWidgets()[0].Text, "HEAVY STRIKE\n+" + std::to_string(struck));
    ExpectConserved();
    // The strike restarts the count: the next pickups within the recovery roll nothing.
    EXPECT_EQ(tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.1f), 0);
}

// The loop stops one short of the guarantee, so the next pickup that counts must strike. The empty
// one is tried first while the line is still clear, then one that has a coin but a box halfway
// between the eye and the point.
TEST_F(HeavyStrike, AnEmptyPickupAFullBagOrABlockedLineStartsNothing) {
    const int guarantee = run().Tools().HeavyStrikeReadyCollections(hands);
    for (int pickup = 1; pickup < guarantee; ++pickup) {
        tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.0f);
    }
    // Each of these would be the guaranteed strike if it counted.
    EXPECT_EQ(tools->PickupEffects().ResolvePickupEffects(point, hands, 0, 10.0f), 0);
    MakeBox("Blocker", Eye() + (point - Eye()) * 0.5f, {2.0f, 2.0f, 0.1f});
    EXPECT_EQ(tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.0f), 0);
    EXPECT_EQ(PileCoins(), startCoins);
    EXPECT_TRUE(tools->PickupEffects().ProcWidgets().empty());
}

// The bag is filled only after the counting pickups, so that they count as usual and the full bag
// is the one thing that holds back the strike.
TEST_F(HeavyStrike, AFullBagStartsNothing) {
    const int guarantee = run().Tools().HeavyStrikeReadyCollections(hands);
    for (int pickup = 1; pickup < guarantee; ++pickup) {
        tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.0f);
    }
    run().CollectCoinsImmediately(run().CarryCapacity());
    EXPECT_EQ(tools->PickupEffects().ResolvePickupEffects(point, hands, 1, 10.0f), 0);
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

// All five labels start at the same time, so none has run out. The list holds four, and the fifth
// pushes out the first, which leaves L2 to L5 in their order. They share the last argument 0 and
// still stay separate labels.
TEST_F(ProcLabels, AFifthLabelDropsTheOldestEvenWhileItStillShows) {
    for (int label = 1; label <= 5; ++label) {
        tools->PickupEffects().ShowProcWidget("L" + std::to_string(label), {0.0f, 0.0f, static_cast<float>(label)},
                                              gold, 1.0f, 0);
    }
    ASSERT_EQ(tools->PickupEffects().ProcWidgets().size(), 4u);
    EXPECT_EQ(tools->PickupEffects().ProcWidgets().front().Text, "L2");
    EXPECT_EQ(tools->PickupEffects().ProcWidgets().back().Text, "L5");
}

// The last argument ties a label to its volley: a second call with 7 updates the entry already
// there, while 0 always adds one. Text, colour and time of change are replaced, but the position
// stays, so the label doesn't jump about as its total grows.
TEST_F(ProcLabels, AVolleysLabelGrowsInPlaceAndReplaysItsPopInOnlyAfterEightyFiveHundredths) {
    tools->PickupEffects().ShowProcWidget("MAGNET PULSE\n+10", {1.0f, 2.0f, 3.0f}, gold, 1.0f, 7);
    tools->PickupEffects().ShowProcWidget("Other", {0.0f, 0.0f, 0.0f}, gold, 1.2f, 0);
    tools->PickupEffects().ShowProcWidget("MAGNET PULSE\n+25", {9.0f, 9.0f, 9.0f}, violet, 1.5f, 7);
    ASSERT_EQ(tools->PickupEffects().ProcWidgets().size(), 2u);
    const ProcWidget& grown = tools->PickupEffects().ProcWidgets()[0];
    EXPECT_EQ(grown.Text, "MAGNET PULSE\n+25");
    EXPECT_EQ(grown.Position, (engine::Vector3{1.0f, 2.0f, 3.0f})) << "it keeps its place";
    EXPECT_FLOAT_EQ(grown.Started, 1.0f) << "0.5 s since the last change: no new pop-in";
    EXPECT_FLOAT_EQ(grown.Updated, 1.5f);
    EXPECT_FLOAT_EQ(grown.Color.r, 0.85f);
    // The last change was at 1.5, and 2.36 is 0.86 s later, just past the limit of 0.85 s.
    tools->PickupEffects().ShowProcWidget("MAGNET PULSE\n+40", {0.0f, 0.0f, 0.0f}, violet, 2.36f, 7);
    EXPECT_FLOAT_EQ(tools->PickupEffects().ProcWidgets()[0].Started, 2.36f)
        << "0.86 s since the last change: the pop-in replays";
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// The scale grows evenly from 0.75 to 1.1 over 0.07 s, so halfway, at 0.035 s, it is 0.925, and it
// is back at 1 by 0.18 s. The fade takes the last 0.35 s of 0.85 s: at 0.675 s, 0.175 s are left
// and the opacity is 0.5. At 0.85 s exactly the label no longer counts as live.
TEST(WorldProcLabelLook, ALabelPopsFromThreeQuartersToOnePointOneAndSettlesThenFadesOverItsLastThirtyFiveHundredths) {
    // Start and last change are both 1.0, so the pop-in and the fade are measured from the same
    // moment.
    const ProcWidget label{"HEAVY STRIKE\n+5", 1.0f, 1.0f, 0, engine::Vector3{0.0f}, engine::Color{}};
    struct Case {
        float age;
        float scale;
        float alpha;
        bool live;
    };
    for (const Case c :
         {Case{0.0f, 0.75f, 0.0f, true}, Case{0.035f, 0.925f, 1.0f, true}, Case{0.07f, 1.1f, 1.0f, true},
          Case{0.18f, 1.0f, 1.0f, true}, Case{0.675f, 1.0f, 0.5f, true}, Case{0.85f, 1.0f, 0.0f, false}}) {
        const WorldProcLabels::Look look = WorldProcLabels::LookAt(label, 1.0f + c.age);
        EXPECT_NEAR(look.Scale, c.scale, 1e-4f) << c.age;
        EXPECT_NEAR(look.Alpha, c.alpha, 1e-4f) << c.age;
        EXPECT_EQ(look.Live, c.live) << c.age;
        // The lift rises steadily at 24 a second and doesn't slow down with the fade, reaching
        // 20.4 at the end.
        EXPECT_NEAR(look.Lift, 24.0f * c.age, 1e-3f) << c.age;
    }
}

TEST_F(ProcLabels, TheOverlayShowsALabelInFrontOfTheCameraWithItsCaptionSmallerAndHidesOneBehindIt) {
    const engine::Vector3 ahead = Eye() + camera->GetTransform().Forward() * 2.0f;
    tools->PickupEffects().ShowProcWidget("HEAVY STRIKE\n+5", ahead, gold, 1.0f, 0);
    // The overlay is looked up after a label has been shown, and it must be an object without a
    // parent.
    auto* labels = engine::SceneManager::FindObjectOfType<WorldProcLabels>();
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->GetGameObject().Name(), "Perk pops overlay");
    EXPECT_EQ(labels->GetGameObject().Parent(), nullptr) << "it leaves the controller";
    labels->Present(1.2f);
    ASSERT_NE(labels->Face(0), nullptr);
    EXPECT_TRUE(labels->Face(0)->GetGameObject().ActiveSelf());
    // Only the first line gets the smaller size tag; the line break and the coin count after it
    // stay as they were.
    EXPECT_EQ(labels->Face(0)->GetText(), "<size=24>HEAVY STRIKE</size>\n+5");
    const engine::Vector3 behind = Eye() - camera->GetTransform().Forward() * 2.0f;
    tools->PickupEffects().ShowProcWidget("LIGHTNING\n+3", behind, gold, 1.2f, 0);
    labels->Present(1.3f);
    // Either outcome is accepted: no text made for the second label yet, or one that is switched
    // off.
    EXPECT_TRUE(labels->Face(1) == nullptr || !labels->Face(1)->GetGameObject().ActiveSelf());
    // The first label was last changed at 1.0, so it is now 1 s old and has run out.
    labels->Present(2.0f);
    EXPECT_FALSE(labels->Face(0)->GetGameObject().ActiveSelf()) << "0.85 s after its last change";
}

// The outline is made of four shadows, one for each diagonal. Their colour must stay dark, with
// red below 0.05, although the label's own red is 0.85, so the shade can't simply be the label's
// colour.
TEST_F(ProcLabels, ALabelIsOutlinedInItsDarkShadeOnEveryDiagonalSoItReadsOverGoldInAnyColour) {
    tools->PickupEffects().ShowProcWidget("MAGNET PULSE\n+12", Eye() + camera->GetTransform().Forward() * 2.0f,
                                          engine::Color{0.85f, 0.45f, 1.0f, 1.0f}, 1.0f, 7);
    auto* labels = engine::SceneManager::FindObjectOfType<WorldProcLabels>();
    ASSERT_NE(labels, nullptr);
    labels->Present(1.1f);
    ASSERT_NE(labels->Face(0), nullptr);
    std::vector<engine::Vector2> offsets;
    for (const engine::gui::Shadow* shadow : labels->Face(0)->GetGameObject().GetComponents<engine::gui::Shadow>()) {
        EXPECT_NEAR(shadow->EffectColor().a, 0.9f, 1e-6f);
        EXPECT_LT(shadow->EffectColor().r, 0.05f);
        offsets.push_back(shadow->EffectDistance());
    }
    ASSERT_EQ(offsets.size(), 4u);
    // The order of the components counts for this one alone; the other three corners are looked
    // for anywhere in the list.
    EXPECT_EQ(offsets[0], (engine::Vector2{1.0f, -1.0f})) << "the drop shadow first";
    for (const engine::Vector2 corner :
         {engine::Vector2{-1.0f, 1.0f}, engine::Vector2{1.0f, 1.0f}, engine::Vector2{-1.0f, -1.0f}}) {
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), corner), offsets.end()) << corner.x << ", " << corner.y;
    }
}

} // namespace
} // namespace velmora::test
