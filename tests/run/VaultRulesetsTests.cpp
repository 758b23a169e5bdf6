/*
 * Checks how a ruleset id leads to its label, skill tree, leaderboard and icon folder, and how a
 * save's ruleset is worked out and judged. The lookups fall back to the vault-1.2 values for an id
 * they do not know, whereas ForSave falls back to vault-1.1 or vault-1.0. Reading and judging are
 * separate steps: ForSave always names a ruleset in these cases, and ValidSaveIdentity decides
 * whether the save may use it.
 */
#include "run/VaultRulesets.h"

#include "run/GameSaveData.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The views point at string literals, which live for the whole program, so the rows own nothing.
struct RulesetRow {
    std::string_view id;
    std::string_view label;
    std::string_view treeId;
    std::string_view board;
    std::string_view iconRoot;
};

TEST(VaultRulesetsTests, EachRulesetHasItsLabelTreeBoardAndIcons) {
    const RulesetRow rows[] = {
        {"vault-1.2", "v1.2", "vault-1.2", "speedruns_vault_v1-2", "ProficiencyIcons/"},
        {"vault-1.1", "v1.1", "vault", "speedruns_vault_v1-1", "ProficiencyIconsV11/"},
        {"vault-1.0", "v1.0", "vault-release-1.0", "speedruns", "ProficiencyIconsV10/"},
        {"", "v1.2", "vault-1.2", "speedruns_vault_v1-2", "ProficiencyIcons/"},
        {"vault-2.0", "v1.2", "vault-1.2", "speedruns_vault_v1-2", "ProficiencyIcons/"},
    };
    for (const RulesetRow& row : rows) {
        EXPECT_EQ(VaultRulesets::Label(row.id), row.label) << row.id;
        EXPECT_EQ(VaultRulesets::TreeId(row.id), row.treeId) << row.id;
        EXPECT_EQ(VaultRulesets::Board(row.id), row.board) << row.id;
        EXPECT_EQ(VaultRulesets::IconRoot(row.id), row.iconRoot) << row.id;
        EXPECT_TRUE(VaultRulesets::IsPlayableBoard(row.board)) << row.id;
    }
    // The lookups answer for this id with default values, so IsKnown is the way to tell an unknown
    // ruleset from a real one.
    EXPECT_FALSE(VaultRulesets::IsKnown("vault-2.0"));
    EXPECT_FALSE(VaultRulesets::IsPlayableBoard("speedruns_level-2"));
}

struct SaveCase {
    const char* name;
    std::string ruleset;
    std::string tree;
    std::int32_t version;
    std::string_view expectedRuleset;
    bool valid;
};

// GoogleTest finds this overload through the namespace of SaveCase, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class VaultSaveIdentityTests : public testing::TestWithParam<SaveCase> {};

TEST_P(VaultSaveIdentityTests, ReadsTheRulesetAndJudgesTheIdentity) {
    const SaveCase& c = GetParam();
    GameSaveData data;
    data.vaultRulesetId = c.ruleset;
    data.skillTreeId = c.tree;
    data.version = c.version;
    EXPECT_EQ(VaultRulesets::ForSave(&data), c.expectedRuleset);
    EXPECT_EQ(VaultRulesets::ValidSaveIdentity(data, nullptr), c.valid);
}

// A save without a ruleset id is read from its tree and version: "vault" at version 30 is
// vault-1.1 and at version 20 vault-1.0. A named vault-1.2 needs its own tree and is refused at
// version 40 but accepted at 41. An unknown id reads as vault-1.1 yet stays invalid, so it is not
// quietly converted. The lambda turns each name into the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaultSaveIdentityTests,
    testing::Values(SaveCase{"OldVaultTreeAtVersion30IsV11", "", "vault", 30, "vault-1.1", true},
                    SaveCase{"OldVaultTreeAtVersion20IsV10ThroughTheOldTreeRule", "", "vault", 20, "vault-1.0", true},
                    SaveCase{"ReleaseTreeWithoutRulesetIsV10", "", "vault-release-1.0", 35, "vault-1.0", true},
                    SaveCase{"V12AtVersion40IsRefused", "vault-1.2", "vault-1.2", 40, "vault-1.2", false},
                    SaveCase{"V12WithTheV11TreeIsRefused", "vault-1.2", "vault", 41, "vault-1.2", false},
                    SaveCase{"V12WithItsTreeIsAccepted", "vault-1.2", "vault-1.2", 41, "vault-1.2", true},
                    SaveCase{"UnknownRulesetIsRefused", "vault-9", "vault", 41, "vault-1.1", false},
                    SaveCase{"SavedV10NeedsItsReleaseTree", "vault-1.0", "vault", 41, "vault-1.0", false},
                    SaveCase{"SavedV10WithItsTree", "vault-1.0", "vault-release-1.0", 41, "vault-1.0", true},
                    SaveCase{"EmptyTreeIsAccepted", "vault-1.1", "", 41, "vault-1.1", true},
                    SaveCase{"V11WithAForeignTreeIsRefused", "vault-1.1", "mine", 41, "vault-1.1", false},
                    SaveCase{"OldSaveWithAForeignTreeIsRefused", "", "mine", 20, "vault-1.0", false},
                    SaveCase{"V12TreeWithoutRulesetIsRefused", "", "vault-1.2", 41, "vault-1.1", false}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A null pointer is a permitted input and counts as vault-1.1, not as the newest ruleset.
TEST(VaultRulesetsTests, NoRecordReadsAsV11) {
    EXPECT_EQ(VaultRulesets::ForSave(nullptr), "vault-1.1");
}

} // namespace
} // namespace velmora
