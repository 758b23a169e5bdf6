/*
 * Covers a skill tree that takes its nodes either from authored data or from a built-in vault
 * catalog, and answers the same questions for both: nodes, routes, roots, budgets and points
 * earned for collected coins. Authored nodes are converted into skill definitions on demand, and
 * OnEdited has to follow a later change so that they are converted again. Trees come from code,
 * from JSON text or from a level asset, and loading returns null with a logged warning when the
 * data is refused. The vault tests pin fixed budgets, so they depend on the real catalogs.
 */
#include "progression/SkillTreeDefinition.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

// Builds a node with just the fields the tests need. A parent of -1 means that the node has none,
// as for a root.
AuthoredSkill Skill(std::int32_t id, std::int32_t branch, std::int32_t tier, std::int32_t lane, std::int32_t parent,
                    std::int32_t cost = 1) {
    AuthoredSkill skill;
    skill.id = id;
    skill.name = "Skill " + std::to_string(id);
    skill.branch = branch;
    skill.tier = tier;
    skill.lane = lane;
    skill.parentId = parent;
    skill.cost = cost;
    return skill;
}

// A small authored tree: one branch, a root and a lane of two nodes listed out of tier order.
void FillAuthoredTree(SkillTreeDefinition& tree) {
    tree.name = "Mine tree";
    tree.id = "level-2";
    tree.branches = {{"DIGGING", 1000000}};
    tree.nodes = {Skill(1000000, 0, 0, 0, -1), Skill(1000002, 0, 2, 0, 1000001, 2), Skill(1000001, 0, 1, 0, 1000000)};
    tree.pointThresholds = {100, 300};
}

std::vector<std::int32_t> Ids(const std::vector<const SkillDefinition*>& nodes) {
    std::vector<std::int32_t> ids;
    for (const SkillDefinition* node : nodes) {
        ids.push_back(ToInt(node->Id()));
    }
    return ids;
}

// One coin total with the expected points, the coins left towards the next point and the full
// price of that point. For 150 coins the threshold of 100 gives one point, 50 are left over, and
// the next point costs 300 - 100 = 200. Past the last threshold the points stay at 2, the
// remainder is 0 and the price is the freeplay cost of 25000. A negative total counts as zero.
struct AuthoredPointsCase {
    std::int32_t collected;
    std::int32_t points;
    std::int32_t remainder;
    std::int32_t required;
};

TEST(SkillTreeDefinitionTests, AuthoredPointsCountTheThresholdsReached) {
    SkillTreeDefinition tree;
    FillAuthoredTree(tree);
    const AuthoredPointsCase cases[] = {
        {-5, 0, 0, 100},   {0, 0, 0, 100},     {99, 0, 99, 100},      {100, 1, 0, 200},
        {150, 1, 50, 200}, {300, 2, 0, 25000}, {999999, 2, 0, 25000},
    };
    for (const AuthoredPointsCase& c : cases) {
        // The -1 is a value that no row expects, so an output that PointsAt failed to write would
        // show up.
        std::int32_t remainder = -1;
        std::int32_t required = -1;
        SCOPED_TRACE(c.collected);
        EXPECT_EQ(tree.PointsAt(c.collected, remainder, required), c.points);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(required, c.required);
    }
}

TEST(SkillTreeDefinitionTests, AuthoredBudgetsComeFromTheThresholds) {
    SkillTreeDefinition tree;
    FillAuthoredTree(tree);
    // One point for each threshold, and the last threshold is the coin total at which the final
    // point is reached.
    EXPECT_EQ(tree.RunPointBudget(), 2);
    EXPECT_EQ(tree.FinalPointCoins(), 300);
    EXPECT_EQ(tree.MaximumPointCost(), 25000);
    // A freeplay cost of zero is raised to 1, so a point never comes for free.
    tree.freeplayPointCost = 0;
    EXPECT_EQ(tree.MaximumPointCost(), 1);
    // With no thresholds left the final total is 0, so the last element must not be read from an
    // empty list.
    tree.pointThresholds.clear();
    EXPECT_EQ(tree.FinalPointCoins(), 0);
}

TEST(SkillTreeDefinitionTests, AuthoredNodesConvertInOrderWithLookupRoutesAndCosts) {
    SkillTreeDefinition tree;
    FillAuthoredTree(tree);
    ASSERT_EQ(tree.All().size(), 3u);
    EXPECT_EQ(tree.All()[1].Id(), ToSkillId(1000002));
    // The three nodes cost 1 + 2 + 1.
    EXPECT_EQ(tree.TotalPointCost(), 4);
    ASSERT_NE(tree.Get(ToSkillId(1000001)), nullptr);
    EXPECT_EQ(tree.Get(ToSkillId(1000001))->Parent(), ToSkillId(1000000));
    EXPECT_FALSE(tree.Get(ToSkillId(1000000))->Parent().has_value());
    EXPECT_EQ(tree.Get(ToSkillId(1000003)), nullptr);
    // Authored lanes keep the authored order rather than sorting by tier; the root is never part of one.
    EXPECT_EQ(Ids(tree.DevelopmentRoute(0, 1)), (std::vector<std::int32_t>{1000002, 1000001}));
    // The second argument is not the lane number stored in a node: the nodes authored in lane 0
    // are found under 1, and 0 is empty here.
    EXPECT_TRUE(tree.DevelopmentRoute(0, 0).empty());
    EXPECT_EQ(tree.RootId(0), ToSkillId(1000000));
    EXPECT_THROW(tree.RootId(1), std::out_of_range);
    EXPECT_FALSE(tree.IsVault());
}

TEST(SkillTreeDefinitionTests, AuthoredRewardsParentsAndDescriptionsFollowTheNodeFlags) {
    AuthoredSkill skill = Skill(1000005, 0, 1, 0, -1);
    skill.description = "Digging speed x1.5.";
    // The reward is set while grantsItem is still false, so the first build has to leave it out.
    // Only the build after the flag is set carries the shovel.
    skill.reward = ItemId::Shovel;
    skill.excludesId = 1000006;
    skill.mastery = true;
    skill.requiredIds = {1000000};
    const SkillDefinition withoutGrant = skill.Build();
    EXPECT_FALSE(withoutGrant.Reward().has_value());
    EXPECT_EQ(withoutGrant.Excludes(), ToSkillId(1000006));
    EXPECT_EQ(withoutGrant.Description(), "Digging speed increases by 50%.");
    EXPECT_TRUE(withoutGrant.IsKeystone());
    EXPECT_EQ(withoutGrant.SourceId(), ToSkillId(1000005));
    ASSERT_EQ(withoutGrant.Requires().size(), 1u);
    skill.grantsItem = true;
    EXPECT_EQ(skill.Build().Reward(), ItemId::Shovel);
}

TEST(SkillTreeDefinitionTests, EditingAnAuthoredTreeRebuildsItsNodes) {
    SkillTreeDefinition tree;
    FillAuthoredTree(tree);
    // This first call converts the three nodes before the edit, so the test covers a rebuild and
    // not just a first build.
    EXPECT_EQ(tree.All().size(), 3u);
    tree.nodes.push_back(Skill(1000009, 0, 3, 1, 1000002, 5));
    tree.OnEdited();
    EXPECT_EQ(tree.All().size(), 4u);
    // The earlier total of 4 plus 5 for the added node.
    EXPECT_EQ(tree.TotalPointCost(), 9);
    EXPECT_NE(tree.Get(ToSkillId(1000009)), nullptr);
}

TEST(SkillTreeDefinitionTests, TwoAuthoredNodesWithOneIdFailOnFirstLookup) {
    SkillTreeDefinition tree;
    FillAuthoredTree(tree);
    // Adding the second node raises nothing by itself, because nodes is a plain list. The clash of
    // ids appears when the lookup is made.
    tree.nodes.push_back(Skill(1000001, 0, 1, 0, 1000000));
    EXPECT_THROW(tree.Get(ToSkillId(1000001)), std::logic_error);
}

TEST(SkillTreeDefinitionTests, OlderVaultTreesAreFixedInstancesWithVaultBudgets) {
    const SkillTreeDefinition& legacy = SkillTreeDefinition::LegacyVault();
    const SkillTreeDefinition& v11 = SkillTreeDefinition::V11Vault();
    // Comparing addresses shows that two calls hand out the same tree, not equal copies.
    EXPECT_EQ(&legacy, &SkillTreeDefinition::LegacyVault());
    EXPECT_EQ(legacy.Id(), "vault-release-1.0");
    EXPECT_EQ(legacy.name, "Vault v1.0 release");
    EXPECT_TRUE(legacy.IsVault());
    EXPECT_TRUE(legacy.IsLegacyVault());
    EXPECT_EQ(v11.Id(), "vault");
    EXPECT_EQ(v11.name, "Vault v1.1 snapshot");
    EXPECT_FALSE(v11.IsLegacyVault());
    for (const SkillTreeDefinition* tree : {&legacy, &v11}) {
        EXPECT_EQ(tree->RootId(3), ToSkillId(1300));
        EXPECT_EQ(tree->RunPointBudget(), 125);
        EXPECT_EQ(tree->MaximumPointCost(), 25704);
        EXPECT_EQ(tree->FinalPointCoins(), 900000);
        EXPECT_NO_THROW(tree->Validate());
    }
}

TEST(SkillTreeDefinitionTests, VaultTreesCountPointsByTheirCatalog) {
    std::int32_t remainder = -1;
    std::int32_t required = -1;
    EXPECT_EQ(SkillTreeDefinition::V11Vault().PointsAt(900000, remainder, required), 125);
    EXPECT_EQ(remainder, 0);
    EXPECT_EQ(required, 25704);
    // This tree has no authored nodes, branches or thresholds, so the price of 25 for the first
    // point and the root of branch 6 must come from the catalog.
    SkillTreeDefinition current;
    current.id = "vault-1.2";
    current.useVaultCatalog = true;
    EXPECT_EQ(current.PointsAt(0, remainder, required), 0);
    EXPECT_EQ(required, 25);
    EXPECT_EQ(current.RootId(6), ToSkillId(1600));
}

TEST(SkillTreeDefinitionTests, TheVaultLevelTreeAssetLoadsAsTheCurrentCatalog) {
    // This reads the real level asset, so the test fails if that asset is moved, renamed or edited
    // to another id.
    const std::unique_ptr<SkillTreeDefinition> tree = SkillTreeDefinition::Load("Levels/SkillTrees/VaultSkillTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Id(), "vault-1.2");
    EXPECT_TRUE(tree->IsVault());
    EXPECT_FALSE(tree->IsLegacyVault());
    EXPECT_EQ(tree->RunPointBudget(), 125);
}

TEST(SkillTreeDefinitionTests, AnAuthoredAssetReadsItsFieldsWithTheirDefaults) {
    // The second argument supplies the tree's name, as the JSON holds none. The first node leaves
    // out most fields to show the defaults: a cost of 1, and -1 for no parent and no exclusion.
    // The unknown field is ignored, so it does not make the load fail.
    const std::unique_ptr<SkillTreeDefinition> tree = SkillTreeDefinition::FromJson(R"({
        "id": "level-2",
        "branches": [{"name": "DIGGING", "rootId": 1000000}],
        "nodes": [
            {"id": 1000000, "name": "Start"},
            {"id": 1000001, "name": "Deeper", "cost": 2, "tier": 1, "parentId": 1000000, "requires": [1000000],
             "icon": 1, "grantsItem": true, "reward": 1, "minimumCoins": 50, "bonuses": {"CarryGrowth": 0.5}}
        ],
        "pointThresholds": [10, 40],
        "unknownField": true
    })",
                                                                                    "Mine tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->name, "Mine tree");
    EXPECT_EQ(tree->freeplayPointCost, 25000);
    ASSERT_EQ(tree->nodes.size(), 2u);
    EXPECT_EQ(tree->nodes[0].cost, 1);
    EXPECT_EQ(tree->nodes[0].parentId, -1);
    EXPECT_EQ(tree->nodes[0].excludesId, -1);
    const SkillDefinition& deeper = tree->All()[1];
    EXPECT_EQ(deeper.Cost(), 2);
    EXPECT_EQ(deeper.Parent(), ToSkillId(1000000));
    EXPECT_EQ(deeper.Icon(), ItemId::Shovel);
    EXPECT_EQ(deeper.Reward(), ItemId::Shovel);
    EXPECT_EQ(deeper.MinimumCoins(), 50);
    EXPECT_FLOAT_EQ(deeper.Bonuses().CarryGrowth, 0.5f);
    ASSERT_EQ(deeper.Requires().size(), 1u);
}

TEST(SkillTreeDefinitionTests, AnAssetThatFailsValidationIsRefusedWithItsMessage) {
    // Declared before the subscription because the listener writes to it by reference; locals are
    // destroyed in reverse order, so the list outlives the subscription.
    std::vector<std::string> warnings;
    const engine::Subscription subscription =
        engine::Log::MessageLogged().Subscribe([&](engine::LogType type, const std::string& message) {
            if (type == engine::LogType::Warning) {
                warnings.push_back(message);
            }
        });
    // Thresholds must rise from above zero, so a first threshold of 0 is refused although 10
    // follows it.
    EXPECT_EQ(SkillTreeDefinition::FromJson(R"({"id": "x", "pointThresholds": [0, 10]})", "Bad tree"), nullptr);
    EXPECT_EQ(SkillTreeDefinition::FromJson("not json", "Broken tree"), nullptr);
    EXPECT_EQ(SkillTreeDefinition::Load("Levels/SkillTrees/NoSuchTree"), nullptr);
    // At least one warning for each of the three failed loads, with room for extra ones. It has to
    // stop the test when the list is short, since the next line reads its first entry.
    ASSERT_GE(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("Point thresholds must increase in Bad tree"), std::string::npos);
}

} // namespace
} // namespace velmora
