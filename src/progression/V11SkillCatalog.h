#pragma once

#include "progression/VaultSkillCatalogFrame.h"

namespace velmora {

/// The vault skill catalog of ruleset "vault-1.1", kept so that runs started with it keep their tree. Points stop at
/// 125.
class V11SkillCatalog : public VaultSkillCatalogFrame<V11SkillCatalog> {
private:
    friend class VaultSkillCatalogFrame<V11SkillCatalog>;
    static VaultCatalogContent Build();
};

} // namespace velmora
