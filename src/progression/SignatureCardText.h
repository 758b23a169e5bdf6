#pragma once

#include "progression/SkillBonuses.h"
#include "progression/SkillId.h"
#include "progression/VaultVersion.h"

#include <string>

namespace velmora {

/// The card-text rewrite shared by the signature pass and the branch curation: generated texts for the cards whose
/// effect is their numbers, the reach and grip names, fixed lines for the mechanic cards, then a clean-up of the
/// wording ("increases by" reads "+"). `name` and `text` are read and replaced.
void RefineFeedbackCard(SkillId id, SkillId sourceId, const SkillBonuses& bonuses, std::string& name, std::string& text,
                        VaultVersion version);

/// The fixed name of a preparatory card (the first card of a rank-7 or rank-8 source, ids 10015 + 1000 x branch +
/// 100 x track and 10019 + ...); `fallback` for every other id.
std::string PreparatoryName(SkillId id, const std::string& fallback);

/// `text` without white space at either end.
std::string Trimmed(const std::string& text);

} // namespace velmora
