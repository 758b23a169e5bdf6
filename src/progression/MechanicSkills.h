#pragma once

#include "progression/SkillId.h"

namespace velmora {

/// True for the 32 node ids that unlock a new mechanic in the vault trees (the same in all three versions).
/// Pure: it never touches a catalog, so node construction inside a catalog build can ask it.
bool IsFixedMechanic(SkillId id);

} // namespace velmora
