#pragma once

#include "progression/MechanicSkills.h"
#include "progression/PlainTooltip.h"
#include "progression/SkillAllocationMigration.h"
#include "progression/SkillDefinition.h"
#include "progression/VaultCatalogConstants.h"
#include "progression/VaultPointSchedule.h"
#include "progression/VaultSkillTable.h"
#include "progression/VaultVersion.h"

#include <array>
#include <span>
#include <string_view>

namespace velmora {

/// Branch captions of the vault trees, index = branch.
inline constexpr std::array<std::string_view, 7> VaultBranchNames{"MOMENTUM",   "BAGS",       "DEPOSITS", "SALVAGE",
                                                                  "EXCAVATION", "ATTRACTION", "CHUTES"};
/// Branch descriptions of the vault trees, index = branch.
inline constexpr std::array<std::string_view, 7> VaultBranchDescriptions{
    "Build momentum with every tool.",
    "Build a walking vault.",
    "Unload in a heartbeat.",
    "Support gloves, coverage and automatic bag unloading.",
    "Teach every tool to shatter coin piles.",
    "Teach every tool to unleash chain lightning.",
    "Automatic banking."};

/// The questions that every vault skill catalog answers the same way: branch names, node ids, lookup, lanes and the
/// capped point maths of the v1.1 and v1.0 trees (the v1.2 catalog replaces the last with its open-ended rule).
/// `Catalog` supplies its `Version` and a private static `Build()` returning its `VaultCatalogContent`; the table is
/// built at the first use of any member that needs it, on the main thread, and lives for the process.
template <class Catalog> class VaultSkillCatalogFrame : public VaultCatalogConstants {
public:
    static std::span<const std::string_view> BranchNames() { return VaultBranchNames; }
    static std::span<const std::string_view> BranchDescriptions() { return VaultBranchDescriptions; }

    /// 1000 + 100 x branch.
    static SkillId RootId(std::int32_t branch) { return ToSkillId(1000 + 100 * branch); }
    /// 1000 + 100 x branch + 10 x track + rank.
    static SkillId NodeId(std::int32_t branch, std::int32_t track, std::int32_t rank) {
        return ToSkillId(1000 + 100 * branch + 10 * track + rank);
    }
    /// Points of a base rank: always 1.
    static std::int32_t RankCost(std::int32_t /*rank*/) { return 1; }

    /// Every node of the catalog, in its fixed order.
    static std::span<const SkillDefinition> All() { return Table().All(); }
    /// The node with `id`, or null.
    static const SkillDefinition* Get(SkillId id) { return Table().Get(id); }
    /// Sum of `Cost` over `All`, worked out once after the build.
    static std::int32_t TotalPointCost() { return Table().TotalPointCost(); }
    /// The nodes of one lane above the root, tiers rising; shared, empty for a lane without nodes.
    static std::span<const SkillDefinition* const> DevelopmentRoute(std::int32_t branch, std::int32_t track) {
        return Table().DevelopmentRoute(branch, track);
    }

    /// The fixed mechanic set (the same in every version).
    static bool IsMechanic(SkillId id) { return IsFixedMechanic(id); }
    /// The plain-wording rewrite of skill texts (the same in every version).
    static std::string PlainTooltip(std::string_view text) { return velmora::PlainTooltip(text); }

    /// Collected coins at which the `points`-th point is earned (points clamped to 0..125).
    static std::int32_t CoinThreshold(std::int32_t points) { return VaultPointSchedule::CappedThreshold(points); }
    /// Coins from the `earned`-th point to the next.
    static std::int32_t CoinsForNextPoint(std::int32_t earned) { return VaultPointSchedule::CoinsForNextPoint(earned); }
    /// Points at `collected` coins, never more than 125; `remainder` gets the coins toward the next point and
    /// `required` that point's cost.
    static std::int32_t PointsAt(std::int32_t collected, std::int32_t& remainder, std::int32_t& required) {
        return VaultPointSchedule::CappedPointsAt(collected, remainder, required);
    }

    /// A saved allocation converted to this catalog's signature tree (see `velmora::MigrateSignatureAllocation`).
    static SkillAllocation MigrateSignatureAllocation(const SkillAllocation& ids, bool originalMilestones) {
        return velmora::MigrateSignatureAllocation(ids, originalMilestones, Table(), Catalog::Version);
    }
    /// A base or development allocation converted to this catalog's signature tree (see
    /// `velmora::ExpandLegacyAllocation`).
    static SkillAllocation ExpandLegacyAllocation(const SkillAllocation& ids) {
        return velmora::ExpandLegacyAllocation(ids, Table(), Catalog::Version);
    }

protected:
    static const VaultSkillTable& Table() {
        static const VaultSkillTable table(Catalog::Build());
        return table;
    }
};

} // namespace velmora
