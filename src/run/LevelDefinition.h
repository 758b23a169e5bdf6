#pragma once

#include "run/ArchivedLeaderboard.h"

#include "progression/SkillTreeDefinition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

/// A level: a data asset naming its scene, its speedrun boards and its skill tree. "vault" is the vault, "level-2"
/// the mine. Fields in order: id, title, order, scenePath, leaderboardName, leaderboardLabel, archivedLeaderboards,
/// skillTree, prototype.
///
/// The boards of a level are numbered 0 (the current one) to the number of archived boards: index i > 0 names
/// archived board i - 1; any index outside that range names the current board.
struct LevelDefinition {
    /// Level id, used in save file names.
    std::string id{};
    /// Display title.
    std::string title{};
    /// Sort key in the level catalog.
    std::int32_t order = 0;
    /// The scene the level loads.
    std::string scenePath{};
    /// The level's current speedrun board.
    std::string leaderboardName{};
    /// Label of that board.
    std::string leaderboardLabel{};
    /// Earlier seasons, newest first.
    std::vector<ArchivedLeaderboard> archivedLeaderboards{};
    /// The level's skill tree; shared with every run of the level.
    std::shared_ptr<const SkillTreeDefinition> skillTree{};
    /// A development level: never ranked, not offered as a release level.
    bool prototype = false;

    /// `title`, or the id when the title is blank or white space.
    const std::string& Title() const;
    /// The current board plus the archived ones.
    std::int32_t LeaderboardCount() const;
    /// Name of board `index` (0 current, i > 0 archived board i - 1, the current one when out of range).
    const std::string& LeaderboardNameAt(std::int32_t index) const;
    /// Label of board `index`, by the same numbering as `LeaderboardNameAt`.
    const std::string& LeaderboardLabelAt(std::int32_t index) const;
    /// The oldest season's board (the last archived one), or the current board when nothing is archived.
    const std::string& OriginalLeaderboardName() const;
};

} // namespace velmora
