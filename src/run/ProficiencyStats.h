#pragma once

#include "run/ProficiencyStat.h"

#include "progression/ToolDefinition.h"

#include <string>
#include <vector>

namespace velmora {

class GameProgressManager;

/// The nine rows of the build-stats page for one tool, captured from the run state.
class ProficiencyStats {
public:
    /// The rows in drawing order.
    std::vector<ProficiencyStat> Rows{};
    /// The tool's row after skills.
    ToolDefinition SelectedTool{};
    /// The tool's plain row of a fresh tool table.
    ToolDefinition StartingTool{};
    /// The rows show a full hand-rhythm streak.
    bool FullStreak = false;

    /// The page for `selected` (a tool other than the hands, shovel or magnet shows the hands); `fullStreak` shows
    /// a full streak when flow state is learned.
    static ProficiencyStats Capture(const GameProgressManager& progress, ToolId selected, bool fullStreak);
    /// `value` as "#,0.##" in the invariant culture.
    static std::string Number(float value);
    /// "+25%", "-12%", "Starting value" within 0.005% of the start, empty when `starting` is 0 or less.
    static std::string PercentChange(float current, float starting);
};

} // namespace velmora
