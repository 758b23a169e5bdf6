#pragma once

#include "online/records/SpeedrunEntry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

/// Time conversion and text of the timed boards, and the friends list.
class SpeedrunRanking {
public:
    SpeedrunRanking() = delete;

    /// A downloaded score worth showing: 0 or more on the banked-coins board, above 0 on timed boards.
    static bool ValidDownloadedScore(std::int32_t score, bool collectors);
    /// Seconds to whole milliseconds, rounded up. False (and 0) for a time of 0 or less, not finite, or above
    /// 2,147,483.647 s.
    static bool TryMilliseconds(double seconds, std::int32_t& milliseconds);
    /// "hh:mm:ss.fff" with uncapped hours; negative values read as 0.
    static std::string FormatTime(std::int32_t milliseconds);
    /// One entry per user (his best rank, the first among equals), ordered by rank, at most 10. `self` does not
    /// filter: the signed-in user's row stays like any other.
    static std::vector<std::shared_ptr<SpeedrunEntry>>
    FriendsTopTen(std::span<const std::shared_ptr<SpeedrunEntry>> entries, std::uint64_t self);
    /// An own entry exists and ranks below the top `topLimit`.
    static bool ShowSeparateSelf(const SpeedrunEntry* entry, std::int32_t topLimit);
};

} // namespace velmora
