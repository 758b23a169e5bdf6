/*
 * Computes rank prices from values the constructor has already brought into range, so pricing
 * needs no error path.
 */
#include "progression/RankPricing.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace velmora {

RankPricing::RankPricing(std::int32_t maximumRank, std::int32_t basePrice, float priceGrowth)
    : _maximumRank(maximumRank < 2 ? 1 : maximumRank), _basePrice(std::max(basePrice, 0)),
      _priceGrowth(priceGrowth < 1.0f ? 1.0f : priceGrowth) {}

std::int32_t RankPricing::PriceForRank(std::int32_t currentRank) const {
    const std::int32_t lastRank = _maximumRank < 2 ? 0 : _maximumRank - 1;
    // With base 100, growth 1.5 and 3 ranks, rank 2 gives 100 x 2.25 = 225; rank 5 clamps to 2 and
    // gives the same.
    const std::int32_t exponent = std::clamp(currentRank, 0, lastRank);
    const auto growth = static_cast<float>(std::pow(static_cast<double>(_priceGrowth), exponent));
    const float price = static_cast<float>(_basePrice) * growth;
    return std::max(engine::Mathf::RoundToInt(price), 0);
}

} // namespace velmora
