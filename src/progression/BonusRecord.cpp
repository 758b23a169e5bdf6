/*
 * Builds sparse bonus records and the logarithms their growth fields store; a field listed twice
 * keeps its last value.
 */
#include "progression/BonusRecord.h"

#include <cmath>

namespace velmora {

float Ln(float x) {
    return std::log(x);
}

SkillBonuses Bonus(std::initializer_list<std::pair<BonusField, float>> fields) {
    SkillBonuses bonuses;
    for (const auto& [field, value] : fields) {
        bonuses.*field = value;
    }
    return bonuses;
}

} // namespace velmora
