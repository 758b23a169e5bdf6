#include "screens/hud/HudTexts.h"

#include "online/records/SpeedrunRanking.h"
#include "presentation/text/LocalizedNumbers.h"

#include "engine/io/InvariantFormat.h"

#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

/// The text of a time that cannot be shown as a clock, or none.
const char* SpecialTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        return "Unavailable";
    }
    if (seconds > HudTexts::LongestTime) {
        return "Over 24 days";
    }
    return nullptr;
}

} // namespace

std::string HudTexts::RunTimer(double seconds) {
    if (const char* special = SpecialTime(seconds)) {
        return special;
    }
    const auto whole = static_cast<std::int64_t>(std::floor(seconds));
    return engine::Invariant::Format("{0:00}:{1:00}:{2:00}", whole / 3600, (whole / 60) % 60, whole % 60);
}

std::string HudTexts::CompletionTime(double seconds) {
    if (const char* special = SpecialTime(seconds)) {
        return special;
    }
    return SpeedrunRanking::FormatTime(static_cast<std::int32_t>(std::ceil(seconds * 1000.0)));
}

std::string HudTexts::BagCount(int carried, int capacity) {
    return LocalizedNumbers::Localize(engine::Invariant::Format("{0:N0} / {1:N0}", carried, capacity));
}

} // namespace velmora
