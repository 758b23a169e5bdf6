#pragma once

namespace velmora {

struct LevelDefinition;

/// The Steam service's board selection, which the menu's level choice drives; the online layer sits above
/// presentation, so the service registers itself with `PresentationServices` while it exists.
class ILeaderboardSelection {
public:
    virtual ~ILeaderboardSelection() = default;

    /// Selects season 0 of the level's timed board; with `refresh` the board is read again.
    virtual void SelectLeaderboard(const LevelDefinition& level, bool refresh) = 0;
};

} // namespace velmora
