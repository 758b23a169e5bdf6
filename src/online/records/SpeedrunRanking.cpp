/*
 * Holds the rules of the timed boards: which downloaded scores count, how seconds become the
 * uploaded integer and how that integer is shown. It also condenses downloaded rows into a short
 * friends list. The functions keep no state, and TryMilliseconds is the conversion that
 * submissions are captured with and later checked against.
 */
#include "online/records/SpeedrunRanking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace velmora {

// Zero is a real banked-coins score, as totals under 1,000 coins round down to it, whereas
// TryMilliseconds never succeeds with 0.
bool SpeedrunRanking::ValidDownloadedScore(std::int32_t score, bool collectors) {
    return collectors ? score >= 0 : score > 0;
}

bool SpeedrunRanking::TryMilliseconds(double seconds, std::int32_t& milliseconds) {
    milliseconds = 0;
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return false;
    }
    const double product = seconds * 1000.0;
    // Tested before the cast, because converting a double outside the range of the integer type is
    // undefined behaviour.
    if (product > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    // Rounding up means a time is never shown as faster than it was: 61.2345 s becomes 61,235 ms.
    milliseconds = static_cast<std::int32_t>(std::ceil(product));
    return milliseconds > 0;
}

std::string SpeedrunRanking::FormatTime(std::int32_t milliseconds) {
    const std::int64_t ms = std::max(0, milliseconds);
    // Each unit is the total in that unit minus what the larger units hold. For 3,723,004 ms that
    // is 1 hour, 62 - 60 = 2 minutes and 3,723 - 3,720 = 3 seconds, giving "01:02:03.004".
    const std::int64_t hours = ms / 3600000;
    const std::int64_t minutes = ms / 60000 - hours * 60;
    const std::int64_t seconds = ms / 1000 - (ms / 60000) * 60;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds), static_cast<long long>(ms % 1000));
    return text;
}

std::vector<std::shared_ptr<SpeedrunEntry>>
SpeedrunRanking::FriendsTopTen(std::span<const std::shared_ptr<SpeedrunEntry>> entries, std::uint64_t) {
    std::vector<std::shared_ptr<SpeedrunEntry>> kept;
    // Maps a user to the index of his row in `kept`. The indexes stay valid because sorting starts
    // only after the loop.
    std::map<std::uint64_t, std::size_t> byUser;
    for (const std::shared_ptr<SpeedrunEntry>& entry : entries) {
        if (!entry) {
            continue;
        }
        const auto [found, added] = byUser.try_emplace(entry->SteamId, kept.size());
        if (added) {
            kept.push_back(entry);
        } else if (entry->GlobalRank < kept[found->second]->GlobalRank) {
            // A better rank replaces the row in place: ranks 7 and then 3 for one user leave only
            // the 3. The strict comparison keeps the earlier row on a tie.
            kept[found->second] = entry;
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a->GlobalRank < b->GlobalRank; });
    // Cut only after sorting, otherwise a good rank late in the input could be lost.
    if (kept.size() > 10) {
        kept.resize(10);
    }
    return kept;
}

bool SpeedrunRanking::ShowSeparateSelf(const SpeedrunEntry* entry, std::int32_t topLimit) {
    return entry != nullptr && entry->GlobalRank > topLimit;
}

} // namespace velmora
