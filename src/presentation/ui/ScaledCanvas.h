#pragma once

#include <algorithm>

namespace velmora {

/// A screen's interface canvas: the design size scaled uniformly by the smaller ratio, s = min(width / designWidth,
/// height / designHeight), at least 0.01 so a minimised window never divides by zero; the canvas is
/// width / s × height / s units, so never smaller than the design size, the longer side following the screen.
struct ScaledCanvas {
    float scale = 1.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// The canvas of a screen of `screenWidth` × `screenHeight` pixels for a design of `designWidth` × `designHeight`.
    static ScaledCanvas Fit(float screenWidth, float screenHeight, float designWidth, float designHeight) {
        ScaledCanvas canvas;
        canvas.scale = std::max(0.01f, std::min(screenWidth / designWidth, screenHeight / designHeight));
        canvas.width = screenWidth / canvas.scale;
        canvas.height = screenHeight / canvas.scale;
        return canvas;
    }
};

} // namespace velmora
