#pragma once

#include "progression/RankPricing.h"
#include "progression/UpgradeId.h"

#include <cstdint>
#include <string>

namespace velmora {

/// One run upgrade of the retired economy; its prices still refund old purchases. Immutable.
/// Fields in order: id, displayName, description, effectPerRank, maximumRank, basePrice, priceGrowth.
class UpgradeDefinition {
public:
    /// Stores the strings unchanged; clamps as `RankPricing` does.
    UpgradeDefinition(UpgradeId id, std::string displayName, std::string description, std::string effectPerRank,
                      std::int32_t maximumRank = 12, std::int32_t basePrice = 100, float priceGrowth = 1.72f);

    UpgradeId Id() const { return _id; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& Description() const { return _description; }
    const std::string& EffectPerRank() const { return _effectPerRank; }
    /// Number of ranks, at least 1.
    std::int32_t MaximumRank() const { return _pricing.MaximumRank(); }
    std::int32_t BasePrice() const { return _pricing.BasePrice(); }
    float PriceGrowth() const { return _pricing.PriceGrowth(); }
    /// Coins for the rank after `currentRank` (see `RankPricing::PriceForRank`).
    std::int32_t PriceForRank(std::int32_t currentRank) const { return _pricing.PriceForRank(currentRank); }

private:
    UpgradeId _id;
    std::string _displayName;
    std::string _description;
    std::string _effectPerRank;
    RankPricing _pricing;
};

} // namespace velmora
