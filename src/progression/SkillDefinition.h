#pragma once

#include "progression/SkillDraft.h"

#include <span>
#include <string_view>

namespace velmora {

/// One skill node of any tree. Immutable; catalogs share their nodes by reference.
/// Fields in order: Id, SourceId, Name, Description, Cost, Branch, Tier, Lane, Icon, Parent, Excludes, Bonuses,
/// Reward, MinimumCoins, IsKeystone, the private mechanic mark, Connections, Requires.
class SkillDefinition {
public:
    /// Stores the draft; the description is rewritten into its plain wording (`SkillCatalog::PlainTooltip`)
    /// unless `plainDescription` is set, whatever tree the node belongs to. `SourceId` is the draft's source id or
    /// else the node's own id.
    explicit SkillDefinition(SkillDraft draft);

    SkillId Id() const { return _id; }
    /// The node this one was derived from (development steps, signature cards); `Id` when not given.
    SkillId SourceId() const { return _sourceId; }
    /// Card title.
    const std::string& Name() const { return _name; }
    /// Card text, already in its plain wording.
    const std::string& Description() const { return _description; }
    /// Skill points to learn.
    std::int32_t Cost() const { return _cost; }
    /// Branch index (vault: 0..6).
    std::int32_t Branch() const { return _branch; }
    /// Row in the tree; 0 is the branch root.
    std::int32_t Tier() const { return _tier; }
    /// Column within the branch: -1, 0, +1 for the vault's three tracks.
    std::int32_t Lane() const { return _lane; }
    /// Item whose icon stands for the node.
    ItemId Icon() const { return _icon; }
    /// The node that must be learned first, if any.
    std::optional<SkillId> Parent() const { return _parent; }
    /// A node that cannot be learned together with this one, if any.
    std::optional<SkillId> Excludes() const { return _excludes; }
    const SkillBonuses& Bonuses() const { return _bonuses; }
    /// Item granted when learned, if any.
    std::optional<ItemId> Reward() const { return _reward; }
    /// Collected coins needed before the node can be learned (0 = none).
    std::int32_t MinimumCoins() const { return _minimumCoins; }
    /// A mastery node.
    bool IsKeystone() const { return _keystone; }
    /// Further nodes drawn as linked; empty when none.
    std::span<const SkillId> Connections() const { return _connections; }
    /// Further nodes that must be learned first; empty when none.
    std::span<const SkillId> Requires() const { return _requires; }

    /// Marked as a mechanic, or one of the fixed mechanic ids (`SkillCatalog::IsMechanic`), for nodes of every tree.
    bool IsMechanic() const;
    /// A mechanic or a keystone.
    bool IsMilestone() const { return IsMechanic() || _keystone; }
    /// "MASTERY" for a keystone, else "NEW MECHANIC" for a mechanic, else "IMPROVEMENT".
    std::string_view MilestoneLabel() const;

    /// A draft that rebuilds this node unchanged (its description kept as stored), for passes that copy a node
    /// with a few changes.
    SkillDraft ToDraft() const;

private:
    SkillId _id;
    SkillId _sourceId;
    std::string _name;
    std::string _description;
    std::int32_t _cost;
    std::int32_t _branch;
    std::int32_t _tier;
    std::int32_t _lane;
    ItemId _icon;
    std::optional<SkillId> _parent;
    std::optional<SkillId> _excludes;
    SkillBonuses _bonuses;
    std::optional<ItemId> _reward;
    std::int32_t _minimumCoins;
    bool _keystone;
    bool _customMechanic;
    std::vector<SkillId> _connections;
    std::vector<SkillId> _requires;
};

} // namespace velmora
