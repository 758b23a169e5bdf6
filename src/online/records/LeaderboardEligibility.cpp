/*
 * Decides whether runs of a level may post to a given board, by ruleset for the vault and by exact
 * name for other levels.
 */
#include "online/records/LeaderboardEligibility.h"

#include "run/VaultRulesets.h"

#include <algorithm>
#include <cctype>

namespace velmora {

bool LeaderboardEligibility::CanUploadToBoard(const LevelDefinition* level, std::string_view board) {
    // An empty name counts as blank too, since all_of is true for an empty range. Without this
    // test, a level with no board name would match an empty board.
    const bool blank =
        std::all_of(board.begin(), board.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (level == nullptr || level->prototype || blank) {
        return false;
    }
    if (level->id == "vault") {
        return VaultRulesets::IsPlayableBoard(board);
    }
    return board == level->leaderboardName;
}

} // namespace velmora
