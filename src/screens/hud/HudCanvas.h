#pragma once

#include "presentation/ui/ScaledCanvas.h"

namespace velmora {

/// The heads-up display's canvas: 1120 × 800 units scaled uniformly to the screen.
struct HudCanvas : ScaledCanvas {
    static constexpr float DesignWidth = 1120.0f;
    static constexpr float DesignHeight = 800.0f;

    /// The canvas of a screen of `screenWidth` × `screenHeight` pixels.
    static HudCanvas ForScreen(float screenWidth, float screenHeight) {
        return {ScaledCanvas::Fit(screenWidth, screenHeight, DesignWidth, DesignHeight)};
    }
};

} // namespace velmora
