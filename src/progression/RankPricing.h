#pragma once

#include <cstdint>

namespace velmora {

/// The price rule shared by run upgrades and infrastructure upgrades: a base price that grows geometrically per
/// rank up to the last rank.
class RankPricing {
public:
    /// Clamps as the definitions do: a maximum rank below 2 becomes 1, a negative base price 0, a growth below 1
    /// becomes 1.
    RankPricing(std::int32_t maximumRank, std::int32_t basePrice, float priceGrowth);

    /// Number of ranks, at least 1.
    std::int32_t MaximumRank() const { return _maximumRank; }
    std::int32_t BasePrice() const { return _basePrice; }
    float PriceGrowth() const { return _priceGrowth; }

    /// Coins for the rank after `currentRank`: basePrice x priceGrowth^rank in single precision, rounded half to
    /// even, with the rank clamped to 0..maximumRank - 1 (so past the last rank the last price repeats).
    std::int32_t PriceForRank(std::int32_t currentRank) const;

private:
    std::int32_t _maximumRank;
    std::int32_t _basePrice;
    float _priceGrowth;
};

} // namespace velmora
