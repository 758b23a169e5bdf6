#pragma once

#include "progression/SkillBonuses.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

/// The content of one or more consecutive base ranks that share bonuses, flags and text. A numbered row names each
/// id by `name` followed by its number, counting up from `firstNumber` with the ids.
struct BaseRankRow {
    std::int32_t firstId = 0;
    std::int32_t lastId = 0;
    std::string name{};
    /// First number of a numbered name; -1 for a name used as it stands.
    std::int32_t firstNumber = -1;
    /// Numbers written with two digits ("01").
    bool twoDigits = false;
    SkillBonuses bonuses{};
    bool keystone = false;
    std::vector<std::int32_t> requiredIds{};
    /// Empty where the milestone expansion writes the text.
    std::string description{};
};

/// The 144 base ranks of the six branches, in id order.
std::vector<BaseRankRow> BaseRankRows();

} // namespace velmora
