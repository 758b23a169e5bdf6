#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"

namespace velmora {

// The node passes of the three pipelines plug in here; until they land, each catalog is an empty table.
VaultCatalogContent SkillCatalog::Build() {
    return {};
}
VaultCatalogContent V11SkillCatalog::Build() {
    return {};
}
VaultCatalogContent LegacySkillCatalog::Build() {
    return {};
}

} // namespace velmora
