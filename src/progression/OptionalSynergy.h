#pragma once

#include "progression/SkillDefinition.h"

namespace velmora {

/// A card beside a lane's main line (source 1026, 1426 or 1526: the side nodes of the hands, shovel and magnet
/// branches). It does not count towards a lane's length or its ranks.
bool IsOptionalSynergy(const SkillDefinition& card);

} // namespace velmora
