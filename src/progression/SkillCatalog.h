#pragma once

#include "progression/VaultSkillCatalogFrame.h"

namespace velmora {

/// The vault skill catalog of ruleset "vault-1.2", the default. Its point thresholds go on past the table in steps
/// of 25704 coins until every point of the tree is paid for, and it counts coins in 64 bits (all completed vaults of
/// a run plus the current one).
class SkillCatalog : public VaultSkillCatalogFrame<SkillCatalog> {
public:
    static constexpr VaultVersion Version = VaultVersion::V12;
    /// Collected coins before the chute overdrive node can be learned.
    static constexpr std::int32_t ChuteOverdriveUnlockCoins = 10000;

    /// Collected coins at which the `points`-th point is earned: the table up to 125 points, then
    /// 900,000 + (p - 125) x 25704 with p = min(points, TotalPointCost).
    static std::int32_t CoinThreshold(std::int32_t points);
    /// Points at a 64-bit coin count (negative reads as 0): past 900,000 one more point per 25704 coins up to
    /// `TotalPointCost`; `remainder` gets the coins toward the next point (0 once every point is earned) and
    /// `required` that point's cost.
    static std::int32_t PointsAt(std::int64_t collected, std::int32_t& remainder, std::int32_t& required);

    /// The hand-written tooltip of a node, with input-binding tokens such as "{Primary}"; empty for most ids.
    static std::optional<std::string> ClearV12Tooltip(SkillId id);
    /// True for the chute ids of earlier chute branches (1601 to 1699, 16000 to 16299, 30600 to 30699); saves of
    /// version 33 and older drop them.
    static bool IsRetiredChuteAllocation(SkillId id) { return IsRetiredChuteId(id); }

private:
    friend class VaultSkillCatalogFrame<SkillCatalog>;
    static VaultCatalogContent Build();
};

} // namespace velmora
