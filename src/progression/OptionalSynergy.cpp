/*
 * Matches on the card's source id, so a card whose own id differs still counts.
 */
#include "progression/OptionalSynergy.h"

namespace velmora {

bool IsOptionalSynergy(const SkillDefinition& card) {
    const std::int32_t source = ToInt(card.SourceId());
    return source == 1026 || source == 1426 || source == 1526;
}

} // namespace velmora
