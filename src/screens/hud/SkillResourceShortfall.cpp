#include "screens/hud/SkillResourceShortfall.h"

#include "progression/SkillDefinition.h"
#include "run/GameProgressManager.h"

#include "engine/io/InvariantFormat.h"

#include <cstdint>

namespace velmora {

std::optional<std::string> SkillResourceShortfall(const GameProgressManager& progress, const SkillDefinition& skill) {
    if (progress.HasSkill(skill.Id())) {
        return std::nullopt;
    }
    std::string text;
    const std::int64_t collected = progress.LifetimeCollectedCoins();
    if (collected < skill.MinimumCoins()) {
        text = engine::Invariant::Format("Need {0:N0} more collected coins",
                                         static_cast<std::int64_t>(skill.MinimumCoins()) - collected);
    }
    const std::int32_t points = progress.AvailableSkillPoints();
    if (points < skill.Cost()) {
        if (!text.empty()) {
            text += "\n";
        }
        text += engine::Invariant::Format("Need {0} more proficiency points", skill.Cost() - points);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace velmora
