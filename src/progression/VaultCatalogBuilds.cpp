/*
 * Chains the passes that turn base nodes into a finished catalog and lets each catalog class run
 * the chain with its own `Version`. The place of the chute step depends on the version, and each
 * pass works on the result of the one before.
 */
#include "progression/BalancePass.h"
#include "progression/ChuteNodes.h"
#include "progression/LegacySkillCatalog.h"
#include "progression/MilestoneExpansion.h"
#include "progression/SignatureTree.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"
#include "progression/VaultBaseNodes.h"
#include "progression/VaultCatalogPipeline.h"

namespace velmora {

VaultCatalogContent BuildVaultCatalog(VaultVersion version) {
    std::vector<SkillDefinition> base = BuildBaseNodes(version);
    if (version == VaultVersion::V10) {
        // The release tree splits and cards its chute tracks like every other lane.
        AddChutes(base, version);
        SignatureTree tree = AuthorSignatureTree(ExpandMilestones(base, version), version);
        return {std::move(tree.cards), std::move(tree.legacyDevelopment), std::move(tree.signatureSources)};
    }
    SignatureTree tree = AuthorSignatureTree(ExpandMilestones(base, version), version);
    std::vector<SkillDefinition> nodes = std::move(tree.cards);
    // Added after the signature pass, so chutes stay out of milestone expansion and card merging,
    // but before balancing, which therefore receives them too.
    AddChutes(nodes, version);
    BalanceV11(nodes, version);
    return {std::move(nodes), std::move(tree.legacyDevelopment), std::move(tree.signatureSources)};
}

VaultCatalogContent SkillCatalog::Build() {
    return BuildVaultCatalog(Version);
}

VaultCatalogContent V11SkillCatalog::Build() {
    return BuildVaultCatalog(Version);
}

VaultCatalogContent LegacySkillCatalog::Build() {
    return BuildVaultCatalog(Version);
}

} // namespace velmora
