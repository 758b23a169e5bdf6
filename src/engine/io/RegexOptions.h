#pragma once

#include <cstdint>

namespace engine {

/// Options of a `Regex`; combine with `|`. Matching is always culture-invariant.
enum class RegexOptions : std::uint32_t {
    None = 0,
    IgnoreCase = 1 << 0, ///< letters match regardless of case (Unicode case folding)
    Multiline = 1 << 1,  ///< '^' and '$' also match at line breaks
    Singleline = 1 << 2, ///< '.' also matches a line break
};

/// Both sets of options.
constexpr RegexOptions operator|(RegexOptions first, RegexOptions second) {
    return static_cast<RegexOptions>(static_cast<std::uint32_t>(first) | static_cast<std::uint32_t>(second));
}

/// True when `options` include `option`.
constexpr bool HasOption(RegexOptions options, RegexOptions option) {
    return (static_cast<std::uint32_t>(options) & static_cast<std::uint32_t>(option)) != 0;
}

} // namespace engine
