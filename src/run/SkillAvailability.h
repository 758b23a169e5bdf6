#pragma once

#include <cstdint>

namespace velmora {

/// How a skill stands for the current run, as the proficiency screens colour it.
enum class SkillAvailability : std::int32_t {
    Learned = 0,
    Affordable = 1,   ///< learnable now
    Unaffordable = 2, ///< only the skill points are missing
    Locked = 3,       ///< a prerequisite, exclusion or coin threshold stands in the way
};

} // namespace velmora
