#pragma once

#include "progression/SkillTreeMap.h"

#include "engine/math/Vector.h"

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
    /// Forgets every map (start-up reset and tests).
    static void Reset();
};

} // namespace velmora
