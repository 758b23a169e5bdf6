#pragma once

#include "progression/SkillDefinition.h"
#include "progression/SkillTreeDefinition.h"

#include <cstdint>

namespace velmora {

class GameProgressManager;

/// The lane questions of the proficiency browser, answered from the run state. A lane is (branch, track) with
/// `track` 0..2, i.e. `Lane` + 1. Optional synergies never count as ranks.
class ProficiencyBrowser {
public:
    /// With the branch root learned, the lane's first node that is neither learned nor an optional synergy, or
    /// null; without it, the root itself on track 0 and null on the other tracks.
    static const SkillDefinition* NextUpgrade(const GameProgressManager& progress, std::int32_t branch,
                                              std::int32_t track);
    /// The lane's first unlearned milestone above the next upgrade's tier that is not an optional synergy; null
    /// when there is no next upgrade.
    static const SkillDefinition* NextMilestone(const GameProgressManager& progress, std::int32_t branch,
                                                std::int32_t track);
    /// The first unlearned optional synergy of the branch's track 2 whose parent is learned, or null.
    static const SkillDefinition* OptionalSynergy(const GameProgressManager& progress, std::int32_t branch);
    /// Learned nodes of the run tree's lane.
    static std::int32_t LearnedRanks(const GameProgressManager& progress, std::int32_t branch, std::int32_t track);
    /// Nodes of the lane of `tree`, or of the vault level's tree when `tree` is null.
    static std::int32_t RankCount(std::int32_t branch, std::int32_t track, const SkillTreeDefinition* tree);
};

} // namespace velmora
