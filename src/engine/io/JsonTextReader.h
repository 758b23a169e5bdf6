#pragma once

#include "engine/io/JsonDocumentBuilder.h"

#include <string_view>

namespace engine::JsonFields {

/// Reads JSON text and reports its values to a builder in document order. The JSON library's own reader takes a
/// string one character at a time, which made a save's pile string most of the time spent loading it; simdjson
/// reads the text first, and the library's reader judges whatever simdjson refuses, so a text is taken or refused
/// exactly as the library takes or refuses it (a byte-order mark, numbers past 64 bits, a NUL ending the text).
class JsonTextReader {
public:
    /// Reads the whole of `text` into `builder`. False when the text is malformed, something other than white space
    /// follows its value, or the builder stops the reading (it refuses a nesting too deep).
    static bool Read(std::string_view text, JsonDocumentBuilder& builder);
};

} // namespace engine::JsonFields
