#pragma once

// Engine-internal: where a line of text may wrap.

#include <string_view>

namespace engine::gui {

/// True for Chinese, Japanese and Korean characters and their punctuation, between which lines may wrap without
/// spaces.
bool IsCjkCharacter(char32_t c);

/// True for spaces a wrap may swallow at the end of a line.
bool IsWrapSpace(char32_t c);

/// True when a line may wrap between `text[index - 1]` and `text[index]`: after a space, after a hyphen inside a
/// word, and beside CJK characters, except before closing punctuation ("，", "。", ")", ...) and after opening
/// punctuation ("（", "「", ...).
bool CanBreakBefore(std::u32string_view text, std::size_t index);

} // namespace engine::gui
