/*
 * Holds fixed status lines as inline constexpr string_view constants, so including files share one
 * definition and reading a text allocates nothing. The views point at literals with static
 * storage, so a copy of a view stays valid while the program runs. Texts with a long dash take
 * more bytes than characters, which matters when measuring them.
 */
#pragma once

#include <string_view>

/// The save manager's status texts, shown by the heads-up display as they stand.
namespace velmora::SaveStatus {

inline constexpr std::string_view RecoveredFromBackup = "SAVE RECOVERED FROM BACKUP";
inline constexpr std::string_view NewerVersion = "SAVE IS FROM A NEWER GAME VERSION";
inline constexpr std::string_view OtherLevel = "SAVE BELONGS TO ANOTHER LEVEL OR SKILL TREE";
inline constexpr std::string_view Unreadable = "SAVE COULD NOT BE LOADED — EXISTING FILES PRESERVED; SAVING DISABLED";
inline constexpr std::string_view SaveFailed = "SAVE FAILED — PROGRESS IS NOT ON DISK";
inline constexpr std::string_view LedgerFailed = "LIFETIME COIN TOTAL COULD NOT BE SAVED";
inline constexpr std::string_view LedgerRetry = "LIFETIME COIN TOTAL COULD NOT BE SAVED — PLEASE RETRY";
inline constexpr std::string_view NewGameNeedsPile = "NEW GAME REQUIRES THE MAIN BUNKER SCENE";
inline constexpr std::string_view NewGameFailed = "NEW GAME FAILED — COULD NOT REPLACE THE SAVE";
inline constexpr std::string_view FreeplayFailed = "COULD NOT START FREEPLAY — YOUR COMPLETED RUN IS STILL OPEN";

} // namespace velmora::SaveStatus
