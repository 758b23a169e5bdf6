#pragma once

#include "run/FinalCoinStage.h"
#include "run/SpilledGold.h"

#include "progression/SkillId.h"
#include "progression/ToolId.h"

#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

/// The run a save record restores to, as far as the record alone decides it: every clamp and version rule applied,
/// the retired shop refunded and cleared, the trap retracted into the bag and the pocket bank packed up. What
/// depends on the skills learned again (master grip, chute credit, the pin, the tool in hand, a placed pocket bank)
/// is kept as the candidate the run state judges after `RestoreSkills`.
struct RestoredRun {
    /// Ruleset of the run: the save's for the vault, "vault-1.2" elsewhere.
    std::string vaultRuleset;
    std::int32_t collectedCoins = 0;
    std::int32_t completedVaults = 0;
    /// Seconds.
    double firstCompletionSeconds = 0.0;
    std::int32_t money = 0;
    /// The bag, with the coins of a retracted trap.
    std::int32_t carriedCoins = 0;
    /// Metres.
    engine::Vector3 trapPosition{};
    ToolId trapTool = ToolId::Hands;
    /// Metres.
    engine::Vector3 stationPosition{};
    /// The save had the pocket bank placed and is recent enough to keep it where the run still owns it.
    bool stationWanted = false;
    std::vector<SpilledGold> spills;
    bool endingCurseSeen = false;
    FinalCoinStage finalCoinStage = FinalCoinStage::Locked;
    bool shopDiscovered = false;
    bool powerRoomDiscovered = false;
    /// Seconds, penalties included.
    double playTimeSeconds = 0.0;
    std::int32_t unstuckUses = 0;
    bool rankingEligible = false;
    bool achievementsEligible = false;
    std::string leaderboardName;
    /// The banked total passed 999,999, so completion is not announced again.
    bool complete = false;

    /// The learned skills to restore, converted for the run's tree.
    std::vector<SkillId> skills;
    /// Restore the skills with their owned allocation kept (vault saves before version 27).
    bool preserveOwnedAllocation = false;
    std::int32_t legacySkillPointCredit = 0;
    /// Saved master-grip level, before the limit of the learned skills.
    std::int32_t masterGripSuccesses = 0;
    /// Saved chute credit, 0..999,999; kept only while a chute rank is learned.
    double pendingChuteCoins = 0.0;
    /// The saved pin; kept only when the tree has it and it is not learned.
    std::optional<SkillId> pinnedSkill;
    /// The saved tool; kept only when it is unlocked.
    ToolId equippedTool = ToolId::Hands;
    /// Low 16 bits of the saved mask for an eligible run, else 0.
    std::int32_t earnedAchievementMask = 0;
};

} // namespace velmora
