#pragma once

#include "engine/io/JsonDocumentBuilder.h"

#include <string_view>

namespace engine::JsonFields {

/// Reads JSON text and reports its values to a builder in document order, accepting exactly what the JSON library's
/// own reader accepts: RFC 8259 without comments or trailing commas, well-formed UTF-8 and escapes in strings, a
/// UTF-8 byte-order mark before the text, integers as 64-bit values where they fit and as doubles where they do not,
/// and no number that overflows a double. The library reads a string one character at a time through two buffers,
/// which made a save's pile string most of the time spent loading it; here a string's plain characters are copied
/// in runs.
class JsonTextReader {
public:
    /// Reads the whole of `text` into `builder`. False when the text is malformed, something other than white space
    /// follows its value, or the builder stops the reading (it refuses a nesting too deep).
    static bool Read(std::string_view text, JsonDocumentBuilder& builder);
};

} // namespace engine::JsonFields
