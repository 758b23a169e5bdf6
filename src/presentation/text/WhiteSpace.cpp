#include "presentation/text/WhiteSpace.h"

#include <algorithm>
#include <array>

namespace velmora::WhiteSpace {

namespace {

// The Unicode White_Space characters beyond ASCII, in UTF-8.
constexpr std::array<std::string_view, 19> WideSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The byte length of the white-space character that `text` begins with (or, `atEnd`, ends with), or 0.
std::size_t SpaceAt(std::string_view text, bool atEnd) {
    if (text.empty()) {
        return 0;
    }
    if (IsAsciiSpace(atEnd ? text.back() : text.front())) {
        return 1;
    }
    const auto wide = std::ranges::find_if(WideSpaces, [text, atEnd](std::string_view space) {
        return atEnd ? text.ends_with(space) : text.starts_with(space);
    });
    return wide != WideSpaces.end() ? wide->size() : 0;
}

} // namespace

std::string_view Trim(std::string_view text) {
    for (std::size_t length = SpaceAt(text, false); length > 0; length = SpaceAt(text, false)) {
        text.remove_prefix(length);
    }
    for (std::size_t length = SpaceAt(text, true); length > 0; length = SpaceAt(text, true)) {
        text.remove_suffix(length);
    }
    return text;
}

} // namespace velmora::WhiteSpace
