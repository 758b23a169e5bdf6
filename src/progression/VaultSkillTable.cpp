#include "progression/VaultSkillTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmora {

namespace {
// A lane's key: three lanes per branch, lane -1..1 stored as track 0..2.
std::int32_t LaneKey(std::int32_t branch, std::int32_t track) {
    return 3 * branch + track;
}
} // namespace

VaultSkillTable::VaultSkillTable(VaultCatalogContent content) : _content(std::move(content)) {
    for (const SkillDefinition& node : _content.nodes) {
        if (!_byId.emplace(node.Id(), &node).second) {
            throw std::logic_error("A vault skill catalog holds two nodes with the id " +
                                   std::to_string(ToInt(node.Id())) + ".");
        }
        _totalPointCost += node.Cost();
        if (node.Tier() > 0) {
            _developmentRoutes[LaneKey(node.Branch(), node.Lane() + 1)].push_back(&node);
        }
    }
    for (auto& [key, route] : _developmentRoutes) {
        std::stable_sort(route.begin(), route.end(),
                         [](const SkillDefinition* a, const SkillDefinition* b) { return a->Tier() < b->Tier(); });
    }
}

const SkillDefinition* VaultSkillTable::Get(SkillId id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second;
}

std::span<const SkillDefinition* const> VaultSkillTable::DevelopmentRoute(std::int32_t branch,
                                                                          std::int32_t track) const {
    const auto found = _developmentRoutes.find(LaneKey(branch, track));
    if (found == _developmentRoutes.end()) {
        return {};
    }
    return found->second;
}

} // namespace velmora
