#pragma once

#include "progression/SkillBonuses.h"
#include "progression/SkillDefinition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

/// A node of an authored skill tree as the level data writes it. Fields in order: id, name, description, cost,
/// branch, tier, lane, icon, parentId, excludesId, connections, requires (here `requiredIds`, since `requires` is a
/// reserved word), bonuses, grantsItem, mastery, mechanic, reward, minimumCoins.
struct AuthoredSkill {
    /// Node id; authored ids are 1,000,000 and above.
    std::int32_t id = 1000000;
    std::string name{};
    std::string description{};
    /// Skill points to learn.
    std::int32_t cost = 1;
    std::int32_t branch = 0;
    std::int32_t tier = 0;
    std::int32_t lane = 0;
    ItemId icon = ItemId::Hands;
    /// The node to learn first; negative for none.
    std::int32_t parentId = -1;
    /// A node that cannot be learned together with this one; negative for none.
    std::int32_t excludesId = -1;
    std::vector<std::int32_t> connections{};
    std::vector<std::int32_t> requiredIds{};
    SkillBonuses bonuses{};
    /// Learning the node grants `reward`.
    bool grantsItem = false;
    /// A mastery node.
    bool mastery = false;
    /// A mechanic unlock.
    bool mechanic = false;
    ItemId reward = ItemId::Hands;
    /// Collected coins needed before the node can be learned.
    std::int32_t minimumCoins = 0;

    /// The node as a `SkillDefinition`; its description passes through the plain-wording rewrite like any other.
    SkillDefinition Build() const;
};

} // namespace velmora
