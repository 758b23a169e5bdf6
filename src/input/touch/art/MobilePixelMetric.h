#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

namespace engine::gui {
class RectTransform;
}

namespace velmora {

/// One node's mapping between local units and screen pixels, taken once so that a mesh fill snapping many points
/// walks the node's parents only once.
class MobilePixelGrid {
public:
    explicit MobilePixelGrid(const engine::gui::RectTransform& rect);

    /// Screen pixels per local unit, at least 0.1.
    float Scale() const { return _scale; }
    /// `point` moved onto the nearest whole screen pixel (ties to even), in local units.
    engine::Vector2 Snap(engine::Vector2 point) const;

private:
    engine::Matrix4x4 _toScreen;
    engine::Matrix4x4 _toLocal;
    bool _invertible;
    float _scale;
};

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
