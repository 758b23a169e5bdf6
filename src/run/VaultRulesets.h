#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct GameSaveData;
struct LevelDefinition;

/// The three rulesets of the vault, each tying a run to a version of the skill tree, a speedrun board and an icon
/// folder. Any id other than "vault-1.0" and "vault-1.1" reads as the default "vault-1.2".
class VaultRulesets {
public:
    static constexpr std::string_view Default = "vault-1.2";
    static constexpr std::string_view V11 = "vault-1.1";
    static constexpr std::string_view V10 = "vault-1.0";

    /// True for the three ruleset ids (ordinal comparison).
    static bool IsKnown(std::string_view id);
    /// "v1.2", "v1.1" or "v1.0".
    static std::string Label(std::string_view id);
    /// Id of the ruleset's skill tree: "vault-1.2", "vault" or "vault-release-1.0".
    static std::string TreeId(std::string_view id);
    /// The ruleset's speedrun board: "speedruns_vault_v1-2", "speedruns_vault_v1-1" or "speedruns".
    static std::string Board(std::string_view id);
    /// Resource folder of the ruleset's proficiency icons, ending in "/".
    static std::string IconRoot(std::string_view id);
    /// True for the three rulesets' boards.
    static bool IsPlayableBoard(std::string_view board);

    /// The ruleset a vault save was played under: its saved `vaultRulesetId` when known; else "vault-1.0" for the
    /// tree id "vault-release-1.0" or a version below 28, else "vault-1.1". "vault-1.1" without a record.
    static std::string ForSave(const GameSaveData* data);
    /// Whether a vault save's ruleset and skill-tree ids belong together: an unknown saved ruleset is refused; a
    /// "vault-1.2" save needs version 41 or later and the tree "vault-1.2"; a saved "vault-1.0" needs its release
    /// tree; otherwise an empty tree id, the ruleset's own tree, or (for an old save without ruleset id read as
    /// "vault-1.0") the tree "vault" is accepted. `level` is not consulted.
    static bool ValidSaveIdentity(const GameSaveData& data, const LevelDefinition* level);
};

} // namespace velmora
