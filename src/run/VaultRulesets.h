#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// The three rulesets of the vault, each tying a run to a version of the skill
/// tree, a speedrun board and an icon folder. Any id other than "vault-1.0" and
/// "vault-1.1" reads as the default "vault-1.2".
class VaultRulesets {
public:
  static constexpr std::string_view Default = "vault-1.2";
  static constexpr std::string_view V11 = "vault-1.1";
  static constexpr std::string_view V10 = "vault-1.0";

  /// True for the three ruleset ids (ordinal comparison).
  static bool IsKnown(std::string_view id);
  /// "v1.2", "v1.1" or "v1.0".
  static std::string Label(std::string_view id);
  /// Id of the ruleset's skill tree: "vault-1.2", "vault" or
  /// "vault-release-1.0".
  static std::string TreeId(std::string_view id);
  /// The ruleset's speedrun board: "speedruns_vault_v1-2",
  /// "speedruns_vault_v1-1" or "speedruns".
  static std::string Board(std::string_view id);
  /// Resource folder of the ruleset's proficiency icons, ending in "/".
  static std::string IconRoot(std::string_view id);
  /// True for the three rulesets' boards.
  static bool IsPlayableBoard(std::string_view board);
};

} // namespace velmora
