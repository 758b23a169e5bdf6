#pragma once

#include "engine/io/RegexMatch.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A replacement text such as "$1 +$2 points" parsed once against a pattern's groups. Internal to Regex.
class RegexReplacement {
public:
    RegexReplacement(std::string_view replacement, std::size_t captureCount,
                     const std::vector<std::pair<std::string, std::size_t>>& groupNames);

    /// Appends the replacement for `match` to `output`.
    void AppendTo(std::string& output, const RegexMatch& match) const;

private:
    // Literal text, or the number of a group whose value is inserted.
    std::vector<std::variant<std::string, std::size_t>> _parts;
};

} // namespace engine
