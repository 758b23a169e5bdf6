/*
 * Checks the chute skill nodes that AddChutes appends for three tree versions. V12 and V11 give 13
 * nodes, while V10 gives 25 in three tracks that ExpandMilestones later splits into 61 steps. The
 * cases share no state, since the helper fills a fresh vector per call. Node order is part of what
 * is checked, because the expected ids, gates and texts are looked up by index.
 */
#include "progression/ChuteNodes.h"
#include "progression/MilestoneExpansion.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// AddChutes appends to the vector it is given, so starting from an empty one makes the sizes and
// indexes below count chute nodes alone.
std::vector<SkillDefinition> Chutes(VaultVersion version) {
    std::vector<SkillDefinition> nodes;
    AddChutes(nodes, version);
    return nodes;
}

TEST(ChuteNodesTests, TheCurrentChainRunsThroughTwelveNodesFromTheRoot) {
    const std::vector<SkillDefinition> chain = Chutes(VaultVersion::V12);
    // The array order is the parent chain, not numeric order: 1621 sits between 1604 and 1605, so
    // 1605 must name 1621 as its parent.
    const std::int32_t ids[] = {1600, 1601, 1602, 1603, 1604, 1621, 1605, 1606, 1607, 1608, 16015, 30601, 30602};
    const std::int32_t costs[] = {1, 1, 2, 1, 3, 2, 2, 3, 1, 3, 1, 2, 3};
    ASSERT_EQ(chain.size(), 13u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const SkillDefinition& node = chain[i];
        EXPECT_EQ(ToInt(node.Id()), ids[i]);
        EXPECT_EQ(node.Cost(), costs[i]) << ids[i];
        EXPECT_EQ(node.Tier(), static_cast<std::int32_t>(i));
        EXPECT_EQ(node.Lane(), 0);
        EXPECT_EQ(node.Branch(), 6);
        EXPECT_EQ(node.Icon(), ItemId::QuickDump);
        EXPECT_EQ(node.Parent().has_value(), i > 0);
        if (i > 0) {
            EXPECT_EQ(ToInt(*node.Parent()), ids[i - 1]);
        }
        EXPECT_EQ(node.MinimumCoins(), ids[i] == 1621 ? 10000 : 0) << ids[i];
        EXPECT_EQ(node.IsKeystone(), ids[i] == 30602) << ids[i];
    }
    EXPECT_EQ(chain[1].Description(), "Automatic chute drainage increases by 20%.");
    EXPECT_EQ(chain[9].Description(), "Automatic chute drainage increases by 100%.");
    EXPECT_EQ(chain[10].Description(), "Chute overdrive drains five times the normal rate.");
    EXPECT_TRUE(chain[5].IsMechanic());
    EXPECT_EQ(chain[0].Description(),
              "Automatically drain 1 coin per second into your bank, shared across all wall chutes.");
}

TEST(ChuteNodesTests, TheSnapshotChainHasItsOwnMultipliersAndCoinGates) {
    const std::vector<SkillDefinition> chain = Chutes(VaultVersion::V11);
    // The gates go by chain position and rise from node to node, with the root open at 0 coins.
    const std::int32_t gates[] = {0,     1500,  3000,  6000,   10000,  15000, 25000,
                                  40000, 60000, 90000, 150000, 180000, 300000};
    ASSERT_EQ(chain.size(), 13u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i].MinimumCoins(), gates[i]) << i;
    }
    EXPECT_EQ(chain[1].Description(), "Automatic chute drainage increases by 25%.");
    EXPECT_EQ(chain[9].Description(), "Automatic chute drainage increases by 110%.");
}

TEST(ChuteNodesTests, TheReleaseTreeBuildsThreeTracksThatTheExpansionSplits) {
    const std::vector<SkillDefinition> tracks = Chutes(VaultVersion::V10);
    // The 25 nodes are a root plus three tracks of eight ranks, laid one after the other: index 9
    // opens the second track and index 24 closes the third.
    ASSERT_EQ(tracks.size(), 25u);
    EXPECT_EQ(tracks[0].Description(), "Install wall chutes on floors 01–05.\nAutomatically bank 2 coins/sec.");
    EXPECT_EQ(tracks[1].Name(), "Chute throughput 1");
    EXPECT_EQ(tracks[9].Name(), "Automatic flush");
    EXPECT_EQ(tracks[10].Description(), "Coins per flush increases by 100%.");
    const SkillDefinition& pipes = tracks[24];
    EXPECT_EQ(ToInt(pipes.Id()), 1628);
    EXPECT_EQ(pipes.Name(), "Overflow pipes");
    EXPECT_TRUE(pipes.IsKeystone());
    ASSERT_EQ(pipes.Requires().size(), 1u);
    EXPECT_EQ(pipes.Requires()[0], ToSkillId(1611));
    EXPECT_EQ(pipes.Lane(), 1);
    std::int32_t keystones = 0;
    for (const SkillDefinition& node : tracks) {
        keystones += node.IsKeystone() ? 1 : 0;
    }
    EXPECT_EQ(keystones, 1);
    // Eight ranks become twenty steps per track and the root stays whole, so 1 + 3 * 20 = 61.
    EXPECT_EQ(ExpandMilestones(tracks, VaultVersion::V10).size(), 61u);
}

} // namespace
} // namespace velmora
