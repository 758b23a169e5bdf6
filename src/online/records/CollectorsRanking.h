#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// The banked-coins board: its name, limits and the score of a lifetime banked total (thousands of coins).
class CollectorsRanking {
public:
    CollectorsRanking() = delete;

    static constexpr std::string_view LeaderboardName = "totalcoins";
    static constexpr std::int32_t TopLimit = 1000;
    static constexpr std::int32_t CoinsPerScore = 1000;
    /// The largest banked total a score can represent.
    static constexpr std::int64_t MaximumRankedCoins = 2147483647000;

    /// `banked` / 1000 rounded down, capped at the largest 32-bit integer; false (and 0) when nothing is banked.
    static bool TryScore(std::int64_t banked, std::int32_t& score);
    /// The coins a score stands for with group separators; "≥ " in front at the cap.
    static std::string FormatCoins(std::int32_t score);
};

} // namespace velmora
