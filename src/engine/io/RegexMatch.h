#pragma once

#include "engine/io/RegexGroup.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A regular-expression match: the whole match and its capture groups. Groups are numbered from 1 in the order of
/// their opening parentheses, named or not; `Groups[0]` is the whole match.
struct RegexMatch {
    /// False when nothing matched (or the match limit was reached); every other member is then empty.
    bool Success = false;
    /// Byte offset and length of the whole match in the UTF-8 input.
    std::size_t Index = 0;
    std::size_t Length = 0;
    std::string Value;
    std::vector<RegexGroup> Groups;
    /// Group names and their numbers, shared with the pattern.
    std::shared_ptr<const std::vector<std::pair<std::string, std::size_t>>> GroupNames;

    /// The group called `name`; an unsuccessful empty group when the pattern has no such name.
    const RegexGroup& Group(std::string_view name) const;
    /// The group numbered `number`; an unsuccessful empty group when there is none.
    const RegexGroup& Group(std::size_t number) const;
};

} // namespace engine
