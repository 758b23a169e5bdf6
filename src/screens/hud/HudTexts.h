#pragma once

#include <string>

namespace velmora {

/// The display's time texts.
struct HudTexts {
    /// Longest time the boards can hold, seconds.
    static constexpr double LongestTime = 2147483.647;

    /// The run timer: "Unavailable" for a time that is not a finite non-negative number, "Over 24 days" above
    /// `LongestTime`, else whole seconds as "hh:mm:ss" with uncapped hours.
    static std::string RunTimer(double seconds);
    /// The completion time: as the run timer for the two special cases, else "hh:mm:ss.fff" of the milliseconds
    /// rounded up.
    static std::string CompletionTime(double seconds);
    /// A bag count "carried / capacity" with thousands separators.
    static std::string BagCount(int carried, int capacity);
};

} // namespace velmora
