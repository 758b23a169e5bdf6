#pragma once

#include "progression/VaultSkillCatalogFrame.h"

namespace velmora {

/// The vault skill catalog of ruleset "vault-1.1", kept so that runs started with it keep their tree. Points stop at
/// 125.
class V11SkillCatalog : public VaultSkillCatalogFrame<V11SkillCatalog> {
public:
    static constexpr VaultVersion Version = VaultVersion::V11;
    /// True for the chute ids of earlier chute branches (see `SkillCatalog::IsRetiredChuteAllocation`).
    static bool IsRetiredChuteAllocation(SkillId id) { return IsRetiredChuteId(id); }

private:
    friend class VaultSkillCatalogFrame<V11SkillCatalog>;
    static VaultCatalogContent Build();
};

} // namespace velmora
