#pragma once

#include "progression/SkillDefinition.h"

#include <vector>

namespace velmora {

/// What a vault catalog's build pipeline produces: the finished node table, in its fixed order.
struct VaultCatalogContent {
    std::vector<SkillDefinition> nodes;
};

} // namespace velmora
