/*
 * Converts a lifetime coin total to the 32-bit score of the banked-coins board and turns such a
 * score back into text.
 */
#include "online/records/CollectorsRanking.h"

#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <limits>

namespace velmora {

bool CollectorsRanking::TryScore(std::int64_t banked, std::int32_t& score) {
    score = 0;
    if (banked <= 0) {
        return false;
    }
    // The minimum is taken in 64 bits before the cast, so a huge total cannot wrap. 1,999 coins
    // give 1, and 1 to 999 coins give 0 but still return true.
    score = static_cast<std::int32_t>(
        std::min<std::int64_t>(banked / CoinsPerScore, std::numeric_limits<std::int32_t>::max()));
    return true;
}

std::string CollectorsRanking::FormatCoins(std::int32_t score) {
    // Widened before multiplying, because scores above 2,147,483 would overflow 32 bits.
    const std::int64_t coins = static_cast<std::int64_t>(std::max(0, score)) * CoinsPerScore;
    const std::string text = engine::Invariant::ToString(coins, "N0");
    return score == std::numeric_limits<std::int32_t>::max() ? "≥ " + text : text;
}

} // namespace velmora
