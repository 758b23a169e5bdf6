#pragma once

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {

/// Translated, font-matched and shrink-to-fit labels, buttons and measurements for the immediate-mode GUI: every
/// text is translated when drawn, drawn in a font for its script, and outside English shrunk to fit its rectangle
/// down to 12 points. Measurements use the font-matched style but are never fitted. Main thread only.
class LocalizedGUI {
public:
    /// Clones kept per (style, font size) before the cache is emptied whole.
    static constexpr std::size_t FittedCacheCapacity = 256;
    /// The smallest size a long translation shrinks to, in points.
    static constexpr int MinimumFittedSize = 12;

    /// Content showing the translation of `text`.
    static engine::gui::GUIContent Content(std::string_view text);
    /// Content showing the translations of `text` and `tooltip`.
    static engine::gui::GUIContent Content(std::string_view text, std::string_view tooltip);

    /// The height of the translated `text` wrapped to `width` in the font-matched style, padding included.
    static float Height(const engine::gui::GUIStyle& style, const std::string& text, float width);
    static float Height(const engine::gui::GUIStyle& style, const char* text, float width) {
        return Height(style, std::string(text), width);
    }
    /// The height of `content` (already translated) wrapped to `width` in the font-matched style.
    static float Height(const engine::gui::GUIStyle& style, const engine::gui::GUIContent& content, float width);

    /// The one-line size of the translated `text` in the font-matched style, padding included.
    static engine::Vector2 Size(const engine::gui::GUIStyle& style, const std::string& text);
    static engine::Vector2 Size(const engine::gui::GUIStyle& style, const char* text) {
        return Size(style, std::string(text));
    }
    /// The one-line size of `content` (already translated) in the font-matched style.
    static engine::Vector2 Size(const engine::gui::GUIStyle& style, const engine::gui::GUIContent& content);

    /// Draws the translation of `text` in `rect`, fitted.
    static void Label(const engine::Rect& rect, const std::string& text, const engine::gui::GUIStyle& style);
    static void Label(const engine::Rect& rect, const char* text, const engine::gui::GUIStyle& style) {
        Label(rect, std::string(text), style);
    }
    /// Draws `content` as it is (build it with `Content`), fitted.
    static void Label(const engine::Rect& rect, const engine::gui::GUIContent& content,
                      const engine::gui::GUIStyle& style);

    /// A button showing the translation of `text`, fitted; true when pressed.
    static bool Button(const engine::Rect& rect, const std::string& text, const engine::gui::GUIStyle& style);
    static bool Button(const engine::Rect& rect, const char* text, const engine::gui::GUIStyle& style) {
        return Button(rect, std::string(text), style);
    }

    /// The style to draw the already translated `display` in `rect`: the font-matched style, or outside English a
    /// clone at a smaller size (never below 12) when its one-line width exceeds the rectangle (the padding keeps
    /// its width; the text between shrinks), or when a substitute font's line would leave less than 2 units above
    /// and below and is taller than the line of the style's own font. Unchanged for sizes below 13 (0 included),
    /// empty texts, and word-wrapping styles in rectangles at least 1.7 font sizes tall. The pointer keeps the
    /// clone alive through the caller's drawing.
    static std::shared_ptr<const engine::gui::GUIStyle> Fit(const engine::Rect& rect, std::string_view display,
                                                            const engine::gui::GUIStyle& style);

private:
    /// The cached clone of the font-matched `matched` at font size `size`.
    static std::shared_ptr<const engine::gui::GUIStyle> Sized(const engine::gui::GUIStyle& matched, int size);
};

} // namespace velmora
