#pragma once

#include "progression/SkillTreeMap.h"

#include "engine/math/Vector.h"

#include <functional>
#include <span>
#include <unordered_map>

namespace velmora {

/// The shared front of the tree layouts: the maps of the trees the screens have shown, built on first request.
class SkillTreeLayout {
public:
    /// Where the view marks the vault start, tree-space units.
    static constexpr engine::Vector2 VaultPosition{0.0f, -1050.0f};

    /// The map of `tree`, built on the first request and kept, by tree id, until `Reset`. The tree must outlive
    /// the map.
    static const SkillTreeMap& For(const SkillTreeDefinition& tree);
    /// The drawing weight of a node: 1.6 for a root; else 0.75 for an optional synergy, 1.65 for a keystone, 1.35
    /// for a mechanic unlock and 0.75 for any other node.
    static float NodeWeight(const SkillDefinition& skill);
    /// The clearance of every node: the smallest, over the other nodes of its branch, of its weight's share of
    /// 0.88 × their distance at the points `position` gives; the largest float for a node alone in its branch.
    static std::unordered_map<SkillId, float>
    Clearances(std::span<const SkillDefinition> nodes,
               const std::function<engine::Vector2(const SkillDefinition&)>& position);
    /// Forgets every map (start-up reset and tests).
    static void Reset();
};

} // namespace velmora
