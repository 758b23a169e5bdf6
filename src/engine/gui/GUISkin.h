#pragma once

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine::gui {

class Font;

/// The styles the controls use when they are given none, plus the skin's font. Plain data: a copy is a skin of
/// its own (a screen may copy the current skin, change its scroll bar parts and make it current around its
/// scroll views). The scroll bar parts are found by the scroll bars through the current skin.
class GUISkin {
public:
    /// Default font of styles without one; null: the default font.
    std::shared_ptr<Font> font;
    GUIStyle box;
    GUIStyle button;
    GUIStyle toggle;
    GUIStyle label;
    GUIStyle textField;
    GUIStyle horizontalSlider;
    GUIStyle horizontalSliderThumb;
    GUIStyle verticalSlider;
    GUIStyle verticalSliderThumb;
    GUIStyle horizontalScrollbar;
    GUIStyle horizontalScrollbarThumb;
    GUIStyle horizontalScrollbarLeftButton;
    GUIStyle horizontalScrollbarRightButton;
    GUIStyle verticalScrollbar;
    GUIStyle verticalScrollbarThumb;
    GUIStyle verticalScrollbarUpButton;
    GUIStyle verticalScrollbarDownButton;
    GUIStyle scrollView;
    /// Text field caret and selection colours.
    Color cursorColor = Color::White;
    Color selectionColor{0.24f, 0.49f, 0.91f, 0.6f};

    /// The built-in skin: plain grey faces generated in code. Built on first use; lives for the process.
    static const GUISkin& Default();
};

} // namespace engine::gui
