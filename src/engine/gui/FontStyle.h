#pragma once

namespace engine::gui {

/// Weight and slant a text asks of its font; faces that are not bold or italic themselves are emboldened or slanted.
enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// True for Bold and BoldAndItalic.
inline bool IsBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
}

/// True for Italic and BoldAndItalic.
inline bool IsItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
}

} // namespace engine::gui
