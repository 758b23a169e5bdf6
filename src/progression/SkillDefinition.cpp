/*
 * Turns a draft into an immutable node and back, so that a pass can take a node's draft, change a
 * few fields and construct a new node from it. The card label and the mechanic test are derived
 * from the stored marks and the id on each call.
 */
#include "progression/SkillDefinition.h"

#include "progression/MechanicSkills.h"
#include "progression/PlainTooltip.h"

#include <utility>

namespace velmora {

SkillDefinition::SkillDefinition(SkillDraft draft)
    : _id(draft.id), _sourceId(draft.sourceId.value_or(draft.id)), _name(std::move(draft.name)),
      _description(draft.plainDescription ? std::move(draft.description) : PlainTooltip(draft.description)),
      _cost(draft.cost), _branch(draft.branch), _tier(draft.tier), _lane(draft.lane), _icon(draft.icon),
      _parent(draft.parent), _excludes(draft.excludes), _bonuses(draft.bonuses), _reward(draft.reward),
      _minimumCoins(draft.minimumCoins), _keystone(draft.keystone), _customMechanic(draft.mechanic),
      _connections(std::move(draft.connections)), _requires(std::move(draft.requiredSkills)) {}

bool SkillDefinition::IsMechanic() const {
    return _customMechanic || IsFixedMechanic(_id);
}

std::string_view SkillDefinition::MilestoneLabel() const {
    // Tested first, so a keystone that is also a mechanic reads "MASTERY".
    if (_keystone) {
        return "MASTERY";
    }
    return IsMechanic() ? "NEW MECHANIC" : "IMPROVEMENT";
}

// `sourceId` is always filled, so a copy given a new id still points at the old source. `mechanic`
// carries only the stored mark; membership in the fixed set is judged again by the copy's id.
// `plainDescription` keeps the stored text from being rewritten a second time.
SkillDraft SkillDefinition::ToDraft() const {
    return SkillDraft{.id = _id,
                      .name = _name,
                      .description = _description,
                      .cost = _cost,
                      .branch = _branch,
                      .tier = _tier,
                      .lane = _lane,
                      .icon = _icon,
                      .parent = _parent,
                      .excludes = _excludes,
                      .bonuses = _bonuses,
                      .reward = _reward,
                      .minimumCoins = _minimumCoins,
                      .keystone = _keystone,
                      .connections = _connections,
                      .requiredSkills = _requires,
                      .sourceId = _sourceId,
                      .mechanic = _customMechanic,
                      .plainDescription = true};
}

} // namespace velmora
