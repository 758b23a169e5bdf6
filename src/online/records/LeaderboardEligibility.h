#pragma once

#include "run/LevelDefinition.h"

#include <string_view>

namespace velmora {

/// Which speedrun boards a level's runs may post to.
class LeaderboardEligibility {
public:
    LeaderboardEligibility() = delete;

    /// False for no level, a prototype level or a blank board name. The vault posts to the three playable vault
    /// boards; any other level only to its current board (its archived seasons are closed).
    static bool CanUploadToBoard(const LevelDefinition* level, std::string_view board);
};

} // namespace velmora
