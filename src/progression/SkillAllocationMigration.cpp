/*
 * Carries the skill list of a save over to the cards of a catalog's signature tree. The signature
 * migration can first widen owned nodes to the development steps derived from them, then turns
 * complete groups of steps into cards. The legacy expansion always asks for that widening and,
 * outside v1.0, adds the owned chute nodes on top.
 */
#include "progression/SkillAllocationMigration.h"

#include <algorithm>
#include <unordered_set>

namespace velmora {

namespace {
constexpr SkillId ChuteRoot = ToSkillId(1600);
constexpr std::int32_t ChuteBranch = 6;
} // namespace

SkillAllocation MigrateSignatureAllocation(const SkillAllocation& ids, bool originalMilestones,
                                           const VaultSkillTable& catalog, VaultVersion version) {
    if (!ids) {
        return std::nullopt;
    }
    std::unordered_set<SkillId> owned(ids->begin(), ids->end());
    // Read before the widening below replaces the set, since the development steps need not
    // contain the root.
    const bool heldChuteRoot = owned.contains(ChuteRoot);
    if (originalMilestones) {
        std::unordered_set<SkillId> steps;
        for (const SkillDefinition& step : catalog.Content().legacyDevelopment) {
            if (owned.contains(step.Id()) || owned.contains(step.SourceId())) {
                steps.insert(step.Id());
            }
        }
        owned = std::move(steps);
    }
    std::vector<SkillId> cards;
    for (const SignatureSource& source : catalog.Content().signatureSources) {
        // A card gathering two steps is granted only when both are owned; holding one of them
        // yields nothing.
        if (std::all_of(source.steps.begin(), source.steps.end(), [&](SkillId step) { return owned.contains(step); })) {
            cards.push_back(source.card);
        }
    }
    if (heldChuteRoot && version != VaultVersion::V10) {
        cards.push_back(ChuteRoot);
    }
    return cards;
}

SkillAllocation ExpandLegacyAllocation(const SkillAllocation& ids, const VaultSkillTable& catalog,
                                       VaultVersion version) {
    SkillAllocation migrated = MigrateSignatureAllocation(ids, true, catalog, version);
    if (!migrated || version == VaultVersion::V10) {
        return migrated;
    }
    // `ids` can be dereferenced here because a filled result only comes from a filled input.
    const std::unordered_set<SkillId> incoming(ids->begin(), ids->end());
    for (const SkillDefinition& node : catalog.All()) {
        if (node.Branch() == ChuteBranch && incoming.contains(node.Id())) {
            migrated->push_back(node.Id());
        }
    }
    std::unordered_set<SkillId> seen;
    // The first occurrence stays, so order is kept; 1600 arrives twice when the catalog also lists
    // it in the chute branch.
    std::erase_if(*migrated, [&](SkillId id) { return !seen.insert(id).second; });
    return migrated;
}

bool IsRetiredChuteId(SkillId id) {
    const std::int32_t value = ToInt(id);
    return (value >= 1601 && value <= 1699) || (value >= 16000 && value <= 16299) || (value >= 30600 && value <= 30699);
}

} // namespace velmora
