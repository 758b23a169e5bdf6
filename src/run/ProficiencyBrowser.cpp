#include "run/ProficiencyBrowser.h"

#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"

#include "progression/OptionalSynergy.h"

namespace velmora {

namespace {

SkillId RootOf(std::int32_t branch) {
    return ToSkillId(1000 + 100 * branch);
}

std::int32_t CountRanks(const SkillTreeDefinition& tree, std::int32_t branch, std::int32_t track,
                        const GameProgressManager* learnedBy) {
    std::int32_t ranks = 0;
    for (const SkillDefinition* node : tree.DevelopmentRoute(branch, track)) {
        if (!IsOptionalSynergy(*node) && (learnedBy == nullptr || learnedBy->HasSkill(node->Id()))) {
            ++ranks;
        }
    }
    return ranks;
}

} // namespace

const SkillDefinition* ProficiencyBrowser::NextUpgrade(const GameProgressManager& progress, std::int32_t branch,
                                                       std::int32_t track) {
    const SkillTreeDefinition& tree = progress.SkillTree();
    if (!progress.HasSkill(RootOf(branch))) {
        return track == 0 ? tree.Get(RootOf(branch)) : nullptr;
    }
    for (const SkillDefinition* node : tree.DevelopmentRoute(branch, track)) {
        if (!progress.HasSkill(node->Id()) && !IsOptionalSynergy(*node)) {
            return node;
        }
    }
    return nullptr;
}

const SkillDefinition* ProficiencyBrowser::NextMilestone(const GameProgressManager& progress, std::int32_t branch,
                                                         std::int32_t track) {
    const SkillDefinition* next = NextUpgrade(progress, branch, track);
    if (next == nullptr) {
        return nullptr;
    }
    for (const SkillDefinition* node : progress.SkillTree().DevelopmentRoute(branch, track)) {
        if (node->Tier() > next->Tier() && !progress.HasSkill(node->Id()) && node->IsMilestone() &&
            !IsOptionalSynergy(*node)) {
            return node;
        }
    }
    return nullptr;
}

const SkillDefinition* ProficiencyBrowser::OptionalSynergy(const GameProgressManager& progress, std::int32_t branch) {
    for (const SkillDefinition* node : progress.SkillTree().DevelopmentRoute(branch, 2)) {
        if (IsOptionalSynergy(*node) && !progress.HasSkill(node->Id()) && node->Parent() &&
            progress.HasSkill(*node->Parent())) {
            return node;
        }
    }
    return nullptr;
}

std::int32_t ProficiencyBrowser::LearnedRanks(const GameProgressManager& progress, std::int32_t branch,
                                              std::int32_t track) {
    return CountRanks(progress.SkillTree(), branch, track, &progress);
}

std::int32_t ProficiencyBrowser::RankCount(std::int32_t branch, std::int32_t track, const SkillTreeDefinition* tree) {
    if (tree == nullptr) {
        const auto vault = LevelCatalog::Vault();
        if (vault == nullptr || vault->skillTree == nullptr) {
            return 0;
        }
        return CountRanks(*vault->skillTree, branch, track, nullptr);
    }
    return CountRanks(*tree, branch, track, nullptr);
}

} // namespace velmora
