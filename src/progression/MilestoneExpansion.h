#pragma once

#include "progression/SkillDefinition.h"
#include "progression/VaultVersion.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

/// Number of development steps of a base rank: 1 below rank 3, 2 for ranks 3 and 4, 3 for 5 and 6, 4 from 7 up.
std::int32_t MilestoneSteps(std::int32_t rank);

/// The tier of the last step of `rank`: the sum of the steps of ranks 1 to `rank`; 0 below rank 1.
std::int32_t MilestoneEnd(std::int32_t rank);

/// The id of the first development step of base node `id`: the id itself for a rank of one step.
SkillId FirstDevelopmentId(SkillId id);

/// Every field of `bonus` divided by `count` in single precision.
SkillBonuses Portion(const SkillBonuses& bonus, std::int32_t count);

/// The second pass of every vault catalog build: splits each base rank into a chain of one to four development
/// steps that share the rank's bonus; the last step keeps the rank's id, name and keystone and receives its extras.
/// Steps of multi-step ranks are described by `DescribeDevelopment`. Throws std::logic_error ("Development has no
/// effect: " + name) for a step with nothing to describe, which the shipped content never has.
std::vector<SkillDefinition> ExpandMilestones(std::span<const SkillDefinition> nodes, VaultVersion version);

} // namespace velmora
