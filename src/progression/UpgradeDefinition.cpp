/*
 * Builds an upgrade row by moving in its texts and handing the three price values to RankPricing,
 * which answers the price and rank queries afterwards.
 */
#include "progression/UpgradeDefinition.h"

#include <utility>

namespace velmora {

UpgradeDefinition::UpgradeDefinition(UpgradeId id, std::string displayName, std::string description,
                                     std::string effectPerRank, std::int32_t maximumRank, std::int32_t basePrice,
                                     float priceGrowth)
    : _id(id), _displayName(std::move(displayName)), _description(std::move(description)),
      _effectPerRank(std::move(effectPerRank)), _pricing(maximumRank, basePrice, priceGrowth) {}

} // namespace velmora
