#pragma once

#include "progression/OptionalSynergy.h"
#include "progression/SkillDefinition.h"
#include "progression/VaultVersion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

/// Fills every lane up to twelve purchases with the fixed filler cards and renumbers the lanes 1 to 12; the card
/// numbered 12 is a keystone.
void EqualizeLaneLengths(std::vector<SkillDefinition>& cards, VaultVersion version);

/// Lays the two opening lanes of the hands branch out along their fixed routes.
void ReorderOpeningHands(std::vector<SkillDefinition>& cards);

/// Scales the growth bonuses of every card, rewrites the texts that depend on them, gives a few cards their final
/// names and sets every card's final cost.
void CurateBranches(std::vector<SkillDefinition>& cards, VaultVersion version);

/// 1 for the cheap opening cards 1002, 1003, 1005, 1012, 1013 and 1015; `authored` otherwise.
std::int32_t OpeningHandCost(SkillId id, std::int32_t authored);
/// The fixed cost of the 111 cards priced by their effect; `authored` otherwise.
std::int32_t EffectBasedCost(SkillId id, std::int32_t authored);
/// The fixed name of the numbered cards whose number follows their final row; `authored` otherwise.
std::string CoherentCardName(SkillId id, const std::string& authored);

} // namespace velmora
