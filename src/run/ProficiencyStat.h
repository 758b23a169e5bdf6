#pragma once

#include <string>

namespace velmora {

/// One row of the build-stats page: a value after skills against its starting value.
struct ProficiencyStat {
    /// Stable row id, e.g. "tool.speed".
    std::string Id{};
    /// Row caption.
    std::string Name{};
    /// The value with its unit, or "Not unlocked".
    std::string Value{};
    /// The change against the starting value ("25% faster", "Starting value"); empty while not unlocked.
    std::string Change{};
    /// What the row means.
    std::string Note{};
    /// The value after skills.
    float Number = 0.0f;
    /// The value at the start of a run.
    float StartingValue = 0.0f;
    /// The row's mechanic is available.
    bool Learned = false;
    /// Learned and above its starting value.
    bool Improved = false;
};

} // namespace velmora
