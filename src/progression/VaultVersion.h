#pragma once

#include <cstdint>

namespace velmora {

/// The three versions of the vault skill tree, one per ruleset; the build passes differ between them in a few
/// named places.
enum class VaultVersion : std::int32_t {
    V10 = 0, ///< "vault-1.0", `LegacySkillCatalog`
    V11 = 1, ///< "vault-1.1", `V11SkillCatalog`
    V12 = 2, ///< "vault-1.2", `SkillCatalog`
};

} // namespace velmora
