/*
 * Checks how saved skill allocations are carried over to the card trees of three catalogs: the
 * current one, the V11 one and the legacy release one. Migration grants a card once its steps are
 * owned, expansion turns an older allocation into current ids, and a range test picks out retired
 * chute ids. The results are compared as ordered lists, so a change in order fails as well as a
 * change in content.
 */
#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

std::vector<SkillId> Ids(std::initializer_list<std::int32_t> values) {
    std::vector<SkillId> ids;
    for (const std::int32_t value : values) {
        ids.push_back(ToSkillId(value));
    }
    return ids;
}

struct MigrationCase {
    // The text names the row in failure output through SCOPED_TRACE.
    const char* what;
    std::vector<SkillId> allocation;
    bool originalMilestones;
    // Expected from both the current and the V11 catalog; the list after it is for the legacy
    // catalog.
    std::vector<SkillId> current;
    std::vector<SkillId> release;
};

TEST(SkillAllocationMigrationTests, SignatureAllocationsGrantCardsWhoseStepsAreAllOwned) {
    // The flag changes how the ids are read. Without it, card 1113 needs step 11103 in the list as
    // well; with it, 1018 alone brings back its step 10119. The input {1113, 1101} comes back as
    // {1101, 1113}, so the result does not follow the input order.
    const MigrationCase cases[] = {
        {"empty allocation", {}, false, {}, {}},
        {"chute root alone", Ids({1600}), false, Ids({1600}), Ids({1600})},
        {"part of a card's steps", Ids({11103}), false, {}, {}},
        {"all of a card's steps", Ids({11103, 1113}), false, Ids({1113}), Ids({1113})},
        {"an unknown id", Ids({99}), false, {}, {}},
        {"a base keystone with its steps", Ids({1018}), true, Ids({10119, 1018}), Ids({10119, 1018})},
        {"a base rank", Ids({1113, 1101}), true, Ids({1101, 1113}), Ids({1101, 1113})},
        {"a step without its source", Ids({11103}), true, {}, {}},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SkillCatalog::MigrateSignatureAllocation(c.allocation, c.originalMilestones), c.current);
        EXPECT_EQ(V11SkillCatalog::MigrateSignatureAllocation(c.allocation, c.originalMilestones), c.current);
        EXPECT_EQ(LegacySkillCatalog::MigrateSignatureAllocation(c.allocation, c.originalMilestones), c.release);
    }
}

TEST(SkillAllocationMigrationTests, AMissingAllocationStaysMissing) {
    // No allocation differs from an empty one: nullopt stays nullopt, while the empty list in the
    // table above migrates to an empty list.
    EXPECT_FALSE(SkillCatalog::MigrateSignatureAllocation(std::nullopt, true).has_value());
    EXPECT_FALSE(SkillCatalog::ExpandLegacyAllocation(std::nullopt).has_value());
    EXPECT_FALSE(LegacySkillCatalog::ExpandLegacyAllocation(std::nullopt).has_value());
}

TEST(SkillAllocationMigrationTests, ExpandingKeepsOwnedCurrentChuteNodesOnce) {
    EXPECT_EQ(SkillCatalog::ExpandLegacyAllocation(Ids({1101, 1600, 1601, 1601, 1621})), Ids({1101, 1600, 1601, 1621}));
    EXPECT_EQ(V11SkillCatalog::ExpandLegacyAllocation(Ids({30602})), Ids({30602}));
    // The release tree cards its chute lanes like any other: a chute rank comes back as its card.
    EXPECT_EQ(LegacySkillCatalog::ExpandLegacyAllocation(Ids({1601})), Ids({1601}));
    EXPECT_EQ(LegacySkillCatalog::ExpandLegacyAllocation(Ids({1605})), Ids({1605}));
}

TEST(SkillAllocationMigrationTests, RetiredChuteIdsAreThoseOfEarlierChuteBranches) {
    // These are the first and last ids of three inclusive ranges, and the loop below takes their
    // outer neighbours. The chute root 1600 lies just outside, so it is not retired.
    for (const std::int32_t id : {1601, 1699, 16000, 16299, 30600, 30699}) {
        EXPECT_TRUE(SkillCatalog::IsRetiredChuteAllocation(ToSkillId(id))) << id;
        EXPECT_TRUE(V11SkillCatalog::IsRetiredChuteAllocation(ToSkillId(id))) << id;
    }
    for (const std::int32_t id : {1600, 1700, 15999, 16300, 30599, 30700}) {
        EXPECT_FALSE(SkillCatalog::IsRetiredChuteAllocation(ToSkillId(id))) << id;
    }
}

} // namespace
} // namespace velmora
