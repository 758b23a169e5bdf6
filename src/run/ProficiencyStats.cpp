#include "run/ProficiencyStats.h"

#include "run/BaseToolRows.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/io/InvariantFormat.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace velmora {

namespace {

/// Base movement speed and base deposit speed that the rows compare against.
constexpr float BaseMovementSpeed = 6.0f;
constexpr float BaseDepositRate = 6.0f;

struct RowSpec {
    std::string_view id;
    std::string_view name;
    float value;
    float starting;
    std::string unit;
    std::string_view benefit;
    std::string_view note;
    bool learned;
};

ProficiencyStat MakeRow(const RowSpec& source) {
    ProficiencyStat row;
    row.Id = source.id;
    row.Name = source.name;
    row.Note = source.note;
    row.Number = source.value;
    row.StartingValue = source.starting;
    row.Learned = source.learned;
    std::string change = ProficiencyStats::PercentChange(source.value, source.starting);
    if (change.starts_with('+')) {
        change = change.substr(1) + " " + std::string(source.benefit);
    } else if (change.starts_with('-')) {
        change = change.substr(1) + " below starting value";
    }
    row.Value = source.learned ? ProficiencyStats::Number(source.value) + " " + source.unit : "Not unlocked";
    row.Change = source.learned ? change : "";
    row.Improved = source.starting > 0.0f && source.value > source.starting && source.learned;
    return row;
}

} // namespace

ProficiencyStats ProficiencyStats::Capture(const GameProgressManager& progress, ToolId selected, bool fullStreak) {
    if (selected != ToolId::Hands && selected != ToolId::Shovel && selected != ToolId::Magnet) {
        selected = ToolId::Hands;
    }
    ProficiencyStats stats;
    stats.FullStreak = fullStreak && progress.Tools().FlowStateUnlocked();
    stats.StartingTool = BaseToolRow(selected);
    stats.SelectedTool = progress.Tools().ToolForStats(stats.StartingTool, stats.FullStreak);
    const PickupEffectStats effects = progress.Tools().PickupEffectsForStats(
        stats.SelectedTool, stats.FullStreak ? ToolSkills::MaximumHandRhythmStacks : 0, false);

    const ToolDefinition& now = stats.SelectedTool;
    const ToolDefinition& start = stats.StartingTool;
    const bool shovel = selected == ToolId::Shovel;
    const float startStrength = static_cast<float>(start.strength);
    const float depositRate = BaseDepositRate * progress.DepositSpeedMultiplier() *
                              progress.DepositInfrastructureMultiplier() * progress.ItemDepositMultiplier() *
                              progress.InfrastructureThroughputMultiplier();
    const float heavyStart =
        engine::Mathf::RoundHalfEven((shovel ? 1.0f : 0.7f) * std::max(12.0f, 3.0f * startStrength));
    const float chainStart =
        engine::Mathf::RoundHalfEven((selected == ToolId::Magnet ? 1.0f : 0.7f) * std::max(4.0f, startStrength));
    const float coinsNow = static_cast<float>(now.strength);

    const RowSpec rows[] = {
        {"tool.speed", "Tool speed", 1.0f / now.interval, 1.0f / start.interval, "/ second", "faster",
         "How many times your tool collects per second.", true},
        {"tool.coins", "Coins per use", coinsNow, startStrength, coinsNow == 1.0f ? "coin" : "coins", "more coins",
         "Up to this many in one pickup.", true},
        {"tool.reach", "Reach", now.reach, start.reach, "m", "farther",
         shovel ? "Aimed shovel pickups have a hard maximum reach of 5 m. Jackhammer has its own 25 m leap range."
                : "How far away you can collect.",
         true},
        {"tool.width", "Pickup width", 2.0f * now.radius, 2.0f * start.radius, "m", "wider",
         "Width of the area you collect from.", true},
        {"bag.capacity", "Bag capacity", static_cast<float>(progress.CarryCapacity()),
         static_cast<float>(GameProgressManager::BaseCarryCapacity), "coins", "larger", "How much you can carry.",
         true},
        {"deposit.rate", "Deposit speed", depositRate, BaseDepositRate, "coins / sec", "faster",
         "How fast a station empties your bag.", true},
        {"movement.speed", "Movement speed", BaseMovementSpeed * progress.MovementSpeedMultiplier(), BaseMovementSpeed,
         "m / sec", "faster", "How fast you move.", true},
        {"heavy.coins", "Heavy-strike strength", static_cast<float>(effects.HeavyCoins), heavyStart, "coins",
         "more coins", "Maximum coins per impact with this tool; shovel has full heavy-strike strength.",
         progress.Tools().HeavyStrikeUnlocked()},
        {"chain.coins", "Lightning strength", static_cast<float>(effects.ChainCoins), chainStart, "coins", "more coins",
         "Coin budget per bounce, shared across simultaneous chains; magnet has full lightning strength.",
         progress.Tools().StaticDischargeUnlocked()},
    };
    for (const RowSpec& row : rows) {
        stats.Rows.push_back(MakeRow(row));
    }
    return stats;
}

std::string ProficiencyStats::Number(float value) {
    return engine::Invariant::ToString(value, "#,0.##");
}

std::string ProficiencyStats::PercentChange(float current, float starting) {
    if (starting <= 0.0f) {
        return {};
    }
    const float ratio = current / starting - 1.0f;
    if (std::fabs(ratio) < 0.00005f) {
        return "Starting value";
    }
    const std::string percent = engine::Invariant::ToString(100.0f * ratio, "#,0") + "%";
    return current >= starting ? "+" + percent : percent;
}

} // namespace velmora
