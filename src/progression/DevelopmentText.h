#pragma once

#include "progression/SkillBonuses.h"
#include "progression/VaultVersion.h"

#include <string>

namespace velmora {

/// The generated description of a bonus record: one line per non-zero effect, in a fixed order, joined with "\n"
/// ("Bag capacity increases by 14.02%."); the empty string when nothing in `bonuses` is described. Numbers use the
/// invariant pattern "0.##". The v1.0 tree words its chute effects differently.
std::string DescribeDevelopment(const SkillBonuses& bonuses, VaultVersion version = VaultVersion::V12);

/// The percentage change of a growth value: (e^growth - 1) x 100 in single precision.
float GrowthPercent(float growth);

} // namespace velmora
