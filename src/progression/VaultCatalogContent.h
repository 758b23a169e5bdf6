#pragma once

#include "progression/SignatureTree.h"
#include "progression/SkillDefinition.h"

#include <vector>

namespace velmora {

/// What a vault catalog's build pipeline produces: the finished node table in its fixed order, and the by-products
/// of its signature pass that the conversion of older saved allocations reads.
struct VaultCatalogContent {
    std::vector<SkillDefinition> nodes{};
    /// The development steps the signature pass started from.
    std::vector<SkillDefinition> legacyDevelopment{};
    /// Per merged card, in registration order, the development steps it gathers.
    std::vector<SignatureSource> signatureSources{};
};

} // namespace velmora
