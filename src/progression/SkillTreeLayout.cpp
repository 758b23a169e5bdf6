#include "progression/SkillTreeLayout.h"

#include "progression/OptionalSynergy.h"

#include <map>
#include <memory>
#include <string>

namespace velmora {

namespace {

// Keyed by the tree's id rather than its address: a tree rebuilt after a reset may reuse an old address.
std::map<std::string, std::unique_ptr<SkillTreeMap>, std::less<>>& Maps() {
    static std::map<std::string, std::unique_ptr<SkillTreeMap>, std::less<>> maps;
    return maps;
}

} // namespace

const SkillTreeMap& SkillTreeLayout::For(const SkillTreeDefinition& tree) {
    auto& maps = Maps();
    const auto found = maps.find(tree.Id());
    if (found != maps.end()) {
        return *found->second;
    }
    auto map = std::make_unique<SkillTreeMap>(tree);
    const SkillTreeMap& result = *map;
    maps.emplace(tree.Id(), std::move(map));
    return result;
}

float SkillTreeLayout::NodeWeight(const SkillDefinition& skill) {
    if (skill.Tier() == 0) {
        return 1.6f;
    }
    if (IsOptionalSynergy(skill)) {
        return 0.75f;
    }
    if (skill.IsKeystone()) {
        return 1.65f;
    }
    if (skill.IsMechanic()) {
        return 1.35f;
    }
    return 0.75f;
}

void SkillTreeLayout::Reset() {
    Maps().clear();
}

} // namespace velmora
