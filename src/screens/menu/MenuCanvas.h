#pragma once

#include "presentation/ui/ScaledCanvas.h"

#include <algorithm>

namespace velmora {

/// The main menu's canvas: 1280 × 800 units scaled uniformly to the screen.
struct MenuCanvas : ScaledCanvas {
    static constexpr float DesignWidth = 1280.0f;
    static constexpr float DesignHeight = 800.0f;

    /// The canvas of a screen of `screenWidth` × `screenHeight` pixels.
    static MenuCanvas ForScreen(float screenWidth, float screenHeight) {
        return {ScaledCanvas::Fit(screenWidth, screenHeight, DesignWidth, DesignHeight)};
    }

    /// The top of the menu's content block for a canvas `height` units high.
    static float ContentTop(float height) { return std::max(18.0f, (height - 720.0f) / 2.0f); }
};

} // namespace velmora
