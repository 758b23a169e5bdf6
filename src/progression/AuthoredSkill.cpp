/*
 * Turns a skill node written as plain numbers and flags into a `SkillDefinition`, replacing its
 * "none" markers with empty optionals on the way.
 */
#include "progression/AuthoredSkill.h"

#include <algorithm>

namespace velmora {

namespace {
std::optional<SkillId> OptionalId(std::int32_t value) {
    // Only negative values mean none; 0 becomes a real id.
    return value >= 0 ? std::optional<SkillId>(ToSkillId(value)) : std::nullopt;
}

std::vector<SkillId> ToSkillIds(const std::vector<std::int32_t>& values) {
    // Sized up front because the transform writes into existing elements. Order and duplicates are
    // kept, and negative values are not filtered out here.
    std::vector<SkillId> ids(values.size());
    std::transform(values.begin(), values.end(), ids.begin(), ToSkillId);
    return ids;
}
} // namespace

SkillDefinition AuthoredSkill::Build() const {
    // The initialisers must keep the order of `SkillDraft`'s fields. `reward` counts only with
    // `grantsItem`; without that test, its default would make every ordinary node grant Hands.
    return SkillDefinition(SkillDraft{.id = ToSkillId(id),
                                      .name = name,
                                      .description = description,
                                      .cost = cost,
                                      .branch = branch,
                                      .tier = tier,
                                      .lane = lane,
                                      .icon = icon,
                                      .parent = OptionalId(parentId),
                                      .excludes = OptionalId(excludesId),
                                      .bonuses = bonuses,
                                      .reward = grantsItem ? std::optional<ItemId>(reward) : std::nullopt,
                                      .minimumCoins = minimumCoins,
                                      .keystone = mastery,
                                      .connections = ToSkillIds(connections),
                                      .requiredSkills = ToSkillIds(requiredIds),
                                      .sourceId = std::nullopt,
                                      .mechanic = mechanic,
                                      .plainDescription = false});
}

} // namespace velmora
