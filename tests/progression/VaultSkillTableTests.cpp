#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"
#include "progression/VaultSkillTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

SkillDefinition Node(std::int32_t id, std::int32_t branch, std::int32_t tier, std::int32_t lane,
                     std::int32_t cost = 1) {
    return SkillDefinition(SkillDraft{.id = ToSkillId(id),
                                      .name = "Node " + std::to_string(id),
                                      .cost = cost,
                                      .branch = branch,
                                      .tier = tier,
                                      .lane = lane,
                                      .plainDescription = true});
}

std::vector<std::int32_t> Ids(std::span<const SkillDefinition* const> route) {
    std::vector<std::int32_t> ids;
    for (const SkillDefinition* node : route) {
        ids.push_back(ToInt(node->Id()));
    }
    return ids;
}

TEST(VaultSkillTableTests, NodeIdsAndRootsFollowTheBranchTrackRankRule) {
    EXPECT_EQ(ToInt(SkillCatalog::NodeId(2, 1, 3)), 1213);
    EXPECT_EQ(ToInt(SkillCatalog::NodeId(0, 0, 1)), 1001);
    EXPECT_EQ(ToInt(LegacySkillCatalog::NodeId(5, 2, 8)), 1528);
    EXPECT_EQ(ToInt(SkillCatalog::RootId(6)), 1600);
    EXPECT_EQ(SkillCatalog::RootId(4), SkillId::UnlockShovel);
    EXPECT_EQ(V11SkillCatalog::RootId(3), SkillId::MovementTraining);
    EXPECT_EQ(SkillCatalog::RankCost(7), 1);
}

TEST(VaultSkillTableTests, MechanicSetIsTheFixedListInEveryVersion) {
    EXPECT_TRUE(SkillCatalog::IsMechanic(ToSkillId(1600)));
    EXPECT_FALSE(SkillCatalog::IsMechanic(ToSkillId(1601)));
    EXPECT_TRUE(LegacySkillCatalog::IsMechanic(ToSkillId(1527)));
    EXPECT_TRUE(V11SkillCatalog::IsMechanic(ToSkillId(1002)));
    EXPECT_FALSE(V11SkillCatalog::IsMechanic(ToSkillId(1001)));
    std::int32_t count = 0;
    for (std::int32_t id = 0; id < 40000; ++id) {
        count += SkillCatalog::IsMechanic(ToSkillId(id)) ? 1 : 0;
    }
    EXPECT_EQ(count, 32);
}

TEST(VaultSkillTableTests, BranchCaptionsAreTheSevenVaultBranches) {
    ASSERT_EQ(SkillCatalog::BranchNames().size(), 7u);
    EXPECT_EQ(SkillCatalog::BranchNames()[0], "MOMENTUM");
    EXPECT_EQ(SkillCatalog::BranchNames()[6], "CHUTES");
    EXPECT_EQ(LegacySkillCatalog::BranchDescriptions()[3], "Support gloves, coverage and automatic bag unloading.");
}

TEST(VaultSkillTableTests, RoutesGroupByBranchAndLaneAndSortByTierKeepingTableOrderForTies) {
    std::vector<SkillDefinition> nodes;
    nodes.push_back(Node(1200, 2, 0, 0)); // root: never in a route
    nodes.push_back(Node(1213, 2, 3, 0));
    nodes.push_back(Node(1211, 2, 1, 0));
    nodes.push_back(Node(12115, 2, 3, 0)); // same tier as 1213, later in the table
    nodes.push_back(Node(1201, 2, 1, -1));
    nodes.push_back(Node(1101, 1, 1, 0));
    const VaultSkillTable table(VaultCatalogContent{std::move(nodes)});

    EXPECT_EQ(Ids(table.DevelopmentRoute(2, 1)), (std::vector<std::int32_t>{1211, 1213, 12115}));
    EXPECT_EQ(Ids(table.DevelopmentRoute(2, 0)), (std::vector<std::int32_t>{1201}));
    EXPECT_EQ(Ids(table.DevelopmentRoute(1, 1)), (std::vector<std::int32_t>{1101}));
    EXPECT_TRUE(table.DevelopmentRoute(2, 2).empty());
    EXPECT_TRUE(table.DevelopmentRoute(6, 0).empty());
}

TEST(VaultSkillTableTests, LookupAndTotalCostCoverEveryNode) {
    std::vector<SkillDefinition> nodes;
    nodes.push_back(Node(1000, 0, 0, 0, 1));
    nodes.push_back(Node(1001, 0, 1, -1, 3));
    nodes.push_back(Node(20001, 0, 9, 0, 2));
    const VaultSkillTable table(VaultCatalogContent{std::move(nodes)});
    EXPECT_EQ(table.TotalPointCost(), 6);
    ASSERT_NE(table.Get(ToSkillId(20001)), nullptr);
    EXPECT_EQ(table.Get(ToSkillId(20001))->Name(), "Node 20001");
    EXPECT_EQ(table.Get(ToSkillId(1002)), nullptr);
    EXPECT_EQ(table.All().size(), 3u);
}

TEST(VaultSkillTableTests, TwoNodesWithOneIdBreakTheCatalog) {
    std::vector<SkillDefinition> nodes;
    nodes.push_back(Node(1001, 0, 1, -1));
    nodes.push_back(Node(1001, 0, 2, -1));
    EXPECT_THROW(VaultSkillTable(VaultCatalogContent{std::move(nodes)}), std::logic_error);
}

} // namespace
} // namespace velmora
