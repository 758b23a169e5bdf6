#pragma once

#include "engine/io/Json.h"

#include <string>

namespace velmora {

/// An earlier season's speedrun board of a level. Fields in order: label, leaderboardName.
struct ArchivedLeaderboard {
    /// The board's label as the menu shows it.
    std::string label{};
    /// The board's name on the store.
    std::string leaderboardName{};
};

VELMORA_JSON_RECORD(ArchivedLeaderboard, label, leaderboardName)

} // namespace velmora
