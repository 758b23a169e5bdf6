/*
 * Covers how a skill node is built from a draft and how its texts are reworded for players. The
 * constructor takes the draft, passes the description through the tooltip rewriting unless the
 * draft marks it as plain, and fills in defaults such as the node's own id as its source. ToDraft
 * goes the other way, so a node can be taken apart and built again. The remaining tests cover the
 * milestone labels and the adding of bonuses.
 */
#include "progression/SkillCatalog.h"
#include "progression/SkillDefinition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// One rewriting example: the input text and the exact text expected back. The percentage is the
// factor minus one, times 100, so x4.95 gives 395 and x0.8 gives a decrease of 20. The x has to
// come before the number and start the word, which is why "2x" and "box3" are left alone.
struct TooltipCase {
    const char* text;
    const char* plain;
};

constexpr TooltipCase PlainWording[] = {
    {"Bag capacity x4.95.", "Bag capacity increases by 395%."},
    {"pickup speed x0.8", "tool speed decreases by 20%"},
    {"Deposit speed x1.8.", "Deposit speed increases by 80%."},
    {"Bag capacity x1.65.", "Bag capacity increases by 65%."},
    {"Reach x1 here", "Reach increases by 0% here"},
    {"Max x2 and 2x and box3", "Max increases by 100% and 2x and box3"},
    {"All tool reach +8%.", "All tools: reach +8%."},
    {"Pickup speed +5%; coin limit per pickup +14%.", "Tool speed +5%; coins collected per use +14%."},
    {"Lightning coin limits per patch +10%.", "Lightning coins collected per patch +10%."},
    {"Heavy-strike coin limits rise; its coin limit too.",
     "Heavy-strike coins collected rise; its coins collected too."},
    {"Deposit intake +0.5 m; intake radius too.", "Deposit distance +0.5 m; deposit distance too."},
    // The terms are replaced in a fixed order, so "intake range" goes first even after "Deposit".
    {"Deposit intake range +0.5 m.", "Deposit deposit distance +0.5 m."},
    {"chance +4 percentage points", "chance +4%"},
};

TEST(SkillDefinitionTests, PlainTooltipRewritesMultipliersAndTechnicalTerms) {
    // The input is printed on a failure, since the loop gives the rows no names.
    for (const TooltipCase& c : PlainWording) {
        EXPECT_EQ(SkillCatalog::PlainTooltip(c.text), c.plain) << c.text;
    }
}

TEST(SkillDefinitionTests, ANodeWithoutSourceIdOrLinksReportsItsOwnIdAndEmptyLists) {
    const SkillDefinition node(SkillDraft{.id = ToSkillId(1101), .name = "Deeper bag 1", .description = "x1.65"});
    EXPECT_EQ(node.SourceId(), ToSkillId(1101));
    EXPECT_TRUE(node.Connections().empty());
    EXPECT_TRUE(node.Requires().empty());
    // A node without a parent reports an empty optional, not an id of zero.
    EXPECT_FALSE(node.Parent().has_value());
}

TEST(SkillDefinitionTests, DescriptionsAreRewrittenUnlessMarkedPlain) {
    const SkillDefinition rewritten(SkillDraft{.id = ToSkillId(1101), .description = "Bag capacity x1.65."});
    EXPECT_EQ(rewritten.Description(), "Bag capacity increases by 65%.");
    // The same text as above, so the flag alone accounts for the different result.
    const SkillDefinition kept(
        SkillDraft{.id = ToSkillId(1101), .description = "Bag capacity x1.65.", .plainDescription = true});
    EXPECT_EQ(kept.Description(), "Bag capacity x1.65.");
}

TEST(SkillDefinitionTests, MilestoneLabelsPreferMasteryThenMechanic) {
    // Both flags are set to show which label wins.
    const SkillDefinition both(SkillDraft{.id = ToSkillId(1002), .keystone = true, .mechanic = true});
    EXPECT_EQ(both.MilestoneLabel(), "MASTERY");
    EXPECT_TRUE(both.IsMilestone());

    // The draft sets no mechanic flag, so the answer comes from the id: 1621 counts as a mechanic
    // by itself. The node after it has an id without that property and needs the flag.
    const SkillDefinition fixedMechanic(SkillDraft{.id = ToSkillId(1621)});
    EXPECT_TRUE(fixedMechanic.IsMechanic());
    EXPECT_EQ(fixedMechanic.MilestoneLabel(), "NEW MECHANIC");

    const SkillDefinition markedMechanic(SkillDraft{.id = ToSkillId(1000001), .mechanic = true});
    EXPECT_EQ(markedMechanic.MilestoneLabel(), "NEW MECHANIC");

    const SkillDefinition plain(SkillDraft{.id = ToSkillId(1001)});
    EXPECT_FALSE(plain.IsMilestone());
    EXPECT_EQ(plain.MilestoneLabel(), "IMPROVEMENT");
}

TEST(SkillDefinitionTests, ASourceIdIsKeptAndADraftRebuildsTheSameNode) {
    SkillBonuses bonuses;
    // Bonuses are added up, so a growth given as a logarithm combines like a product of factors:
    // log 1.65 + log 1.65 = log 2.7225.
    bonuses.CarryGrowth = std::log(1.65f);
    const SkillDefinition node(SkillDraft{.id = ToSkillId(11015),
                                          .name = "Deep reserves",
                                          .description = "x2",
                                          .cost = 3,
                                          .branch = 1,
                                          .tier = 7,
                                          .lane = -1,
                                          .icon = ItemId::Backpack,
                                          .parent = ToSkillId(1106),
                                          .bonuses = bonuses,
                                          .requiredSkills = {ToSkillId(1100)},
                                          .sourceId = ToSkillId(1107)});
    EXPECT_EQ(node.SourceId(), ToSkillId(1107));
    // The description was already rewritten when the first node was built. Going through a draft
    // and the constructor again must leave it as it is, not alter it a second time.
    const SkillDefinition copy(node.ToDraft());
    EXPECT_EQ(copy.Id(), node.Id());
    EXPECT_EQ(copy.SourceId(), node.SourceId());
    EXPECT_EQ(copy.Description(), "increases by 100%");
    EXPECT_EQ(copy.Parent(), node.Parent());
    EXPECT_EQ(copy.Bonuses(), node.Bonuses());
    ASSERT_EQ(copy.Requires().size(), 1u);
    EXPECT_EQ(copy.Requires()[0], ToSkillId(1100));
}

TEST(SkillDefinitionTests, BonusesAddFieldByField) {
    // The total starts from zero in the fields checked here. CarryGrowth is set in both parts and
    // sums to 0.75, RushDuration and Intake in one part each, and DepositGrowth in neither, which
    // would reveal a value added to the wrong field.
    SkillBonuses total;
    SkillBonuses first;
    first.CarryGrowth = 0.5f;
    first.RushDuration = 2.0f;
    SkillBonuses second;
    second.CarryGrowth = 0.25f;
    second.Intake = 0.15f;
    total.Add(first);
    total.Add(second);
    EXPECT_FLOAT_EQ(total.CarryGrowth, 0.75f);
    EXPECT_FLOAT_EQ(total.RushDuration, 2.0f);
    EXPECT_FLOAT_EQ(total.Intake, 0.15f);
    EXPECT_FLOAT_EQ(total.DepositGrowth, 0.0f);
}

} // namespace
} // namespace velmora
