#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine::gui {

/// A shape for `RasterPainter`, in pixels of the image (origin top-left, y down), described by its signed distance:
/// negative inside, positive outside, in pixels. The painter anti-aliases over one pixel around the zero line.
/// Plain data; cheap to copy for the small shapes of interface art.
class RasterShape {
public:
    /// A rectangle with corners rounded by `radius` pixels (clamped to half the shorter side).
    static RasterShape RoundedRect(const Rect& rect, float radius);
    /// An ellipse with radii `radii` about `centre` (a circle when both are equal).
    static RasterShape Ellipse(Vector2 centre, Vector2 radii);
    static RasterShape Circle(Vector2 centre, float radius) { return Ellipse(centre, Vector2{radius, radius}); }
    /// A closed polygon through `points` (at least 3, either winding), filled by the even-odd rule.
    static RasterShape Polygon(std::vector<Vector2> points);
    /// An open line through `points` (at least 2), `width` pixels wide with round joins and caps.
    static RasterShape Stroke(std::vector<Vector2> points, float width);

    /// The same shape grown outwards by `amount` pixels (negative: shrunk), its corners rounded.
    RasterShape Grown(float amount) const;
    /// Signed distance of `point` from the outline, in pixels.
    float Distance(Vector2 point) const;
    /// The area the shape can touch, anti-aliasing included.
    Rect Bounds() const;

private:
    enum class Kind { RoundedRect, Ellipse, Polygon, Stroke };

    explicit RasterShape(Kind kind) : _kind(kind) {}
    float PolygonDistance(Vector2 point) const;
    float StrokeDistance(Vector2 point) const;

    Kind _kind;
    Rect _rect;
    float _radius = 0.0f;
    std::vector<Vector2> _points;
    float _grow = 0.0f;
};

} // namespace engine::gui
