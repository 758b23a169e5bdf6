/*
 * Checks the current skill tree as it comes out of the whole build chain: base nodes are expanded
 * into milestone steps, and the steps are then merged into cards. The tests read three results of
 * one shared tree: the cards, the sources that tell which steps each card stands for, and the list
 * of steps before merging. A last test covers the cost and name tables, which work by id alone and
 * need no tree.
 */
#include "progression/LaneCuration.h"
#include "progression/MilestoneExpansion.h"
#include "progression/SignatureCardText.h"
#include "progression/SignatureTree.h"
#include "progression/VaultBaseNodes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace velmora {
namespace {

const SignatureTree& CurrentTree() {
    // Built on the first call and kept until the program ends, so the references and pointers that
    // the tests take into this tree stay valid. It is const because the tests share it.
    static const SignatureTree tree =
        AuthorSignatureTree(ExpandMilestones(BuildBaseNodes(VaultVersion::V12), VaultVersion::V12), VaultVersion::V12);
    return tree;
}

const SignatureSource& SourcesOf(std::int32_t card) {
    for (const SignatureSource& source : CurrentTree().signatureSources) {
        if (ToInt(source.card) == card) {
            return source;
        }
    }
    // There is no source to refer to for an unknown card, so the throw makes the calling test fail
    // with the missing number in its message.
    throw std::out_of_range("no card " + std::to_string(card));
}

std::vector<std::int32_t> Numbers(const std::vector<SkillId>& ids) {
    std::vector<std::int32_t> numbers;
    for (const SkillId id : ids) {
        numbers.push_back(ToInt(id));
    }
    return numbers;
}

TEST(SignatureTreeTests, FourStepsMakeAThreePointCardAndAOnePointCard) {
    // A card carries the id of its last step: 11113 and 11114 are folded into 11115, while 1117
    // stands for itself alone.
    EXPECT_EQ(Numbers(SourcesOf(11115).steps), (std::vector<std::int32_t>{11113, 11114, 11115}));
    EXPECT_EQ(Numbers(SourcesOf(1117).steps), (std::vector<std::int32_t>{1117}));
    // A keystone's 3-point last step always stands alone.
    EXPECT_EQ(Numbers(SourcesOf(11119).steps), (std::vector<std::int32_t>{11117, 11118, 11119}));
    EXPECT_EQ(Numbers(SourcesOf(1118).steps), (std::vector<std::int32_t>{1118}));
    EXPECT_EQ(Numbers(SourcesOf(1108).steps), (std::vector<std::int32_t>{1108}));
}

TEST(SignatureTreeTests, SignatureSourcesCoverEveryStepOnce) {
    // A multiset keeps repeats, so a step that landed in two cards shows up as a difference, just
    // as a dropped step does. A plain set would hide the repeat.
    std::multiset<std::int32_t> merged;
    for (const SignatureSource& source : CurrentTree().signatureSources) {
        for (const SkillId step : source.steps) {
            merged.insert(ToInt(step));
        }
    }
    std::multiset<std::int32_t> input;
    for (const SkillDefinition& step : CurrentTree().legacyDevelopment) {
        input.insert(ToInt(step.Id()));
    }
    EXPECT_EQ(merged, input);
    EXPECT_EQ(CurrentTree().legacyDevelopment.size(), 366u);
}

TEST(SignatureTreeTests, LateSpecialtiesHangUnderTheirParentCards) {
    std::map<std::int32_t, const SkillDefinition*> cards;
    for (const SkillDefinition& card : CurrentTree().cards) {
        cards[ToInt(card.Id())] = &card;
    }
    const std::pair<std::int32_t, std::int32_t> links[] = {{20001, 1008},  {20002, 20001}, {20401, 1408},
                                                           {20402, 20401}, {20501, 1508},  {20502, 20501}};
    for (const auto& [id, parent] : links) {
        // Indexing a map with a missing key inserts a null pointer, so the id is checked before it
        // is dereferenced.
        ASSERT_TRUE(cards.contains(id)) << id;
        EXPECT_EQ(ToInt(*cards[id]->Parent()), parent) << id;
        EXPECT_EQ(cards[id]->Branch(), cards[parent]->Branch()) << id;
        EXPECT_EQ(cards[id]->SourceId(), ToSkillId(id));
    }
    EXPECT_EQ(cards[20002]->MinimumCoins(), 300000);
    EXPECT_EQ(cards[20002]->Cost(), 3);
    ASSERT_EQ(cards[1018]->Requires().size(), 1u);
    EXPECT_EQ(cards[1018]->Requires()[0], ToSkillId(1002));
    ASSERT_EQ(cards[1421]->Requires().size(), 1u);
    EXPECT_EQ(cards[1421]->Requires()[0], ToSkillId(1402));
}

// Fillers complete a lane up to the same end: with nine main cards they ask for 150000, 180000 and
// 300000 coins, with ten only for 180000 and 300000. The last filler is the keystone in both.
TEST(SignatureTreeTests, LaneFillersTakeTheirCostsFromTheLaneLength) {
    std::map<std::int32_t, const SkillDefinition*> cards;
    for (const SkillDefinition& card : CurrentTree().cards) {
        cards[ToInt(card.Id())] = &card;
    }
    // The grip lane holds nine main cards before its three fillers.
    EXPECT_EQ(cards[30021]->MinimumCoins(), 150000);
    EXPECT_EQ(cards[30022]->MinimumCoins(), 180000);
    EXPECT_EQ(cards[30023]->MinimumCoins(), 300000);
    EXPECT_EQ(cards[30023]->Cost(), 4);
    EXPECT_TRUE(cards[30023]->IsKeystone());
    // The nine main cards take the tiers before it, so the first filler lands on tier 10.
    EXPECT_EQ(cards[30021]->Tier(), 10);
    // A lane of ten main cards gets two fillers; the second is its keystone.
    EXPECT_EQ(cards[30101]->MinimumCoins(), 180000);
    EXPECT_EQ(cards[30102]->MinimumCoins(), 300000);
    EXPECT_TRUE(cards[30102]->IsKeystone());
    EXPECT_EQ(cards[30011]->Cost(), 2);
    EXPECT_EQ(cards[30012]->Cost(), 3);
    // The optional synergy shares the number of the card before it.
    EXPECT_EQ(cards[1026]->Tier(), cards[1025]->Tier());
}

TEST(SignatureTreeTests, CostAndNameTablesFallBackToTheAuthoredValues) {
    // The second argument is the authored value, returned when a table has no entry for the id.
    // Card 1005 is lowered from 3 to 1 by the opening table, while 1004 is not listed there and
    // keeps its 2.
    EXPECT_EQ(OpeningHandCost(ToSkillId(1005), 3), 1);
    EXPECT_EQ(EffectBasedCost(ToSkillId(1005), 1), 1);
    EXPECT_EQ(EffectBasedCost(ToSkillId(1004), 2), 1);
    EXPECT_EQ(OpeningHandCost(ToSkillId(1004), 2), 2);
    EXPECT_EQ(EffectBasedCost(ToSkillId(30023), 4), 4);
    EXPECT_EQ(EffectBasedCost(ToSkillId(1006), 1), 4);
    EXPECT_EQ(CoherentCardName(ToSkillId(1428), "x"), "Broad shovel 7");
    EXPECT_EQ(CoherentCardName(ToSkillId(1429), "x"), "x");
    EXPECT_EQ(PreparatoryName(ToSkillId(16219), "x"), "Accelerated flushing");
    EXPECT_EQ(PreparatoryName(ToSkillId(10015), "x"), "Quick wrists");
    EXPECT_EQ(PreparatoryName(ToSkillId(10016), "kept"), "kept");
    EXPECT_EQ(PreparatoryName(ToSkillId(17015), "kept"), "kept");
    // Passing 0 as the authored cost makes a missing entry return 0, so counting the other results
    // gives the number of ids that the table prices. An added or dropped entry changes the total.
    std::int32_t priced = 0;
    for (std::int32_t id = 1000; id < 40000; ++id) {
        priced += EffectBasedCost(ToSkillId(id), 0) != 0 ? 1 : 0;
    }
    EXPECT_EQ(priced, 111);
}

} // namespace
} // namespace velmora
