#pragma once

#include "progression/SkillDefinition.h"
#include "progression/VaultVersion.h"

#include <vector>

namespace velmora {

/// Appends branch 6, the wall chutes, to a vault catalog's node list: the root 1600 and, in v1.2 and v1.1, a chain
/// of twelve nodes; in v1.0 three tracks of eight ranks that the milestone expansion splits afterwards.
void AddChutes(std::vector<SkillDefinition>& skills, VaultVersion version);

} // namespace velmora
