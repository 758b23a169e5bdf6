#pragma once

#include "progression/SkillBonuses.h"

#include <initializer_list>
#include <utility>

namespace velmora {

/// A field of `SkillBonuses`.
using BonusField = float SkillBonuses::*;

/// The natural logarithm of the multiplier `x` in single precision, as the growth fields store it.
float Ln(float x);

/// A bonus record with the listed fields set and every other field zero.
SkillBonuses Bonus(std::initializer_list<std::pair<BonusField, float>> fields);

} // namespace velmora
