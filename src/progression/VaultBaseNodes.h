#pragma once

#include "progression/SkillDefinition.h"
#include "progression/VaultVersion.h"

#include <vector>

namespace velmora {

/// The first pass of every vault catalog build: the six branch roots and, under each, three tracks of eight ranks
/// (150 nodes: per branch the root, then track 0 ranks 1 to 8, track 1, track 2). Every base node costs 1 point.
/// Descriptions of ranks 3 to 8 are left for the milestone expansion, except the few whose text it appends.
std::vector<SkillDefinition> BuildBaseNodes(VaultVersion version);

} // namespace velmora
