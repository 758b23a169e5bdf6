#include "run/VaultRulesets.h"

#include "run/GameSaveData.h"

#include <array>

namespace velmora {

namespace {

struct RulesetRow {
    std::string_view id;
    std::string_view label;
    std::string_view treeId;
    std::string_view board;
    std::string_view iconRoot;
};

constexpr std::array<RulesetRow, 3> Rows{{
    {VaultRulesets::Default, "v1.2", "vault-1.2", "speedruns_vault_v1-2", "ProficiencyIcons/"},
    {VaultRulesets::V11, "v1.1", "vault", "speedruns_vault_v1-1", "ProficiencyIconsV11/"},
    {VaultRulesets::V10, "v1.0", "vault-release-1.0", "speedruns", "ProficiencyIconsV10/"},
}};

const RulesetRow& RowFor(std::string_view id) {
    for (const RulesetRow& row : Rows) {
        if (row.id == id) {
            return row;
        }
    }
    return Rows[0];
}

} // namespace

bool VaultRulesets::IsKnown(std::string_view id) {
    for (const RulesetRow& row : Rows) {
        if (row.id == id) {
            return true;
        }
    }
    return false;
}

std::string VaultRulesets::Label(std::string_view id) {
    return std::string(RowFor(id).label);
}

std::string VaultRulesets::TreeId(std::string_view id) {
    return std::string(RowFor(id).treeId);
}

std::string VaultRulesets::Board(std::string_view id) {
    return std::string(RowFor(id).board);
}

std::string VaultRulesets::IconRoot(std::string_view id) {
    return std::string(RowFor(id).iconRoot);
}

bool VaultRulesets::IsPlayableBoard(std::string_view board) {
    for (const RulesetRow& row : Rows) {
        if (row.board == board) {
            return true;
        }
    }
    return false;
}

std::string VaultRulesets::ForSave(const GameSaveData* data) {
    if (data == nullptr) {
        return std::string(V11);
    }
    if (IsKnown(data->vaultRulesetId)) {
        return data->vaultRulesetId;
    }
    // Saves older than rulesets are told apart by their tree: the release tree, or any save from before the
    // version-1.1 tree existed, was a version-1.0 run.
    const bool release = data->skillTreeId == TreeId(V10) || data->version < 28;
    return std::string(release ? V10 : V11);
}

bool VaultRulesets::ValidSaveIdentity(const GameSaveData& data, const LevelDefinition*) {
    if (!data.vaultRulesetId.empty() && !IsKnown(data.vaultRulesetId)) {
        return false;
    }
    const std::string ruleset = ForSave(&data);
    if (ruleset == Default) {
        return data.version >= 41 && data.skillTreeId == TreeId(Default);
    }
    if (data.vaultRulesetId == V10 && data.skillTreeId != TreeId(V10)) {
        return false;
    }
    if (data.skillTreeId.empty() || data.skillTreeId == TreeId(ruleset)) {
        return true;
    }
    return ruleset == V10 && data.vaultRulesetId.empty() && data.skillTreeId == TreeId(V11);
}

} // namespace velmora
