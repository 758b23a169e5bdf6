/*
 * Tests the finished catalogs of the three versions: SkillCatalog (current), V11SkillCatalog
 * (snapshot) and LegacySkillCatalog (release). Expected orders derive from one another: V12Order
 * is the base, V11Order renames two nodes, and V10Order cuts that list and splices in the release
 * chute branch. The structural checks are templates over the catalog class, so the same rules run
 * on each version through its static functions. The remaining tests pin single costs, gates,
 * bonuses and texts, often by contrasting two versions. The last ones cover the point budget and
 * the SkillTreeDefinition wrappers.
 */
#include "progression/LaneCuration.h"
#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/SkillTreeDefinition.h"
#include "progression/V11SkillCatalog.h"
#include "progression/VaultCatalogOrders.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

using test::NamedNode;

// Copies the list before renaming, so the shared V12Order stays intact for other tests. Call this
// only from running tests: V12Order is defined in another source file, and a global initialised
// from it could run before that vector is built.
std::vector<NamedNode> V11Order() {
    std::vector<NamedNode> order = test::V12Order;
    for (NamedNode& node : order) {
        if (node.id == 1225) {
            node.name = "Working deposit";
        } else if (node.id == 1226) {
            node.name = "Special delivery";
        }
    }
    return order;
}

// The first 225 nodes of the v1.1 order with the release chute branch after 1528 and the chute fillers at the end;
// the branch keeps its keystone "Overflow pipes" (1628) after 16219.
std::vector<NamedNode> V10Order() {
    const std::vector<NamedNode> v11 = V11Order();
    std::vector<NamedNode> order;
    // Stops 13 short of the 238 nodes, so the tail of the v1.1 list does not appear in the release
    // order. A full release list is 225 nodes, the keystone added below, and 36 from the chute
    // branch and fillers together, 262 in all.
    for (std::size_t i = 0; i < 225; ++i) {
        order.push_back(v11[i]);
        // The splice depends on 1528 being among the copied nodes. Without it the whole chute
        // branch would be left out and the size check of 262 would fail.
        if (v11[i].id == 1528) {
            for (const NamedNode& chute : test::V10ChuteBranch) {
                order.push_back(chute);
                if (chute.id == 16219) {
                    order.push_back({1628, "Overflow pipes"});
                }
            }
        }
    }
    order.insert(order.end(), test::V10ChuteFillers.begin(), test::V10ChuteFillers.end());
    return order;
}

void ExpectOrder(std::span<const SkillDefinition> all, const std::vector<NamedNode>& expected) {
    // Fatal, because the loop indexes both sequences by the same position. It leaves only this
    // helper, not the calling test.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(ToInt(all[i].Id()), expected[i].id) << "position " << i;
        EXPECT_EQ(all[i].Name(), expected[i].name) << "position " << i;
    }
}

TEST(VaultSkillCatalogTests, CurrentCatalogHoldsTheDesignOrder) {
    // Guards the expected list itself, since the v1.1 and v1.0 orders are built from it and an
    // accidental edit would spread to them.
    ASSERT_EQ(test::V12Order.size(), 238u);
    ExpectOrder(SkillCatalog::All(), test::V12Order);
}

TEST(VaultSkillCatalogTests, SnapshotCatalogHoldsTheDesignOrderWithItsTwoNames) {
    ExpectOrder(V11SkillCatalog::All(), V11Order());
}

TEST(VaultSkillCatalogTests, ReleaseCatalogHoldsTheDesignOrderWithItsOwnChuteBranch) {
    // Checked before the comparison so that a mistake in building the list shows up apart from a
    // fault in the catalog.
    ASSERT_EQ(V10Order().size(), 262u);
    ExpectOrder(LegacySkillCatalog::All(), V10Order());
}

// Invariants every version keeps, checked over its whole table.
template <class Catalog> void ExpectSoundTree() {
    std::set<std::int32_t> ids;
    for (const SkillDefinition& node : Catalog::All()) {
        EXPECT_TRUE(ids.insert(ToInt(node.Id())).second) << "duplicate " << ToInt(node.Id());
        // Compares addresses, not contents: Get has to return the very element that All lists, not
        // a copy or another node with the same id.
        EXPECT_EQ(Catalog::Get(node.Id()), &node);
    }
    for (const SkillDefinition& node : Catalog::All()) {
        const std::int32_t id = ToInt(node.Id());
        EXPECT_GE(node.Cost(), 1) << id;
        EXPECT_FALSE(node.Description().empty()) << id;
        // Tier 0 and a missing parent must go together, so a root on a higher tier fails just as a
        // tier 0 node with a parent does.
        EXPECT_EQ(node.Tier() == 0, !node.Parent().has_value()) << id;
        if (node.Parent()) {
            EXPECT_NE(Catalog::Get(*node.Parent()), nullptr) << id;
        }
        if (node.Excludes()) {
            EXPECT_NE(Catalog::Get(*node.Excludes()), nullptr) << id;
        }
        for (const SkillId required : node.Requires()) {
            EXPECT_NE(Catalog::Get(required), nullptr) << id;
        }
        // Following parents always reaches the branch root.
        const SkillDefinition* walk = &node;
        std::size_t steps = 0;
        // The step limit ends the walk when parents form a cycle, which would otherwise loop
        // forever. A sound chain is shorter than the number of nodes and never meets it.
        while (walk != nullptr && walk->Parent() && steps <= ids.size()) {
            walk = Catalog::Get(*walk->Parent());
            ++steps;
        }
        // Null here means that some parent on the way is not in the catalog. The check is fatal
        // because the next line dereferences the pointer.
        ASSERT_NE(walk, nullptr) << id;
        // Also proves that the node's branch index agrees with the tree it hangs in, not just that
        // it ends at some root.
        EXPECT_EQ(walk->Id(), Catalog::RootId(node.Branch())) << id;
    }
}

// Every lane counts its main cards 1 to 12 with the keystone at 12; optional synergies share the number before them.
// The balanced catalogs re-chain the grip lane afterwards, which moves its keystone "Master grip" (30023) to row 5.
template <class Catalog> void ExpectFullLanes(std::int32_t branches, bool chuteChain, bool gripRechained) {
    for (std::int32_t branch = 0; branch < branches; ++branch) {
        for (std::int32_t track = 0; track < 3; ++track) {
            // With chuteChain set, branch 6 has a single route, in the middle track; its outer
            // tracks must be empty rather than short.
            if (chuteChain && branch == 6 && track != 1) {
                EXPECT_TRUE(Catalog::DevelopmentRoute(branch, track).empty());
                continue;
            }
            std::vector<std::int32_t> mainTiers;
            for (const SkillDefinition* node : Catalog::DevelopmentRoute(branch, track)) {
                // An optional synergy shares its number with the card before it, so counting it
                // would give a repeated tier and thirteen entries in such a lane.
                if (!IsOptionalSynergy(*node)) {
                    mainTiers.push_back(node->Tier());
                    const bool grip = gripRechained && branch == 0 && track == 2;
                    const std::int32_t keystoneTier = grip ? 5 : 12;
                    // Demands a keystone at the keystone tier. At other tiers both sides are false
                    // whatever the flag says, so a further keystone elsewhere in the lane is
                    // accepted; in the grip lane, a flagged card at tier 10 would still pass.
                    EXPECT_EQ(node->Tier() == keystoneTier, node->IsKeystone() && node->Tier() == keystoneTier)
                        << ToInt(node->Id());
                }
            }
            // Must hold before the loop below, which reads twelve entries by index.
            ASSERT_EQ(mainTiers.size(), 12u) << branch << "/" << track;
            for (std::int32_t tier = 1; tier <= 12; ++tier) {
                // The route's own order is tested too: the card at position 0 has tier 1, the one
                // at position 11 has tier 12.
                EXPECT_EQ(mainTiers[static_cast<std::size_t>(tier - 1)], tier) << branch << "/" << track;
            }
        }
    }
}

TEST(VaultSkillCatalogTests, EveryVersionIsASoundTree) {
    ExpectSoundTree<SkillCatalog>();
    ExpectSoundTree<V11SkillCatalog>();
    ExpectSoundTree<LegacySkillCatalog>();
}

TEST(VaultSkillCatalogTests, EveryLaneRunsOneToTwelveWithItsKeystoneLast) {
    ExpectFullLanes<SkillCatalog>(7, true, true);
    ExpectFullLanes<V11SkillCatalog>(7, true, true);
    // The release catalog has three full chute lanes and no rechained grip lane, so neither
    // exception applies and every keystone sits at tier 12.
    ExpectFullLanes<LegacySkillCatalog>(7, false, false);
    EXPECT_TRUE(SkillCatalog::Get(ToSkillId(30023))->IsKeystone());
    EXPECT_FALSE(SkillCatalog::Get(ToSkillId(30022))->IsKeystone());
}

TEST(VaultSkillCatalogTests, BalancedCatalogsCapCostsAtThreeAndGateOnlyTheUnlocks) {
    for (const SkillDefinition& node : SkillCatalog::All()) {
        EXPECT_LE(node.Cost(), 3) << ToInt(node.Id());
        // The condition is compared for equality, so the listed nodes must have a gate and all
        // others must have none. Node 1621 is gated only in the current version, which is why the
        // snapshot loop below leaves it out.
        const bool gated =
            node.Id() == SkillId::UnlockShovel || node.Id() == SkillId::UnlockMagnet || node.Id() == ToSkillId(1621);
        EXPECT_EQ(node.MinimumCoins() > 0, gated) << ToInt(node.Id());
    }
    for (const SkillDefinition& node : V11SkillCatalog::All()) {
        EXPECT_LE(node.Cost(), 3) << ToInt(node.Id());
        const bool gated = node.Id() == SkillId::UnlockShovel || node.Id() == SkillId::UnlockMagnet;
        EXPECT_EQ(node.MinimumCoins() > 0, gated) << ToInt(node.Id());
    }
    EXPECT_EQ(SkillCatalog::Get(SkillId::UnlockShovel)->MinimumCoins(), 1500);
    EXPECT_EQ(SkillCatalog::Get(SkillId::UnlockMagnet)->MinimumCoins(), 3000);
    EXPECT_EQ(SkillCatalog::Get(ToSkillId(1621))->MinimumCoins(), 10000);
}

TEST(VaultSkillCatalogTests, ReleaseCatalogKeepsItsCurationCostsAndGates) {
    // No balance pass: the lane rule's 4 points stand where no effect cost overrides them.
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(30023))->Cost(), 4);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(30011))->Cost(), 2);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(30012))->Cost(), 3);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(1005))->Cost(), 1);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(1004))->Cost(), 1);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(1006))->Cost(), 4);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(20002))->MinimumCoins(), 300000);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(1628))->Requires().size(), 1u);
    EXPECT_TRUE(LegacySkillCatalog::Get(ToSkillId(1628))->IsKeystone());
}

// The ids used here have to exist in their catalogs, because the results of Get are dereferenced
// directly.
TEST(VaultSkillCatalogTests, RootsAndRewardsKeepTheirUnlocks) {
    const SkillDefinition& shovel = *SkillCatalog::Get(SkillId::UnlockShovel);
    EXPECT_EQ(shovel.Reward(), ItemId::Shovel);
    EXPECT_EQ(SkillCatalog::Get(SkillId::UnlockMagnet)->Reward(), ItemId::Magnet);
    EXPECT_EQ(SkillCatalog::Get(ToSkillId(1222))->Reward(), ItemId::Cyclone);
    // The Cyclone node lost its coin gate after the release version, where it still asks for 4,000
    // coins.
    EXPECT_EQ(SkillCatalog::Get(ToSkillId(1222))->MinimumCoins(), 0);
    EXPECT_EQ(LegacySkillCatalog::Get(ToSkillId(1222))->MinimumCoins(), 4000);
    EXPECT_EQ(SkillCatalog::Get(SkillId::HandTraining)->Description(), "Hands collect 2 coins per grab instead of 1.");
}

TEST(VaultSkillCatalogTests, TheOpeningHandsRunAlongTheirRoutes) {
    const SkillDefinition& first = *SkillCatalog::Get(ToSkillId(1001));
    EXPECT_EQ(first.Parent(), SkillId::HandTraining);
    EXPECT_EQ(first.Tier(), 1);
    const SkillDefinition& last = *SkillCatalog::Get(ToSkillId(1008));
    // The base nodes put 1008 at tier 8 under 1007. In the finished lane other cards stand in
    // between, so it has moved to tier 10 under 10019.
    EXPECT_EQ(last.Parent(), ToSkillId(10019));
    EXPECT_EQ(last.Tier(), 10);
    const SkillDefinition& allHands = *LegacySkillCatalog::Get(ToSkillId(1018));
    ASSERT_EQ(allHands.Requires().size(), 1u);
    // The V12 base nodes give 1018 no requirement, so this one does not come from that base
    // layout.
    EXPECT_EQ(allHands.Requires()[0], ToSkillId(1002));
}

TEST(VaultSkillCatalogTests, TheGripLaneIsRechainedInItsFixedOrder) {
    // Position decides both tier and parent: 1021 is tier 1 under root 1000, and 30023 is tier 5
    // under 1024, the row that ExpectFullLanes expects for this keystone. Node 1026 is not among
    // the twelve. Reordering the entries changes what the test demands.
    const std::int32_t lane[] = {1021, 1022, 1023, 1024, 30023, 1025, 10215, 1027, 10219, 1028, 30021, 30022};
    for (std::int32_t rank = 0; rank < 12; ++rank) {
        const SkillDefinition& node = *SkillCatalog::Get(ToSkillId(lane[rank]));
        EXPECT_EQ(node.Tier(), rank + 1) << lane[rank];
        EXPECT_EQ(ToInt(*node.Parent()), rank == 0 ? 1000 : lane[rank - 1]) << lane[rank];
    }
}

TEST(VaultSkillCatalogTests, BalanceScalesTheGripHarvestAndWidensItInTheCurrentVersionOnly) {
    // The bag fraction is equal in both balanced versions; only the radius below tells them apart.
    EXPECT_FLOAT_EQ(SkillCatalog::Get(ToSkillId(1028))->Bonuses().TwoHandedBagFraction, 0.0075f);
    EXPECT_FLOAT_EQ(V11SkillCatalog::Get(ToSkillId(1028))->Bonuses().TwoHandedBagFraction, 0.0075f);
    for (const std::int32_t id : {1027, 1028, 10215, 10219, 30021}) {
        const float current = SkillCatalog::Get(ToSkillId(id))->Bonuses().TwoHandedRadiusGrowth;
        const float snapshot = V11SkillCatalog::Get(ToSkillId(id))->Bonuses().TwoHandedRadiusGrowth;
        // Tests the difference, not the values, so the nodes may have different radii as long as
        // the current version adds the same amount to each of the five.
        EXPECT_FLOAT_EQ(current - snapshot, 0.07696108f) << id;
    }
    EXPECT_FLOAT_EQ(SkillCatalog::Get(ToSkillId(30021))->Bonuses().TwoHandedBagFraction, 0.01f);
}

TEST(VaultSkillCatalogTests, ChanceAndChainNodesCarryTheirAdjustments) {
    for (const std::int32_t id : {1511, 1513, 1515, 1517}) {
        EXPECT_FLOAT_EQ(SkillCatalog::Get(ToSkillId(id))->Bonuses().ChainChance, 0.08f) << id;
    }
    // The even rank between them gets no chain chance, which shows that the adjustment is not
    // applied to the whole track.
    EXPECT_FLOAT_EQ(SkillCatalog::Get(ToSkillId(1512))->Bonuses().ChainChance, 0.0f);
    EXPECT_FLOAT_EQ(SkillCatalog::Get(ToSkillId(1421))->Bonuses().HeavyChance, 0.03f);
}

struct TextCase {
    std::int32_t id;
    const char* text;
};

TEST(VaultSkillCatalogTests, FinishedTextsReadAsDesigned) {
    // Texts are compared whole, down to spacing and punctuation. {Primary} is expected literally,
    // so the catalog stores the placeholder and does not fill it in. Numbers in a text must agree
    // with each other: a cap of 4.5 m raised by 25% reads 5.625 m.
    const TextCase current[] = {
        {1004, "Tool speed +5%. Learned Heavy Strike and lightning: base chance +4 percentage points."},
        {1012, "Hold {Primary} to collect with a ghost hand. Stronger and faster tools improve its grabs. It can "
               "trigger your learned Heavy Strike and lightning effects."},
        {1621, "Permanent chute drainage +12.5%. Press [R] to triple drainage for 8s. Cooldown: 45s."},
        {30521, "Magnetic Pulse radius +25%. Its final radius cap rises from 4.5 m to 5.625 m."},
        {1518, "Lightning coins per bounce +53.62%. Tool reach +70%; pickup radius -55%."},
        {1500, "Magnet [3]: pull up to 3 surface coins every 0.7s, within 5.5 m."},
    };
    for (const TextCase& c : current) {
        EXPECT_EQ(SkillCatalog::Get(ToSkillId(c.id))->Description(), c.text) << c.id;
    }
    // Node 1621 appears in both tables because the wording differs: the current version shortens
    // seconds to "s", the snapshot spells them out. The streak text of 30022 is consistent at 20%
    // per step, 3 giving 60% and 6 giving 120%. Its arrows are not ASCII, so this source and the
    // catalog's must use the same encoding.
    const TextCase snapshot[] = {
        {1621, "Permanent chute drainage +12.5%. Press [R] to triple drainage for 8 seconds. Cooldown: 45 seconds."},
        {30022, "Master grip: max streak 3 → 6 (+60% → +120% coins). Sweet spot starts 0.15s sooner and is 0.005s "
                "shorter."},
        {1402, "Shovel: 40% chance, guaranteed within 4 ready pickups; others: 22%, within 8 (base speed). Harvest: 3 "
               "pickups, minimum 12 coins; Shovel +50%, others -30%. Cooldown: 1.2s."},
    };
    for (const TextCase& c : snapshot) {
        EXPECT_EQ(V11SkillCatalog::Get(ToSkillId(c.id))->Description(), c.text) << c.id;
    }
    const std::string& broad = SkillCatalog::Get(ToSkillId(1424))->Description();
    // The radius note is a line of its own at the end of the text, so the leading line break is
    // part of the check.
    EXPECT_TRUE(broad.ends_with("\nMaximum Shovel radius +0.1 m.")) << broad;
}

TEST(VaultSkillCatalogTests, TheCurrentTreePaysForPointsPastTheVault) {
    // 1,000,000 coins are worth 125 points plus three open steps. A tree that cost less than 128
    // would cap the count earlier and make the next expectations meaningless.
    ASSERT_GE(SkillCatalog::TotalPointCost(), 128);
    std::int32_t remainder = -1;
    std::int32_t required = -1;
    EXPECT_EQ(SkillCatalog::PointsAt(1000000LL, remainder, required), 128);
    // 100,000 - 77,112 leaves 22,888 coins towards the next point.
    EXPECT_EQ(remainder, 100000 - 3 * 25704);
    EXPECT_EQ(SkillCatalog::CoinThreshold(126), 900000 + 25704);
    // Derived from the total cost instead of a fixed number, so the check follows when node costs
    // change. The long long factor keeps the product in 64 bits.
    const std::int64_t allPaid = 900000 + 25704LL * (SkillCatalog::TotalPointCost() - 125);
    EXPECT_EQ(SkillCatalog::PointsAt(allPaid + 5, remainder, required), SkillCatalog::TotalPointCost());
    EXPECT_EQ(remainder, 0);
    std::int32_t total = 0;
    for (const SkillDefinition& node : SkillCatalog::All()) {
        total += node.Cost();
    }
    // The total has to equal the sum over all nodes, since it decides where the open schedule
    // stops.
    EXPECT_EQ(SkillCatalog::TotalPointCost(), total);
}

TEST(VaultSkillCatalogTests, VaultTreesReachTheirCatalogs) {
    // The size identifies the catalog behind the wrapper: 262 nodes belong to the release version,
    // 238 to the other two.
    EXPECT_EQ(SkillTreeDefinition::LegacyVault().All().size(), 262u);
    // This name is one of the two that differ between v1.1 and v1.2, so it proves that the
    // snapshot is reached and not the current catalog.
    EXPECT_EQ(SkillTreeDefinition::V11Vault().Get(ToSkillId(1225))->Name(), "Working deposit");
    // The grip lane: twelve ranks and the optional synergy "Rhythm grip" beside them.
    EXPECT_EQ(SkillTreeDefinition::V11Vault().DevelopmentRoute(0, 2).size(), 13u);
    EXPECT_EQ(SkillTreeDefinition::LegacyVault().TotalPointCost(), LegacySkillCatalog::TotalPointCost());
}

} // namespace
} // namespace velmora
