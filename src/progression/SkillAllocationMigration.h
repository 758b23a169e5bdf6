#pragma once

#include "progression/SkillId.h"
#include "progression/VaultSkillTable.h"
#include "progression/VaultVersion.h"

#include <optional>
#include <vector>

namespace velmora {

/// A learned-skill list of a save, or none when the save has no list.
using SkillAllocation = std::optional<std::vector<SkillId>>;

/// The allocation for the signature tree of `catalog`: the cards all of whose development steps are owned, in the
/// order the signature pass registered them. With `originalMilestones` the allocation names base or pre-signature
/// nodes, and an owned node first brings every development step derived from it. v1.2 and v1.1 keep an owned chute
/// root 1600. Ids that are neither card sources nor the chute root are not carried over. None stays none.
SkillAllocation MigrateSignatureAllocation(const SkillAllocation& ids, bool originalMilestones,
                                           const VaultSkillTable& catalog, VaultVersion version);

/// The allocation for the signature tree from one of base or development ids; v1.2 and v1.1 also keep the owned
/// nodes of the current chute branch, each listed once. None stays none.
SkillAllocation ExpandLegacyAllocation(const SkillAllocation& ids, const VaultSkillTable& catalog,
                                       VaultVersion version);

/// True for the chute ids of earlier chute branches: 1601 to 1699, 16000 to 16299 and 30600 to 30699.
bool IsRetiredChuteId(SkillId id);

} // namespace velmora
