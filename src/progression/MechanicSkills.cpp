/*
 * Answers whether a skill id is in a constant, sorted table by binary search, using no other
 * state.
 */
#include "progression/MechanicSkills.h"

#include <algorithm>
#include <array>

namespace velmora {

bool IsFixedMechanic(SkillId id) {
    static constexpr std::array<std::int32_t, 32> Mechanics{1002, 1006, 1012, 1014, 1016, 1026, // momentum
                                                            1208, 1211, 1217, 1222, 1224, 1226, // deposits
                                                            1300, 1321,                         // salvage
                                                            1400, 1402, 1404, 1411, 1412, 1414, 1416,
                                                            1426,                                     // excavation
                                                            1500, 1502, 1504, 1522, 1524, 1526, 1527, // attraction
                                                            1600, 1611, 1621};                        // chutes
    // The binary search is only valid on ascending ids, so an entry inserted out of order fails to
    // compile. Removing an entry without lowering the 32 leaves a trailing 0, which fails here
    // too.
    static_assert(std::is_sorted(Mechanics.begin(), Mechanics.end()));
    return std::binary_search(Mechanics.begin(), Mechanics.end(), ToInt(id));
}

} // namespace velmora
