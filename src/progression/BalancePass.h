#pragma once

#include "progression/SkillDefinition.h"
#include "progression/VaultVersion.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

/// The last pass of the v1.2 and v1.1 builds: retunes a fixed set of nodes (bonuses, costs, coin gates), rewrites
/// every description into the wording the player reads, caps every cost at 3 and re-chains the grip lane. The list
/// keeps its order and length.
void BalanceV11(std::vector<SkillDefinition>& skills, VaultVersion version);

/// The per-node tooltip of the balance pass: a fixed text for some ids, then a shortening of the wording.
std::string ReadableV11Tooltip(SkillId id, const SkillBonuses& bonuses, const std::string& copy, VaultVersion version);

/// The hand-written v1.2 tooltip of a node (36 ids, with input-binding tokens such as "{Primary}"); empty for every
/// other id.
std::optional<std::string> ClearV12Tooltip(SkillId id);

} // namespace velmora
