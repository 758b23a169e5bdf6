#include "run/VaultRulesets.h"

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
    {VaultRulesets::Default, "v1.2", "vault-1.2", "speedruns_vault_v1-2",
     "ProficiencyIcons/"},
    {VaultRulesets::V11, "v1.1", "vault", "speedruns_vault_v1-1",
     "ProficiencyIconsV11/"},
    {VaultRulesets::V10, "v1.0", "vault-release-1.0", "speedruns",
     "ProficiencyIconsV10/"},
}};

const RulesetRow &RowFor(std::string_view id) {
  for (const RulesetRow &row : Rows) {
    if (row.id == id) {
      return row;
    }
  }
  return Rows[0];
}

} // namespace

bool VaultRulesets::IsKnown(std::string_view id) {
  for (const RulesetRow &row : Rows) {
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
  for (const RulesetRow &row : Rows) {
    if (row.board == board) {
      return true;
    }
  }
  return false;
}

} // namespace velmora
