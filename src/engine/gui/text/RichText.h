#pragma once

// Engine-internal: the markup of rich text, "<b>", "<i>", "<color=...>" and "<size=...>".

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gui {

/// The look a stretch of rich text asks for; unset fields follow the style.
struct RichSpan {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    /// Font size in the text's units; unset: the style's size.
    std::optional<float> size;

    friend bool operator==(const RichSpan&, const RichSpan&) = default;
};

/// Text with its markup removed: the characters to draw and, for each, the index of its span.
struct RichText {
    std::u32string characters;
    std::vector<int> spanOfCharacter;
    std::vector<RichSpan> spans;
};

/// Parses `text`. With `markup` false, or for tags that are not understood or not properly closed (a closing tag
/// without its opening one), the text stands as written. Tags nest; "<color>" takes "#rrggbb", "#rrggbbaa" or a
/// colour name ("red", "orange", ...), with or without quotes; "<size>" takes a number.
RichText ParseRichText(std::u32string_view text, bool markup);

} // namespace engine::gui
