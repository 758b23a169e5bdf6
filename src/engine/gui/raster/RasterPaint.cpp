/*
 * Builds gradient paints and works out their colour at a point. The factories only record colours
 * and geometry; At turns the point into a fraction between the two colours on each call.
 */
#include "engine/gui/raster/RasterPaint.h"

#include <algorithm>

namespace engine::gui {

RasterPaint RasterPaint::Linear(Vector2 from, const Color& fromColor, Vector2 to, const Color& toColor) {
    RasterPaint paint(fromColor);
    paint._kind = Kind::Linear;
    paint._to = toColor;
    paint._start = from;
    paint._end = to;
    return paint;
}

RasterPaint RasterPaint::Radial(Vector2 centre, float radius, const Color& inner, const Color& outer) {
    RasterPaint paint(inner);
    paint._kind = Kind::Radial;
    paint._to = outer;
    paint._start = centre;
    paint._radius = radius;
    return paint;
}

Color RasterPaint::At(Vector2 point) const {
    switch (_kind) {
    case Kind::Solid:
        return _from;
    case Kind::Linear: {
        const Vector2 along = _end - _start;
        const float lengthSquared = glm::dot(along, along);
        // From (0, 0) to (10, 0), the point (5, 7) gives 50 / 100 = 0.5. Coinciding ends would
        // divide by zero, so they give the start colour.
        const float t = lengthSquared > 0.0f ? glm::dot(point - _start, along) / lengthSquared : 0.0f;
        return Color::Lerp(_from, _to, std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Radial: {
        // A radius of zero or less gives the outer colour everywhere, even at the centre.
        const float t = _radius > 0.0f ? glm::length(point - _start) / _radius : 1.0f;
        return Color::Lerp(_from, _to, std::clamp(t, 0.0f, 1.0f));
    }
    }
    return _from;
}

} // namespace engine::gui
