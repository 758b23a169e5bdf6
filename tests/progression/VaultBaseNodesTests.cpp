/*
 * Pins down the raw nodes that BuildBaseNodes generates for a vault version: their order, ids,
 * parents, requirements, names and bonuses. Ids are arithmetic, 1000 + 100 * branch + 10 * track +
 * rank, with rank 0 on track 0 for the root, and the tests take ids apart by the same formula.
 * Most checks use the V12 nodes; the exclusive pairs are compared between V10 and V12. Find looks
 * up single nodes by id, while the order test walks the vector by position.
 */
#include "progression/VaultBaseNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace velmora {
namespace {

const SkillDefinition& Find(const std::vector<SkillDefinition>& nodes, std::int32_t id) {
    for (const SkillDefinition& node : nodes) {
        if (ToInt(node.Id()) == id) {
            return node;
        }
    }
    throw std::out_of_range("no node " + std::to_string(id));
}

TEST(VaultBaseNodesTests, BaseNodesRunRootThenTracksBranchAfterBranch) {
    const std::vector<SkillDefinition> nodes = BuildBaseNodes(VaultVersion::V12);
    // Six branches of one root and three tracks of eight ranks: 6 * (1 + 3 * 8) = 150. The
    // assertion is fatal because the loops below index without a bounds check.
    ASSERT_EQ(nodes.size(), 150u);
    std::size_t index = 0;
    for (std::int32_t branch = 0; branch < 6; ++branch) {
        EXPECT_EQ(ToInt(nodes[index++].Id()), 1000 + 100 * branch);
        for (std::int32_t track = 0; track < 3; ++track) {
            for (std::int32_t rank = 1; rank <= 8; ++rank) {
                const SkillDefinition& node = nodes[index++];
                // For example, branch 2, track 1, rank 2 gives 1000 + 200 + 10 + 2 = 1212.
                EXPECT_EQ(ToInt(node.Id()), 1000 + 100 * branch + 10 * track + rank);
                EXPECT_EQ(node.Tier(), rank);
                // Lanes are centred on the middle track, so tracks 0, 1, 2 lie in lanes -1, 0, 1.
                EXPECT_EQ(node.Lane(), track - 1);
                EXPECT_EQ(node.Cost(), 1);
                EXPECT_EQ(node.SourceId(), node.Id());
            }
        }
    }
}

TEST(VaultBaseNodesTests, TwelveRankEightNodesAreKeystones) {
    const std::set<std::int32_t> keystones{1008, 1018, 1108, 1128, 1208, 1308, 1328, 1408, 1418, 1508, 1518, 1528};
    for (const SkillDefinition& node : BuildBaseNodes(VaultVersion::V12)) {
        // Compares both ways: a listed node without the flag fails, and so does a flagged node
        // that is not listed.
        EXPECT_EQ(node.IsKeystone(), keystones.contains(ToInt(node.Id()))) << ToInt(node.Id());
    }
}

TEST(VaultBaseNodesTests, SideNodesHangUnderRankThreeAndEveryOtherRankUnderTheOneBefore) {
    const std::vector<SkillDefinition> nodes = BuildBaseNodes(VaultVersion::V12);
    for (const SkillDefinition& node : nodes) {
        const std::int32_t id = ToInt(node.Id());
        const std::int32_t rank = id % 10;
        if (node.Tier() == 0) {
            EXPECT_FALSE(node.Parent().has_value());
            continue;
        }
        // Holds for the third track of branches 0, 4 and 5, that is 1021 to 1028, 1421 to 1428 and
        // 1521 to 1528. There the chain forks at rank 3: 1026 hangs under 1023, 1027 under 1025,
        // and 1028 under 1027 again.
        const bool sideBranch = (id / 100 == 10 || id / 100 == 14 || id / 100 == 15) && (id / 10) % 10 == 2;
        // Rank 1 drops the last two digits to reach the branch root, so 1111 hangs under 1100.
        std::int32_t parent = rank == 1 ? id - id % 100 : id - 1;
        if (sideBranch && rank == 6) {
            parent = id - 3;
        } else if (sideBranch && rank == 7) {
            parent = id - 2;
        }
        EXPECT_EQ(ToInt(*node.Parent()), parent) << id;
        const bool required = id == 1026 || id == 1426 || id == 1526;
        EXPECT_EQ(node.Requires().size(), required ? 2u : 0u) << id;
    }
    // Requirements are read by index, so their order within a node is part of what is tested.
    EXPECT_EQ(Find(nodes, 1026).Requires()[0], ToSkillId(1300));
    EXPECT_EQ(Find(nodes, 1426).Requires()[1], ToSkillId(1402));
}

TEST(VaultBaseNodesTests, HoppersCarryTheirRelayAndFloorNumbers) {
    const std::vector<SkillDefinition> nodes = BuildBaseNodes(VaultVersion::V12);
    EXPECT_EQ(Find(nodes, 1211).Bonuses().Relay, 0.0f);
    for (std::int32_t id = 1212; id <= 1216; ++id) {
        EXPECT_EQ(Find(nodes, id).Bonuses().Relay, 1.0f) << id;
    }
    // Hopper numbers start at the second rank and are padded to two digits, so 1212 is 01 and 1216
    // is 05. The other names below use the plain rank.
    EXPECT_EQ(Find(nodes, 1212).Name(), "Lower hopper 01");
    EXPECT_EQ(Find(nodes, 1216).Name(), "Lower hopper 05");
    EXPECT_EQ(Find(nodes, 1017).Name(), "Flurry 7");
    EXPECT_EQ(Find(nodes, 1102).Name(), "Deeper bag 2");
    EXPECT_EQ(Find(nodes, 1428).Name(), "Broad shovel 8");
}

TEST(VaultBaseNodesTests, RootsCarryTheirBonusesRewardsAndFormattedTexts) {
    const std::vector<SkillDefinition> nodes = BuildBaseNodes(VaultVersion::V12);
    // Growth bonuses are natural logarithms of a factor, so log(1.1) stands for ten percent more,
    // and adding two of them multiplies their factors.
    EXPECT_FLOAT_EQ(Find(nodes, 1300).Bonuses().HandlingGrowth, std::log(1.1f));
    EXPECT_FLOAT_EQ(Find(nodes, 1002).Bonuses().HandSpeedGrowth, std::log(1.5f));
    EXPECT_FLOAT_EQ(Find(nodes, 1002).Bonuses().HandCoinGrowth, std::log(2.5f));
    const SkillDefinition& shovel = Find(nodes, 1400);
    EXPECT_EQ(shovel.Reward(), ItemId::Shovel);
    EXPECT_EQ(shovel.MinimumCoins(), 1500);
    EXPECT_TRUE(shovel.Description().starts_with("Available at 1,500 collected coins. Base shovel: up to 4 coins per "
                                                 "scoop, one scoop every 1.2 seconds, 2.8 m reach."))
        << shovel.Description();
    EXPECT_TRUE(Find(nodes, 1500).Description().starts_with("Available at 3,000 collected coins."));
    EXPECT_EQ(Find(nodes, 1100).Description(), "Bag capacity increases by 100%.");
    // A base node may still lack a description; the finished catalogs are required to have none
    // empty.
    EXPECT_EQ(Find(nodes, 1103).Description(), "");
}

// Exclusion is stored on both nodes of a pair, so each direction is checked on its own.
TEST(VaultBaseNodesTests, OnlyTheReleaseTreeMakesItsKeystonePairsExclusive) {
    const std::vector<SkillDefinition> release = BuildBaseNodes(VaultVersion::V10);
    EXPECT_EQ(Find(release, 1108).Excludes(), ToSkillId(1128));
    EXPECT_EQ(Find(release, 1128).Excludes(), ToSkillId(1108));
    EXPECT_EQ(Find(release, 1518).Excludes(), ToSkillId(1528));
    EXPECT_EQ(Find(release, 1528).Excludes(), ToSkillId(1518));
    for (const SkillDefinition& node : BuildBaseNodes(VaultVersion::V12)) {
        EXPECT_FALSE(node.Excludes().has_value()) << ToInt(node.Id());
    }
}

} // namespace
} // namespace velmora
