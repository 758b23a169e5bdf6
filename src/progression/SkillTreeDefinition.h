#pragma once

#include "progression/AuthoredSkill.h"
#include "progression/SkillDefinition.h"
#include "progression/SkillTreeBranch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

/// A level's skill tree (one data asset per level): either it stands for one of the three vault catalogs, or it
/// carries its own authored branches, nodes and coin thresholds. The run state asks it for nodes, points and lanes
/// without knowing which kind it holds. Public fields are the asset's data, in order: id, useVaultCatalog,
/// (the two private vault flags), branches, nodes, pointThresholds, freeplayPointCost.
class SkillTreeDefinition {
public:
    /// Asset name, used in validation messages.
    std::string name;
    /// Stable tree id, written into saves.
    std::string id;
    /// The tree stands for a vault catalog (the v1.2 one unless a private flag picks an older version).
    bool useVaultCatalog = false;
    std::vector<SkillTreeBranch> branches;
    std::vector<AuthoredSkill> nodes;
    /// Collected coins at which the 1st, 2nd, ... point is earned.
    std::vector<std::int32_t> pointThresholds;
    /// Coins per point past the last threshold.
    std::int32_t freeplayPointCost = 25000;

    SkillTreeDefinition() = default;
    SkillTreeDefinition(const SkillTreeDefinition&) = delete;
    SkillTreeDefinition& operator=(const SkillTreeDefinition&) = delete;

    /// The tree of the "vault-1.0" ruleset ("Vault v1.0 release", id "vault-release-1.0"), made on first request.
    static const SkillTreeDefinition& LegacyVault();
    /// The tree of the "vault-1.1" ruleset ("Vault v1.1 snapshot", id "vault"), made on first request.
    static const SkillTreeDefinition& V11Vault();

    /// A tree asset read from its JSON text and validated; empty, with a warning naming the fault, when the text
    /// is malformed or the tree fails `Validate`. `assetName` names the asset in messages.
    static std::unique_ptr<SkillTreeDefinition> FromJson(std::string_view text, std::string assetName);
    /// The tree asset at resource path `path` (under "Levels/"), read with `FromJson`; null with a warning when the
    /// resource is missing or refused.
    static std::unique_ptr<SkillTreeDefinition> Load(const std::string& path);

    const std::string& Id() const { return id; }
    bool IsVault() const { return useVaultCatalog; }
    bool IsLegacyVault() const { return _legacyVault; }

    /// Every node: the matching catalog's table, or the authored nodes converted once, in authored order.
    std::span<const SkillDefinition> All() const;
    /// The node with `skill`, or null. An authored tree with two nodes of one id throws std::logic_error here
    /// (`Validate` catches that earlier with a readable message).
    const SkillDefinition* Get(SkillId skill) const;
    /// Points earned at `collected` coins, with the coins toward the next point in `remainder` and its cost in
    /// `required`. Authored trees never give more points than they have thresholds.
    std::int32_t PointsAt(std::int32_t collected, std::int32_t& remainder, std::int32_t& required) const;
    /// The nodes of one lane above the root: the catalog's route (tiers rising), or for authored trees every node
    /// with that branch, `Lane` + 1 = `track` and a tier above 0, in authored order.
    std::vector<const SkillDefinition*> DevelopmentRoute(std::int32_t branch, std::int32_t track) const;
    /// 1000 + 100 x branch for a vault tree; else the root of the authored branch at that index, which must exist.
    SkillId RootId(std::int32_t branch) const;
    /// Points the thresholds grant: 125 with a vault flag, else the number of thresholds.
    std::int32_t RunPointBudget() const;
    /// Coins per point past the thresholds: 25704 with a vault flag, else `freeplayPointCost`, at least 1.
    std::int32_t MaximumPointCost() const;
    /// Coins of the last threshold: 900,000 with a vault flag, else the last threshold or 0.
    std::int32_t FinalPointCoins() const;
    /// Sum of `Cost` over `All`.
    std::int32_t TotalPointCost() const;

    /// Checks an authored tree and throws std::logic_error with a fixed message and the asset name on the first
    /// fault; a vault tree passes once its id is present.
    void Validate() const;

    /// Drops the converted nodes and the lookup after the asset's data has been edited.
    void OnEdited();

private:
    enum class Source { Authored, V12, V11, V10 };

    /// One of the two older vault trees made in code.
    SkillTreeDefinition(std::string assetName, std::string treeId, bool legacyVault, bool v11Vault);

    bool _legacyVault = false;
    bool _v11Vault = false;
    mutable std::optional<std::vector<SkillDefinition>> _nodes;
    mutable std::optional<std::unordered_map<SkillId, const SkillDefinition*>> _index;
    mutable std::int32_t _authoredPointCost = 0;

    Source Dispatch() const;
    bool HasVaultFlag() const { return useVaultCatalog || _legacyVault || _v11Vault; }
    std::span<const SkillDefinition> AuthoredNodes() const;
    std::int32_t AuthoredPointsAt(std::int32_t collected, std::int32_t& remainder, std::int32_t& required) const;
};

} // namespace velmora
