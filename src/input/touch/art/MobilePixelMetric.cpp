#include "input/touch/art/MobilePixelMetric.h"

#include "engine/gui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float MinPixelsPerUnit = 0.1f;

} // namespace

float MobilePixelMetric::Scale(const engine::gui::RectTransform& rect) {
    const engine::Vector2 origin = rect.LocalToScreenPoint({0.0f, 0.0f});
    const engine::Vector2 right = rect.LocalToScreenPoint({1.0f, 0.0f});
    return std::max(glm::distance(origin, right), MinPixelsPerUnit);
}

engine::Vector2 MobilePixelMetric::Snap(const engine::gui::RectTransform& rect, engine::Vector2 point) {
    const engine::Vector2 screen = rect.LocalToScreenPoint(point);
    engine::Vector2 local = point;
    if (!rect.ScreenPointToLocalPoint({std::nearbyint(screen.x), std::nearbyint(screen.y)}, local)) {
        return point;
    }
    return local;
}

} // namespace velmora
