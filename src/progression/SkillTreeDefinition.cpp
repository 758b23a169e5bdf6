/*
 * Gives one interface to four kinds of skill tree: the v1.0, v1.1 and v1.2 vault catalogs and
 * trees authored as data. Most queries first pick the source, then forward to that catalog's
 * static functions or work on the authored nodes. Those nodes are converted on first use and
 * cached together with their summed cost, and an id index pointing into the cache is built on the
 * first lookup. After the authored data changes, `OnEdited` must run, or queries keep answering
 * from the old cache.
 */
#include "progression/SkillTreeDefinition.h"

#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"
#include "progression/VaultCatalogConstants.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

namespace {

// Copies the pointers only; the nodes stay owned by the catalog.
template <class Catalog> std::vector<const SkillDefinition*> RouteOf(std::int32_t branch, std::int32_t track) {
    const std::span<const SkillDefinition* const> route = Catalog::DevelopmentRoute(branch, track);
    return {route.begin(), route.end()};
}

} // namespace

SkillTreeDefinition::SkillTreeDefinition(std::string assetName, std::string treeId, bool legacyVault, bool v11Vault)
    : name(std::move(assetName)), id(std::move(treeId)), useVaultCatalog(true), _legacyVault(legacyVault),
      _v11Vault(v11Vault) {}

const SkillTreeDefinition& SkillTreeDefinition::LegacyVault() {
    static const SkillTreeDefinition tree("Vault v1.0 release", "vault-release-1.0", true, false);
    return tree;
}

const SkillTreeDefinition& SkillTreeDefinition::V11Vault() {
    static const SkillTreeDefinition tree("Vault v1.1 snapshot", "vault", false, true);
    return tree;
}

// The two release marks are tested before `useVaultCatalog` because the constructor above sets
// that flag for those trees as well; testing it first would send them to the v1.2 catalog.
SkillTreeDefinition::Source SkillTreeDefinition::Dispatch() const {
    if (_legacyVault) {
        return Source::V10;
    }
    if (_v11Vault) {
        return Source::V11;
    }
    return useVaultCatalog ? Source::V12 : Source::Authored;
}

std::span<const SkillDefinition> SkillTreeDefinition::AuthoredNodes() const {
    if (!_nodes) {
        std::vector<SkillDefinition> converted;
        converted.reserve(nodes.size());
        std::int32_t cost = 0;
        for (const AuthoredSkill& node : nodes) {
            converted.push_back(node.Build());
            cost += converted.back().Cost();
        }
        // Stored only after every node has been built, so an exception from a conversion leaves
        // the cache empty and the next call starts afresh.
        _nodes = std::move(converted);
        _authoredPointCost = cost;
    }
    return *_nodes;
}

std::span<const SkillDefinition> SkillTreeDefinition::All() const {
    switch (Dispatch()) {
    case Source::V10:
        return LegacySkillCatalog::All();
    case Source::V11:
        return V11SkillCatalog::All();
    case Source::V12:
        return SkillCatalog::All();
    case Source::Authored:
        break;
    }
    return AuthoredNodes();
}

const SkillDefinition* SkillTreeDefinition::Get(SkillId skill) const {
    switch (Dispatch()) {
    case Source::V10:
        return LegacySkillCatalog::Get(skill);
    case Source::V11:
        return V11SkillCatalog::Get(skill);
    case Source::V12:
        return SkillCatalog::Get(skill);
    case Source::Authored:
        break;
    }
    // The index holds addresses of elements in the cached node vector, so it is valid only as long
    // as that vector is.
    if (!_index) {
        std::unordered_map<SkillId, const SkillDefinition*> index;
        for (const SkillDefinition& node : AuthoredNodes()) {
            // Throwing before `_index` is assigned means a tree with duplicate ids fails on every
            // lookup instead of answering from a partial index.
            if (!index.emplace(node.Id(), &node).second) {
                throw std::logic_error("A skill tree holds two nodes with one id: " + name);
            }
        }
        _index = std::move(index);
    }
    const auto found = _index->find(skill);
    return found == _index->end() ? nullptr : found->second;
}

std::int32_t SkillTreeDefinition::PointsAt(std::int32_t collected, std::int32_t& remainder,
                                           std::int32_t& required) const {
    switch (Dispatch()) {
    case Source::V10:
        return LegacySkillCatalog::PointsAt(collected, remainder, required);
    case Source::V11:
        return V11SkillCatalog::PointsAt(collected, remainder, required);
    case Source::V12:
        return SkillCatalog::PointsAt(static_cast<std::int64_t>(collected), remainder, required);
    case Source::Authored:
        break;
    }
    return AuthoredPointsAt(collected, remainder, required);
}

// Counts the leading thresholds that `collected` has met, so the list must be ascending. With
// thresholds 10, 30, 60 and 45 coins, `reached` is 2 and `base` 30, giving a remainder of 15 out
// of a required 30. At 60 coins all three are reached: the remainder is 0 and `required` falls
// back to `MaximumPointCost`. An empty list counts as all reached, with 0 points.
std::int32_t SkillTreeDefinition::AuthoredPointsAt(std::int32_t collected, std::int32_t& remainder,
                                                   std::int32_t& required) const {
    const auto count = static_cast<std::int32_t>(pointThresholds.size());
    std::int32_t reached = 0;
    while (reached < count && pointThresholds[static_cast<std::size_t>(reached)] <= collected) {
        ++reached;
    }
    const std::int32_t base = reached == 0 ? 0 : pointThresholds[static_cast<std::size_t>(reached - 1)];
    const bool allReached = reached == count;
    remainder = allReached || collected - base < 0 ? 0 : collected - base;
    required = allReached ? MaximumPointCost() : pointThresholds[static_cast<std::size_t>(reached)] - base;
    return reached;
}

std::vector<const SkillDefinition*> SkillTreeDefinition::DevelopmentRoute(std::int32_t branch,
                                                                          std::int32_t track) const {
    switch (Dispatch()) {
    case Source::V10:
        return RouteOf<LegacySkillCatalog>(branch, track);
    case Source::V11:
        return RouteOf<V11SkillCatalog>(branch, track);
    case Source::V12:
        return RouteOf<SkillCatalog>(branch, track);
    case Source::Authored:
        break;
    }
    std::vector<const SkillDefinition*> route;
    for (const SkillDefinition& node : AuthoredNodes()) {
        // Lanes -1, 0 and 1 answer to tracks 0, 1 and 2. Tier 0 is left out because it is the
        // branch root, and the route follows the order of the node list, not the tiers.
        if (node.Branch() == branch && node.Lane() + 1 == track && node.Tier() > 0) {
            route.push_back(&node);
        }
    }
    return route;
}

SkillId SkillTreeDefinition::RootId(std::int32_t branch) const {
    // Covers the v1.0 and v1.1 trees too, since their constructor sets the flag, so every vault
    // tree takes its roots from one catalog.
    if (useVaultCatalog) {
        return SkillCatalog::RootId(branch);
    }
    if (branch < 0 || static_cast<std::size_t>(branch) >= branches.size()) {
        throw std::out_of_range("A skill tree has no branch with that index.");
    }
    return ToSkillId(branches[static_cast<std::size_t>(branch)].rootId);
}

std::int32_t SkillTreeDefinition::RunPointBudget() const {
    return HasVaultFlag() ? VaultCatalogConstants::RunPointBudget : static_cast<std::int32_t>(pointThresholds.size());
}

std::int32_t SkillTreeDefinition::MaximumPointCost() const {
    // At least 1 for an authored tree, even when `freeplayPointCost` is zero or negative.
    return HasVaultFlag() ? VaultCatalogConstants::MaximumPointCost : std::max(freeplayPointCost, 1);
}

std::int32_t SkillTreeDefinition::FinalPointCoins() const {
    if (HasVaultFlag()) {
        return VaultCatalogConstants::FinalPointCoins;
    }
    return pointThresholds.empty() ? 0 : pointThresholds.back();
}

std::int32_t SkillTreeDefinition::TotalPointCost() const {
    switch (Dispatch()) {
    case Source::V10:
        return LegacySkillCatalog::TotalPointCost();
    case Source::V11:
        return V11SkillCatalog::TotalPointCost();
    case Source::V12:
        return SkillCatalog::TotalPointCost();
    case Source::Authored:
        break;
    }
    // Called for its side effect: the cost is summed while the nodes are converted and would still
    // be 0 before that.
    AuthoredNodes();
    return _authoredPointCost;
}

// Drops everything derived from the authored fields; the next query rebuilds it. The index goes
// together with the nodes it points into, and node pointers or spans handed out earlier for an
// authored tree must not be used afterwards.
void SkillTreeDefinition::OnEdited() {
    _index.reset();
    _nodes.reset();
    _authoredPointCost = 0;
}

} // namespace velmora
