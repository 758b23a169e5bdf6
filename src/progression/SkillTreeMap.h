#pragma once

#include "progression/SkillDefinition.h"
#include "progression/SkillId.h"
#include "progression/SkillTreeDefinition.h"

#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace velmora {

/// The two-dimensional layout of one skill tree in tree-space units, computed once: one column per branch, one
/// row per tier (the roots at y = -550, deeper tiers at larger y), and per node the clearance that keeps its marker
/// clear of the other nodes of its branch. Immutable after construction; queries are lookups.
class SkillTreeMap {
public:
    /// Width of an ordinary branch column.
    static constexpr float ColumnWidth = 480.0f;
    /// Width of the chute column of the newer trees.
    static constexpr float ChuteColumnWidth = 280.0f;
    /// Offset of one lane from its column centre.
    static constexpr float LaneWidth = 136.0f;
    /// The left-to-right order of the branch columns: MOMENTUM, EXCAVATION, ATTRACTION, BAGS, DEPOSITS, SALVAGE,
    /// CHUTES.
    static constexpr std::array<std::int32_t, 7> BranchOrder{0, 4, 5, 1, 2, 3, 6};

    /// Lays `tree` out. Throws std::logic_error when a node's parent is not a node of the tree. The map keeps a
    /// reference to `tree`, which must outlive it.
    explicit SkillTreeMap(const SkillTreeDefinition& tree);

    /// Width of all columns: 3160, or 3360 for the v1.0 tree.
    float TotalWidth() const;
    /// 480, or 280 for the chute column (branch 6) of the newer trees.
    float BranchWidth(std::int32_t branch) const;
    /// The x of the branch's column centre; throws std::out_of_range naming "branch" for a branch outside
    /// `BranchOrder`.
    float BranchX(std::int32_t branch) const;
    /// The node's point; throws std::out_of_range for an id outside the tree.
    engine::Vector2 Position(SkillId id) const;
    /// The radius-like room of the node's marker; the largest float when its branch has no other node. Throws
    /// std::out_of_range for an id outside the tree.
    float NodeClearance(SkillId id) const;
    /// As `SkillTreeLayout::NodeWeight`.
    static float NodeWeight(const SkillDefinition& skill);

private:
    /// The tree is the vault-1.0 catalog, whose chute column is as wide as the others. Kept by value: the map
    /// outlives the tree it was built from while another tree of the same id may take its place.
    bool _legacy;
    std::unordered_map<SkillId, engine::Vector2> _positions;
    std::unordered_map<SkillId, float> _clearance;
};

} // namespace velmora
