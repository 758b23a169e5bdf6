/*
 * Keeps one built map per skill tree and works out how large each node's marker may be drawn. A
 * request looks the tree up by id and builds a SkillTreeMap only on a miss. That constructor calls
 * back into Clearances, which weighs nodes with NodeWeight, so both layout types share one sizing
 * rule.
 */
#include "progression/SkillTreeLayout.h"

#include "progression/OptionalSynergy.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace {

// Keyed by the tree's id rather than its address: a tree rebuilt after a reset may reuse an old address.
std::map<std::string, std::unique_ptr<SkillTreeMap>, std::less<>>& Maps() {
    // Each map sits behind a unique_ptr, so a reference handed out by For stays good while other
    // trees are added, until Reset destroys it.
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
    // The reference is taken before the move, because `map` is null afterwards.
    const SkillTreeMap& result = *map;
    maps.emplace(tree.Id(), std::move(map));
    return result;
}

float SkillTreeLayout::NodeWeight(const SkillDefinition& skill) {
    if (skill.Tier() == 0) {
        return 1.6f;
    }
    // Tested before keystone and mechanic, so an optional synergy stays at 0.75 even when it is
    // also one of those.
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

std::unordered_map<SkillId, float>
SkillTreeLayout::Clearances(std::span<const SkillDefinition> nodes,
                            const std::function<engine::Vector2(const SkillDefinition&)>& position) {
    std::vector<engine::Vector2> points;
    points.reserve(nodes.size());
    for (const SkillDefinition& node : nodes) {
        points.push_back(position(node));
    }
    std::unordered_map<SkillId, float> clearances;
    for (std::size_t a = 0; a < nodes.size(); ++a) {
        const float wa = NodeWeight(nodes[a]);
        float clearance = std::numeric_limits<float>::max();
        for (std::size_t b = 0; b < nodes.size(); ++b) {
            if (a != b && nodes[a].Branch() == nodes[b].Branch()) {
                // Two neighbours split 88% of their distance by weight. At distance 200, a
                // keystone (1.65) gets 176 × 0.6875 = 121 and an ordinary node (0.75) gets 55,
                // leaving 24 free.
                const float share = wa / (wa + NodeWeight(nodes[b]));
                clearance = std::min(clearance, 0.88f * engine::Vec2::Distance(points[a], points[b]) * share);
            }
        }
        clearances[nodes[a].Id()] = clearance;
    }
    return clearances;
}

void SkillTreeLayout::Reset() {
    Maps().clear();
}

} // namespace velmora
