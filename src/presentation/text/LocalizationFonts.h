#pragma once

#include "engine/gui/FontStyle.h"
#include "engine/gui/GUIStyle.h"

#include <memory>
#include <string_view>

namespace engine::gui {
class Font;
}

namespace velmora {

/// Script detection and font substitution: texts with Chinese characters (or any text without Cyrillic while the
/// language is Simplified Chinese) are drawn in Noto Sans SC, Cyrillic texts (or any text in Russian) in Oswald;
/// everything else keeps its own font. Fonts load on first need; a font that failed is tried again next time.
class LocalizationFonts {
public:
    /// Clones kept per (base style, substitute font) before the cache is emptied whole.
    static constexpr std::size_t StyleCacheCapacity = 256;

    /// True when a character lies in U+0400..U+04FF.
    static bool ContainsCyrillic(std::string_view text);
    /// True when a character lies in U+3400..U+9FFF or U+F900..U+FAFF.
    static bool ContainsChinese(std::string_view text);

    /// The font to draw `text` with, given the base font `original` (may be null) and the wanted weight; the bold
    /// face also when the base font's name says "Bold" or it is the display face "Bangers". `original` when no
    /// substitute applies or the substitute cannot be loaded.
    static std::shared_ptr<engine::gui::Font> ForText(const std::shared_ptr<engine::gui::Font>& original,
                                                      std::string_view text, engine::gui::FontStyle weight);

    /// `original` itself, or a clone of it in the substitute font for `text` (same size; italic kept, the weight
    /// now coming from the font). The clone copies every other setting of `original` on each call, so changes to
    /// the base show at once. The returned pointer keeps the clone alive through the caller's drawing even when
    /// the cache is emptied meanwhile; for `original` itself it owns nothing (the caller owns the base style).
    static std::shared_ptr<const engine::gui::GUIStyle> Style(const engine::gui::GUIStyle& original,
                                                              std::string_view text);

    /// Start-up reset hook: forgets the four fonts and the style clones.
    static void ResetRuntime();
};

} // namespace velmora
