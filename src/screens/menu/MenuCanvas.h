#pragma once

#include <algorithm>

namespace velmora {

/// The main menu's canvas: the screen scaled uniformly by s = min(width / 1280, height / 800) (at least 0.01, so a
/// minimised window never divides by zero), laid out in width / s × height / s units, so 1280 × 800 at the least
/// with the longer side following the screen's aspect.
struct MenuCanvas {
    static constexpr float DesignWidth = 1280.0f;
    static constexpr float DesignHeight = 800.0f;

    float scale = 1.0f;
    float width = DesignWidth;
    float height = DesignHeight;

    /// The canvas of a screen of `screenWidth` × `screenHeight` pixels.
    static MenuCanvas ForScreen(float screenWidth, float screenHeight) {
        MenuCanvas canvas;
        canvas.scale = std::max(0.01f, std::min(screenWidth / DesignWidth, screenHeight / DesignHeight));
        canvas.width = screenWidth / canvas.scale;
        canvas.height = screenHeight / canvas.scale;
        return canvas;
    }

    /// The top of the menu's content block for a canvas `height` units high.
    static float ContentTop(float height) { return std::max(18.0f, (height - 720.0f) / 2.0f); }
};

} // namespace velmora
