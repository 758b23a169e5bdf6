#pragma once

#include "engine/math/Vector.h"

namespace engine::gui {
class RectTransform;
}

namespace velmora {

/// Screen pixels per local unit of a touch-layer node, and snapping of local points to whole screen pixels, so thin
/// strokes and texts stay crisp at any screen density.
class MobilePixelMetric {
public:
    MobilePixelMetric() = delete;

    /// Screen pixels per local unit of `rect`, at least 0.1.
    static float Scale(const engine::gui::RectTransform& rect);
    /// Local point `point` of `rect` moved onto the nearest whole screen pixel (ties to even).
    static engine::Vector2 Snap(const engine::gui::RectTransform& rect, engine::Vector2 point);
};

} // namespace velmora
