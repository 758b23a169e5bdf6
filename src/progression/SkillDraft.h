#pragma once

#include "progression/ItemId.h"
#include "progression/SkillBonuses.h"
#include "progression/SkillId.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

/// The constructor arguments of a `SkillDefinition`, in their fixed order (`requiredSkills` stands for the
/// argument `requires`, a reserved word here), so that the catalog passes can name
/// what they set and copy a node with a few changes.
struct SkillDraft {
    SkillId id = SkillId::DeepPockets;
    std::string name{};
    /// Card text; rewritten into the plain wording unless `plainDescription` is set.
    std::string description{};
    /// Skill points to learn.
    std::int32_t cost = 1;
    /// Branch index (vault: 0..6).
    std::int32_t branch = 0;
    /// Row in the tree; 0 is the branch root.
    std::int32_t tier = 0;
    /// Column within the branch: -1, 0, +1 for the vault's three tracks.
    std::int32_t lane = 0;
    /// Item whose icon stands for the node.
    ItemId icon = ItemId::Hands;
    /// The node that must be learned first.
    std::optional<SkillId> parent{};
    /// A node that cannot be learned together with this one.
    std::optional<SkillId> excludes{};
    SkillBonuses bonuses{};
    /// Item granted when learned.
    std::optional<ItemId> reward{};
    /// Collected coins needed before the node can be learned (0 = none).
    std::int32_t minimumCoins = 0;
    /// A mastery node.
    bool keystone = false;
    /// Further nodes drawn as linked.
    std::vector<SkillId> connections{};
    /// Further nodes that must be learned first.
    std::vector<SkillId> requiredSkills{};
    /// The node this one was derived from; the node's own id when empty.
    std::optional<SkillId> sourceId{};
    /// Marks a mechanic unlock outside the fixed mechanic set.
    bool mechanic = false;
    /// Keep `description` exactly as given instead of rewriting it.
    bool plainDescription = false;
};

} // namespace velmora
