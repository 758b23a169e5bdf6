#pragma once

#include "engine/gui/GUISkin.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace velmora {

class VaultTheme;

/// A scroll view drawn with the theme's slim scroll bar: the theme's scroll skin is current from construction to
/// destruction, and the view is open in between, so controls drawn meanwhile are in content space. The skin that
/// was current before comes back afterwards. Interface drawing only.
class ThemedScrollView {
public:
    /// Opens the view at `viewport` over content `contentWidth` × `contentHeight` from `scroll`; the new position
    /// is written back into `scroll`.
    ThemedScrollView(VaultTheme& theme, const engine::Rect& viewport, engine::Vector2& scroll, float contentWidth,
                     float contentHeight, bool alwaysShowVertical = false);
    ThemedScrollView(const ThemedScrollView&) = delete;
    ThemedScrollView& operator=(const ThemedScrollView&) = delete;
    ~ThemedScrollView();

private:
    const engine::gui::GUISkin* _previous;
};

} // namespace velmora
