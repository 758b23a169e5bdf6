/*
 * Pins where the skill tree map puts its nodes and how much room each one gets. A map is computed
 * from a tree: branches become columns in a fixed order, tiers become rows with extra space for
 * keystones and synergies, and lanes shift a node sideways. SkillTreeLayout keeps finished maps by
 * tree id, in state shared across tests, so a changed tree under a known id needs a Reset before
 * its new layout appears. Small authored trees keep the expected coordinates easy to work out by
 * hand.
 */
#include "progression/SkillTreeLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

AuthoredSkill Node(std::int32_t id, std::int32_t branch, std::int32_t tier, std::int32_t lane, std::int32_t parent) {
    AuthoredSkill node;
    node.id = id;
    node.name = "Node " + std::to_string(id);
    node.branch = branch;
    node.tier = tier;
    node.lane = lane;
    node.parentId = parent;
    return node;
}

// Branch 0: a root, a keystone on tier 1, an optional synergy (source 1026) and a plain node on tier 2 and 3.
// Branch 1: a lone root.
std::unique_ptr<SkillTreeDefinition> SmallTree(const std::string& id) {
    auto tree = std::make_unique<SkillTreeDefinition>();
    tree->id = id;
    tree->branches = {{"MOMENTUM", 1000000}, {"BAGS", 1000100}};
    AuthoredSkill keystone = Node(1000001, 0, 1, 0, 1000000);
    keystone.mastery = true;
    // The order matters to the tests that edit this tree by position: index 2 is the synergy,
    // index 4 is node 1000003, and the last one is the lone root that pop_back removes.
    tree->nodes = {Node(1000000, 0, 0, 0, -1),       keystone,
                   Node(1026, 0, 2, 1, 1000001),     Node(1000002, 0, 2, 0, 1000001),
                   Node(1000003, 0, 3, -1, 1000002), Node(1000100, 1, 0, 0, -1)};
    return tree;
}

std::unique_ptr<SkillTreeDefinition> VaultTree() {
    auto tree = std::make_unique<SkillTreeDefinition>();
    tree->id = "vault-1.2";
    // The nodes come from the catalog, so none are authored here.
    tree->useVaultCatalog = true;
    return tree;
}

class SkillTreeLayoutTest : public ::testing::Test {
protected:
    // Several tests use the same tree id, so a map kept from one of them could answer for another.
    // Clearing on both sides also keeps these maps away from tests that run later.
    void SetUp() override { SkillTreeLayout::Reset(); }
    void TearDown() override { SkillTreeLayout::Reset(); }
};

TEST_F(SkillTreeLayoutTest, TheNewerVaultTreesAreNarrowerBecauseOfTheirChuteColumn) {
    const auto v12 = VaultTree();
    const SkillTreeMap& map = SkillTreeLayout::For(*v12);
    EXPECT_FLOAT_EQ(map.TotalWidth(), 3160.0f);
    EXPECT_FLOAT_EQ(map.BranchWidth(6), 280.0f);
    // The columns stand in the order 0, 4, 5, 1, 2, 3, 6 and are centred on zero. Six of them are
    // 480 wide and the last 280, which makes 3160. The left edge is at -1580, so the first centre
    // is -1580 + 240 = -1340, and the last is 1580 - 140 = 1440.
    const std::array<float, 7> centres{-1340.0f, 100.0f, 580.0f, 1060.0f, -860.0f, -380.0f, 1440.0f};
    for (std::int32_t branch = 0; branch < 7; ++branch) {
        EXPECT_FLOAT_EQ(map.BranchX(branch), centres[branch]) << "branch " << branch;
    }

    const SkillTreeMap& legacy = SkillTreeLayout::For(SkillTreeDefinition::LegacyVault());
    EXPECT_FLOAT_EQ(legacy.TotalWidth(), 3360.0f);
    EXPECT_FLOAT_EQ(legacy.BranchWidth(6), 480.0f);
    // Seven columns of 480 make 3360, so the first centre is -1680 + 240 = -1440.
    const std::array<float, 7> legacyCentres{-1440.0f, 0.0f, 480.0f, 960.0f, -960.0f, -480.0f, 1440.0f};
    for (std::int32_t branch = 0; branch < 7; ++branch) {
        EXPECT_FLOAT_EQ(legacy.BranchX(branch), legacyCentres[branch]) << "branch " << branch;
    }
}

TEST_F(SkillTreeLayoutTest, ABranchOutsideTheColumnOrderIsRefusedByName) {
    const auto tree = SmallTree("small");
    const SkillTreeMap& map = SkillTreeLayout::For(*tree);
    // The column order covers branches 0 to 6 whatever the tree holds, so 7 is the first one
    // refused even though this tree has only two branches.
    EXPECT_THROW(map.BranchX(7), std::out_of_range);
    EXPECT_THROW(map.BranchX(-1), std::out_of_range);
    try {
        map.BranchX(9);
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("branch"), std::string::npos);
    }
}

TEST_F(SkillTreeLayoutTest, RowsStepByTierWithRoomAfterASynergyTier) {
    const auto tree = SmallTree("small");
    const SkillTreeMap& map = SkillTreeLayout::For(*tree);
    // Row 1 is always 210 below the roots even with a keystone; tier 2 adds 180; tier 3 adds 180 plus 180 after
    // the synergy of tier 2.
    EXPECT_EQ(map.Position(ToSkillId(1000000)), engine::Vector2(-1340.0f, -550.0f));
    EXPECT_EQ(map.Position(ToSkillId(1000001)), engine::Vector2(-1340.0f, -340.0f));
    EXPECT_EQ(map.Position(ToSkillId(1000002)), engine::Vector2(-1340.0f, -160.0f));
    EXPECT_EQ(map.Position(ToSkillId(1000003)), engine::Vector2(-1340.0f - 136.0f, 200.0f));
    // The synergy sits in its lane, 180 beyond its tier's row.
    EXPECT_EQ(map.Position(ToSkillId(1026)), engine::Vector2(-1340.0f + 136.0f, 20.0f));
    EXPECT_EQ(map.Position(ToSkillId(1000100)), engine::Vector2(100.0f, -550.0f));
}

TEST_F(SkillTreeLayoutTest, AKeystoneTierAfterTheFirstStepsFurther) {
    auto tree = SmallTree("keystones");
    // The keystone flag goes on the tier 3 node, whose row then steps 230 instead of 180. The
    // other 180 is the room after the synergy on tier 2. The edit comes before the map is asked
    // for, because the map is computed from the tree at that point.
    tree->nodes[4].mastery = true;
    const SkillTreeMap& map = SkillTreeLayout::For(*tree);
    EXPECT_FLOAT_EQ(map.Position(ToSkillId(1000003)).y, -160.0f + 230.0f + 180.0f);
}

TEST_F(SkillTreeLayoutTest, ClearanceSharesTheNearestGapByWeight) {
    const auto tree = SmallTree("small");
    const SkillTreeMap& map = SkillTreeLayout::For(*tree);
    // A node alone in its branch has no neighbour to share a gap with, so its clearance is the
    // largest float. The other branch's root, 1440 away, does not count.
    EXPECT_FLOAT_EQ(map.NodeClearance(ToSkillId(1000100)), 3.4028235e38f);
    // The root (1.6) and the keystone (1.65) are 210 apart.
    EXPECT_FLOAT_EQ(map.NodeClearance(ToSkillId(1000000)), 1.6f * 0.88f * 210.0f / 3.25f);
    // The keystone's room is set by the heavy root 210 away, not by the light node 180 away.
    EXPECT_FLOAT_EQ(map.NodeClearance(ToSkillId(1000001)), 1.65f * 0.88f * 210.0f / 3.25f);
    // A node gets its own weight's share of the distance, times 0.88, and the smallest result over
    // its neighbours counts. Here that is 0.75 x 0.88 x 180 / (0.75 + 1.65) = 49.5, set by the
    // keystone above it.
    EXPECT_FLOAT_EQ(map.NodeClearance(ToSkillId(1000002)), 0.75f * 0.88f * 180.0f / 2.4f);
    EXPECT_THROW(map.NodeClearance(ToSkillId(4242424)), std::out_of_range);
    EXPECT_THROW(map.Position(ToSkillId(4242424)), std::out_of_range);
}

TEST_F(SkillTreeLayoutTest, WeightsFollowTheNodeKindInOrder) {
    auto tree = SmallTree("weights");
    tree->nodes[2].mastery = true; // a keystone synergy still weighs as a synergy
    AuthoredSkill mechanic = Node(1000004, 0, 4, 0, 1000003);
    mechanic.mechanic = true;
    tree->nodes.push_back(mechanic);
    // The tree is captured by reference and looked up only after the edits above, so the weights
    // reflect them.
    const auto weight = [&](std::int32_t id) { return SkillTreeLayout::NodeWeight(*tree->Get(ToSkillId(id))); };
    EXPECT_FLOAT_EQ(weight(1000000), 1.6f);
    EXPECT_FLOAT_EQ(weight(1026), 0.75f);
    EXPECT_FLOAT_EQ(weight(1000001), 1.65f);
    EXPECT_FLOAT_EQ(weight(1000004), 1.35f);
    EXPECT_FLOAT_EQ(weight(1000002), 0.75f);
}

TEST_F(SkillTreeLayoutTest, AMapOutlivesTheTreeItWasBuiltFrom) {
    auto tree = SmallTree("gone");
    const SkillTreeMap& map = SkillTreeLayout::For(*tree);
    tree.reset();
    // The map holds its own data and does not read the tree, which is already destroyed here.
    EXPECT_FLOAT_EQ(map.TotalWidth(), 3160.0f);
    EXPECT_FLOAT_EQ(SkillTreeLayout::For(*SmallTree("gone")).BranchX(6), 1440.0f);
}

TEST_F(SkillTreeLayoutTest, MapsAreKeptByTreeIdUntilTheReset) {
    auto first = SmallTree("kept");
    const SkillTreeMap& map = SkillTreeLayout::For(*first);
    auto other = SmallTree("other");
    // Asking again with the same id gives the very same object, so a reference to a map can be
    // kept until the reset.
    EXPECT_EQ(&SkillTreeLayout::For(*first), &map);
    EXPECT_NE(&SkillTreeLayout::For(*other), &map);

    first.reset();
    SkillTreeLayout::Reset();
    auto rebuilt = SmallTree("kept");
    // Without the lone root the two trees differ under one id. If the old map were still in use,
    // the lookup of 1000100 below would succeed instead of throwing.
    rebuilt->nodes.pop_back();
    const SkillTreeMap& fresh = SkillTreeLayout::For(*rebuilt);
    EXPECT_THROW(fresh.Position(ToSkillId(1000100)), std::out_of_range);
}

TEST_F(SkillTreeLayoutTest, AParentOutsideTheTreeIsRefused) {
    auto tree = SmallTree("orphan");
    tree->nodes.push_back(Node(1000005, 0, 4, 0, 1999999));
    // The map is constructed directly, not through SkillTreeLayout, so the exception comes from
    // building it and no map is kept under this id.
    EXPECT_THROW(SkillTreeMap{*tree}, std::logic_error);
}

} // namespace
} // namespace velmora
