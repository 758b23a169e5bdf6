#pragma once

#include "engine/io/Regex.h"

#include <string>
#include <string_view>
#include <vector>

/// Slot tokens of catalog texts: an opening brace, one or more decimal digits and a closing brace ("{0}", "{12}").
namespace velmora::TranslationSlots {

/// The slot-token pattern, shared.
const engine::Regex& Slots();

/// The slot tokens of `text` in order, braces included.
std::vector<std::string> Tokens(std::string_view text);

/// True when `text` holds at least one slot token.
bool HasSlot(std::string_view text);

/// The text before the first slot token (all of `text` when there is none).
std::string TextBeforeFirstSlot(std::string_view text);

/// The capture-group name of a slot token: "s" and its number without leading zeros ("{07}" gives "s7").
std::string GroupName(std::string_view token);

/// The whole-text matcher of a template key: literal pieces match themselves, the first use of slot n captures it
/// (free text without line ends, lazily; or with `numbers` a signed number with separators, greedily) and later
/// uses must repeat the capture. Throws std::invalid_argument when the key cannot be compiled.
engine::Regex CompileTemplate(std::string_view english, bool numbers);

} // namespace velmora::TranslationSlots
