/*
 * Computes pixels per canvas unit, using the constant scale when a reference side is not positive,
 * which also rules out dividing by zero.
 */
#include "engine/gui/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::gui {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize || _reference.x <= 0.0f || _reference.y <= 0.0f) {
        return _constantScale;
    }
    const float widthRatio = screen.x / _reference.x;
    const float heightRatio = screen.y / _reference.y;
    switch (_match) {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float blend = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at blend 0.5 have logs 1 and -1, giving 2^0 = 1. The 1e-6 floor keeps log2
    // finite.
    const float logScale =
        std::log2(std::max(widthRatio, 1e-6f)) * (1.0f - blend) + std::log2(std::max(heightRatio, 1e-6f)) * blend;
    return std::exp2(logScale);
}

} // namespace engine::gui
