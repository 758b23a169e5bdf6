#pragma once

#include "progression/VaultSkillCatalogFrame.h"

namespace velmora {

/// The vault skill catalog of ruleset "vault-1.0", the release tree, kept so that runs started with it keep their
/// tree. Points stop at 125.
class LegacySkillCatalog : public VaultSkillCatalogFrame<LegacySkillCatalog> {
public:
    static constexpr VaultVersion Version = VaultVersion::V10;

private:
    friend class VaultSkillCatalogFrame<LegacySkillCatalog>;
    static VaultCatalogContent Build();
};

} // namespace velmora
