#pragma once

#include "progression/SkillDefinition.h"
#include "progression/VaultCatalogContent.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace velmora {

/// The answers a vault catalog gives about its finished node table: lookup by id, the lanes and the total point
/// cost, all worked out once when the table is made and never changed afterwards.
class VaultSkillTable {
public:
    /// Indexes the nodes in table order. Two nodes with one id are a broken invariant of the build pipeline and
    /// throw std::logic_error.
    explicit VaultSkillTable(VaultCatalogContent content);

    VaultSkillTable(const VaultSkillTable&) = delete;
    VaultSkillTable& operator=(const VaultSkillTable&) = delete;

    /// Every node, in table order.
    std::span<const SkillDefinition> All() const { return _content.nodes; }
    /// The node with `id`, or null.
    const SkillDefinition* Get(SkillId id) const;
    /// Sum of `Cost` over every node.
    std::int32_t TotalPointCost() const { return _totalPointCost; }
    /// The nodes of lane `track` (0..2) of `branch` above the root, tiers rising (nodes of one tier keep their
    /// table order); empty for a lane without nodes.
    std::span<const SkillDefinition* const> DevelopmentRoute(std::int32_t branch, std::int32_t track) const;
    /// The build pipeline's by-products that the save migrations read.
    const VaultCatalogContent& Content() const { return _content; }

private:
    VaultCatalogContent _content;
    std::unordered_map<SkillId, const SkillDefinition*> _byId;
    std::unordered_map<std::int32_t, std::vector<const SkillDefinition*>> _developmentRoutes;
    std::int32_t _totalPointCost = 0;
};

} // namespace velmora
