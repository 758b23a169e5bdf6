/*
 * Converts between a node's local units and screen pixels: the grid captures the node's matrix
 * once, and the static helpers build a temporary grid for a single query.
 */
#include "input/touch/art/MobilePixelMetric.h"

#include "engine/gui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Callers divide by the scale, so a node shrunk to nothing must not report zero.
constexpr float MinPixelsPerUnit = 0.1f;

engine::Vector2 Apply(const engine::Matrix4x4& matrix, engine::Vector2 point) {
    const engine::Vector4 mapped = matrix * engine::Vector4{point, 0.0f, 1.0f};
    return {mapped.x, mapped.y};
}

} // namespace

// The scale is the on-screen length of one local x unit. A near-zero determinant means the node is
// flattened and has no inverse.
MobilePixelGrid::MobilePixelGrid(const engine::gui::RectTransform& rect)
    : _toScreen(rect.LocalToScreenMatrix()), _toLocal(1.0f),
      _invertible(std::abs(_toScreen[0][0] * _toScreen[1][1] - _toScreen[0][1] * _toScreen[1][0]) >= 1e-12f),
      _scale(
          std::max(glm::distance(Apply(_toScreen, {0.0f, 0.0f}), Apply(_toScreen, {1.0f, 0.0f})), MinPixelsPerUnit)) {
    if (_invertible) {
        _toLocal = glm::inverse(_toScreen);
    }
}

engine::Vector2 MobilePixelGrid::Snap(engine::Vector2 point) const {
    if (!_invertible) {
        return point;
    }
    const engine::Vector2 screen = Apply(_toScreen, point);
    // At 2 pixels per unit with no offset, 3.3 maps to 6.6, rounds to 7 and returns as 3.5.
    return Apply(_toLocal, {std::nearbyint(screen.x), std::nearbyint(screen.y)});
}

float MobilePixelMetric::Scale(const engine::gui::RectTransform& rect) {
    return MobilePixelGrid(rect).Scale();
}

engine::Vector2 MobilePixelMetric::Snap(const engine::gui::RectTransform& rect, engine::Vector2 point) {
    return MobilePixelGrid(rect).Snap(point);
}

} // namespace velmora
