#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// One capture group of a regular-expression match. Offsets and lengths are in bytes of the UTF-8 input.
struct RegexGroup {
    /// False when the group took no part in the match (its value is then empty).
    bool Success = false;
    std::size_t Index = 0;
    std::size_t Length = 0;
    std::string Value;
};

} // namespace engine
