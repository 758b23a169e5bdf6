/*
 * Turns a skill tree into fixed points: the branch picks the column, the tier picks the row and
 * the lane shifts a node sideways. The constructor checks parents, computes the rows, places every
 * node and only then derives clearances from those points. Later queries read the two filled
 * tables or redo the column arithmetic.
 */
#include "progression/SkillTreeMap.h"

#include "progression/OptionalSynergy.h"
#include "progression/SkillTreeLayout.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

namespace {

constexpr float RootRow = -550.0f;
constexpr float FirstRowStep = 210.0f;
constexpr float KeystoneRowStep = 230.0f;
constexpr float RowStep = 180.0f;
constexpr float SynergyRise = 180.0f;

// The y of every tier's row; a tier after one holding an optional synergy leaves room for it.
std::vector<float> TierRows(std::span<const SkillDefinition> nodes) {
    // Starting at 0 gives even an empty tree its root row.
    std::int32_t highest = 0;
    for (const SkillDefinition& node : nodes) {
        highest = std::max(highest, node.Tier());
    }
    std::vector<bool> keystone(static_cast<std::size_t>(highest) + 1, false);
    std::vector<bool> synergy(keystone.size(), false);
    for (const SkillDefinition& node : nodes) {
        // A negative tier has no row of its own; the constructor puts such a node on the root row.
        if (node.Tier() < 0) {
            continue;
        }
        const auto tier = static_cast<std::size_t>(node.Tier());
        keystone[tier] = keystone[tier] || node.IsKeystone();
        synergy[tier] = synergy[tier] || IsOptionalSynergy(node);
    }
    std::vector<float> rows(keystone.size(), RootRow);
    for (std::size_t j = 1; j < rows.size(); ++j) {
        const float step = j == 1 ? FirstRowStep : keystone[j] ? KeystoneRowStep : RowStep;
        // With an optional synergy in tier 1 and no keystone in tier 2, the rows are -550, -340
        // and 20. The synergy itself sits at -340 + 180 = -160, midway between its own row and the
        // next.
        rows[j] = rows[j - 1] + step + (synergy[j - 1] ? SynergyRise : 0.0f);
    }
    return rows;
}

} // namespace

SkillTreeMap::SkillTreeMap(const SkillTreeDefinition& tree) : _legacy(tree.IsLegacyVault()) {
    const std::span<const SkillDefinition> nodes = tree.All();
    for (const SkillDefinition& node : nodes) {
        if (node.Parent() && tree.Get(*node.Parent()) == nullptr) {
            throw std::logic_error("A skill's parent is not a node of its tree.");
        }
    }

    const std::vector<float> rows = TierRows(nodes);
    for (const SkillDefinition& node : nodes) {
        const float row = rows[static_cast<std::size_t>(std::max(0, node.Tier()))];
        // Roots ignore their lane and stay on the column centre.
        const float lane = node.Tier() > 0 ? static_cast<float>(node.Lane()) * LaneWidth : 0.0f;
        _positions[node.Id()] = {BranchX(node.Branch()) + lane, row + (IsOptionalSynergy(node) ? SynergyRise : 0.0f)};
    }

    // Needs every position in place, since the callback's `at` throws for a missing id.
    _clearance =
        SkillTreeLayout::Clearances(nodes, [this](const SkillDefinition& node) { return _positions.at(node.Id()); });
}

float SkillTreeMap::TotalWidth() const {
    return ColumnWidth * 6.0f + BranchWidth(6);
}

float SkillTreeMap::BranchWidth(std::int32_t branch) const {
    return branch == 6 && !_legacy ? ChuteColumnWidth : ColumnWidth;
}

float SkillTreeMap::BranchX(std::int32_t branch) const {
    // Columns are laid out around x = 0. In a newer tree the cursor starts at -1580, so branch 0
    // is centred at -1340, branch 4 at -860 and branch 6 at 1440.
    float cursor = -TotalWidth() / 2.0f;
    for (const std::int32_t b : BranchOrder) {
        const float width = BranchWidth(b);
        if (b == branch) {
            return cursor + width / 2.0f;
        }
        cursor += width;
    }
    throw std::out_of_range("branch");
}

engine::Vector2 SkillTreeMap::Position(SkillId id) const {
    return _positions.at(id);
}

float SkillTreeMap::NodeClearance(SkillId id) const {
    return _clearance.at(id);
}

float SkillTreeMap::NodeWeight(const SkillDefinition& skill) {
    return SkillTreeLayout::NodeWeight(skill);
}

} // namespace velmora
