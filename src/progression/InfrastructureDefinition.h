#pragma once

#include "progression/InfrastructureUpgradeId.h"
#include "progression/RankPricing.h"

#include <cstdint>
#include <string>

namespace velmora {

/// One infrastructure upgrade; the heads-up display's infrastructure row shows its price. Immutable.
/// Fields in order: id, displayName, description, effect, maximumRank, basePrice, priceGrowth.
class InfrastructureDefinition {
public:
    /// Stores the strings unchanged; clamps as `RankPricing` does.
    InfrastructureDefinition(InfrastructureUpgradeId id, std::string displayName, std::string description,
                             std::string effect, std::int32_t maximumRank, std::int32_t basePrice, float priceGrowth);

    InfrastructureUpgradeId Id() const { return _id; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& Description() const { return _description; }
    const std::string& Effect() const { return _effect; }
    /// Number of ranks, at least 1.
    std::int32_t MaximumRank() const { return _pricing.MaximumRank(); }
    std::int32_t BasePrice() const { return _pricing.BasePrice(); }
    float PriceGrowth() const { return _pricing.PriceGrowth(); }
    /// Coins for the rank after `currentRank` (see `RankPricing::PriceForRank`).
    std::int32_t PriceForRank(std::int32_t currentRank) const { return _pricing.PriceForRank(currentRank); }

private:
    InfrastructureUpgradeId _id;
    std::string _displayName;
    std::string _description;
    std::string _effect;
    RankPricing _pricing;
};

} // namespace velmora
