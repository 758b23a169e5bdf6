#include "run/LevelDefinition.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

const std::string& LevelDefinition::Title() const {
    return IsBlank(title) ? id : title;
}

std::int32_t LevelDefinition::LeaderboardCount() const {
    return static_cast<std::int32_t>(archivedLeaderboards.size()) + 1;
}

const std::string& LevelDefinition::LeaderboardNameAt(std::int32_t index) const {
    if (index >= 1 && index < LeaderboardCount()) {
        return archivedLeaderboards[static_cast<std::size_t>(index - 1)].leaderboardName;
    }
    return leaderboardName;
}

const std::string& LevelDefinition::LeaderboardLabelAt(std::int32_t index) const {
    if (index >= 1 && index < LeaderboardCount()) {
        return archivedLeaderboards[static_cast<std::size_t>(index - 1)].label;
    }
    return leaderboardLabel;
}

const std::string& LevelDefinition::OriginalLeaderboardName() const {
    return archivedLeaderboards.empty() ? leaderboardName : archivedLeaderboards.back().leaderboardName;
}

} // namespace velmora
