#pragma once

#include <string_view>

namespace velmora::WhiteSpace {

/// `text` without its leading and trailing Unicode white space (spaces, tabs, line ends, no-break and ideographic
/// spaces); a view into `text`.
std::string_view Trim(std::string_view text);

/// True when `text` is empty or white space only.
inline bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

} // namespace velmora::WhiteSpace
