/*
 * Works out the shortest time a deposit may take, growing linearly up to 1,000 coins: 500 coins
 * give 0.35 + 1.15 x 0.5 = 0.925 s.
 */
#include "run/DepositTiming.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr float ShortestSession = 0.35f;
constexpr float LargeSessionExtra = 1.15f;
constexpr float LargeSessionCoins = 1000.0f;

} // namespace

float DepositTiming::MinimumDuration(std::int32_t coins) {
    if (coins <= 0) {
        return 0.0f;
    }
    return ShortestSession + LargeSessionExtra * std::min(1.0f, static_cast<float>(coins) / LargeSessionCoins);
}

} // namespace velmora
