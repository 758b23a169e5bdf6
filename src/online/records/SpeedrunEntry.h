#pragma once

#include <cstdint>
#include <string>

namespace velmora {

/// One downloaded leaderboard row. Board reading renumbers `GlobalRank` and renames `Name` in place.
struct SpeedrunEntry {
    std::uint64_t SteamId = 0;
    /// The persona name at download time, shown as plain text.
    std::string Name{};
    /// 1-based.
    std::int32_t GlobalRank = 0;
    /// 0 on the banked-coins board.
    std::int32_t Milliseconds = 0;
    /// 0 on timed boards.
    std::int32_t BankedThousands = 0;
};

} // namespace velmora
