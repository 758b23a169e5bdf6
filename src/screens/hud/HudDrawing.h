#pragma once

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string>

namespace velmora {

/// Small drawing helpers of the display's overlay, readouts and screens. Texts are English and translated when
/// drawn. Inside the interface's drawing pass only.
struct HudDrawing {
    /// The text four times in the dark outline colour one unit left, right, up and down, then in `color`; the
    /// style's own colour is left as found.
    static void OutlinedLabel(const engine::Rect& rect, const std::string& text, engine::gui::GUIStyle& style,
                              const engine::Color& color);
    /// The text one unit down and right in black at 88 %, then in `color`.
    static void ShadowLabel(const engine::Rect& rect, const std::string& text, engine::gui::GUIStyle& style,
                            const engine::Color& color);
    /// `ShadowLabel` for a text already translated (and its controls named), drawn as it is.
    static void ShadowContent(const engine::Rect& rect, const engine::gui::GUIContent& content,
                              engine::gui::GUIStyle& style, const engine::Color& color);
    /// The theme's HUD plate.
    static void Plate(const engine::Rect& rect, bool selected = false);
    /// The HUD plate at 72 % of the current alpha.
    static void QuietPlate(const engine::Rect& rect);
    /// A copy of `source` at `size` with `alignment` and word wrap as given.
    static std::unique_ptr<engine::gui::GUIStyle> CopyStyle(const engine::gui::GUIStyle& source, int size,
                                                            engine::gui::TextAnchor alignment, bool wrap);
    /// The kit's action button, drawn disabled while `enabled` is false; true when activated.
    static bool Button(const engine::Rect& rect, const std::string& label, const engine::gui::GUIStyle& style,
                       bool enabled = true);
    /// `color` with its alpha multiplied by `alpha`.
    static engine::Color Faded(engine::Color color, float alpha) {
        color.a *= alpha;
        return color;
    }
};

} // namespace velmora
