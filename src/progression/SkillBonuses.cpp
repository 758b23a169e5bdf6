#include "progression/SkillBonuses.h"

#include <array>
#include <bit>

namespace velmora {

namespace {
// The record is exactly its 59 floats, so it can be added field by field as one array.
using FieldArray = std::array<float, SkillBonuses::FieldCount>;
static_assert(sizeof(SkillBonuses) == sizeof(FieldArray));
} // namespace

void SkillBonuses::Add(const SkillBonuses& other) {
    auto sum = std::bit_cast<FieldArray>(*this);
    const auto addend = std::bit_cast<FieldArray>(other);
    for (std::size_t i = 0; i < sum.size(); ++i) {
        sum[i] += addend[i];
    }
    *this = std::bit_cast<SkillBonuses>(sum);
}

} // namespace velmora
