/*
 * Turns the state of a run into a mask of earned achievements, adding newly met conditions to the
 * bits the run has already recorded.
 */
#include "online/achievements/AchievementRules.h"

#include "run/GameProgressManager.h"

#include <cmath>

namespace velmora {

std::int32_t AchievementRules::Evaluate(const GameProgressManager* progress) {
    if (progress == nullptr || progress->TestingLoadoutActive() || !progress->AchievementsEligible() ||
        (progress->Level() != nullptr && progress->Level()->prototype)) {
        return 0;
    }
    std::int32_t mask = progress->EarnedAchievementMask() & All;
    if (progress->CollectedCoins() > 0) {
        mask |= 1;
    }
    for (std::size_t i = 0; i < DepositThresholds.size(); ++i) {
        // Each threshold reached sets its own bit: 1500 coins pass 100 and 1000, giving bits 1 and
        // 2.
        if (progress->TotalDepositedCoins() >= DepositThresholds[i]) {
            mask |= 1 << (i + 1);
        }
    }
    if (progress->SpentSkillPoints() >= 1) {
        mask |= 1 << 6;
    }
    for (const SkillDefinition& skill : progress->SkillTree().All()) {
        // Branches 0 to 6 map to bits 7 to 13; the range check keeps other branches off
        // neighbouring bits.
        if (skill.IsKeystone() && skill.Branch() >= 0 && skill.Branch() <= 6 && progress->HasSkill(skill.Id())) {
            mask |= 1 << (7 + skill.Branch());
        }
    }
    if (progress->SpentSkillPoints() >= 100) {
        mask |= 1 << 14;
    }
    const double seconds = progress->ExactPlayTimeSeconds();
    // Exactly 3600 seconds does not earn this bit.
    if (progress->CurrentLeaderboardEligible() && progress->IsComplete() && seconds > 0.0 && seconds < 3600.0) {
        mask |= 1 << 15;
    }
    return mask;
}

} // namespace velmora
