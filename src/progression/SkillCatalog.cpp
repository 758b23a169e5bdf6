/*
 * Converts between coins and skill points by splitting at the end of the fixed table: up to there
 * the capped schedule answers alone, beyond it the open schedule also needs the tree's total point
 * cost.
 */
#include "progression/SkillCatalog.h"

#include "progression/BalancePass.h"

#include <algorithm>

namespace velmora {

std::int32_t SkillCatalog::CoinThreshold(std::int32_t points) {
    // Reading the total builds the catalog; below the table's end the answer never needs it.
    if (points <= RunPointBudget) {
        return VaultPointSchedule::CappedThreshold(points);
    }
    return VaultPointSchedule::OpenThreshold(points, TotalPointCost());
}

std::int32_t SkillCatalog::PointsAt(std::int64_t collected, std::int32_t& remainder, std::int32_t& required) {
    // The narrowing cast loses nothing, as the clamped value lies from 0 to below
    // `FinalPointCoins`.
    if (collected < FinalPointCoins) {
        return VaultPointSchedule::CappedPointsAt(static_cast<std::int32_t>(std::max<std::int64_t>(collected, 0)),
                                                  remainder, required);
    }
    return VaultPointSchedule::OpenPointsAt(collected, TotalPointCost(), remainder, required);
}

std::optional<std::string> SkillCatalog::ClearV12Tooltip(SkillId id) {
    return velmora::ClearV12Tooltip(id);
}

} // namespace velmora
