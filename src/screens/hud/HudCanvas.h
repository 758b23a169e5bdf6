#pragma once

#include <algorithm>

namespace velmora {

/// The heads-up display's canvas: 1120 × 800 units scaled uniformly by the smaller ratio, s = min(width / 1120,
/// height / 800), at least 0.01 so a minimised window never divides by zero; the canvas is width / s × height / s.
struct HudCanvas {
    static constexpr float DesignWidth = 1120.0f;
    static constexpr float DesignHeight = 800.0f;

    float scale = 1.0f;
    float width = DesignWidth;
    float height = DesignHeight;

    /// The canvas of a screen of `screenWidth` × `screenHeight` pixels.
    static HudCanvas ForScreen(float screenWidth, float screenHeight) {
        HudCanvas canvas;
        canvas.scale = std::max(0.01f, std::min(screenWidth / DesignWidth, screenHeight / DesignHeight));
        canvas.width = screenWidth / canvas.scale;
        canvas.height = screenHeight / canvas.scale;
        return canvas;
    }
};

} // namespace velmora
