/*
 * Moves the four-part identity and texts into place and hands the three price values to
 * RankPricing, which holds the clamped copies that the getters and PriceForRank read.
 */
#include "progression/InfrastructureDefinition.h"

#include <utility>

namespace velmora {

InfrastructureDefinition::InfrastructureDefinition(InfrastructureUpgradeId id, std::string displayName,
                                                   std::string description, std::string effect,
                                                   std::int32_t maximumRank, std::int32_t basePrice, float priceGrowth)
    : _id(id), _displayName(std::move(displayName)), _description(std::move(description)), _effect(std::move(effect)),
      _pricing(maximumRank, basePrice, priceGrowth) {}

} // namespace velmora
