/*
 * Measures how far a point lies from the outline of a rounded rectangle, ellipse, polygon or
 * stroke. The factories store the kind and its geometry; Distance picks the formula by kind and
 * then subtracts _grow, which is all that Grown changes. _radius is the corner radius of a rounded
 * rectangle but half the line width of a stroke, whose _rect encloses only the bare points.
 */
#include "engine/gui/raster/RasterShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine::gui {

namespace {

float SegmentDistance(Vector2 point, Vector2 from, Vector2 to) {
    const Vector2 along = to - from;
    const float lengthSquared = glm::dot(along, along);
    // Clamping keeps the nearest point on the segment, which gives strokes their round caps and
    // joins. A segment of zero length is treated as the point `from`.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(point - from, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (from + along * t));
}

// Needs at least one point; Polygon and Stroke check their counts before calling.
Rect PointBounds(const std::vector<Vector2>& points) {
    float xMin = points.front().x;
    float yMin = points.front().y;
    float xMax = xMin;
    float yMax = yMin;
    for (const Vector2& point : points) {
        xMin = std::min(xMin, point.x);
        yMin = std::min(yMin, point.y);
        xMax = std::max(xMax, point.x);
        yMax = std::max(yMax, point.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect Inflate(const Rect& rect, float amount) {
    return Rect{rect.x - amount, rect.y - amount, rect.width + 2.0f * amount, rect.height + 2.0f * amount};
}

} // namespace

RasterShape RasterShape::RoundedRect(const Rect& rect, float radius) {
    RasterShape shape(Kind::RoundedRect);
    shape._rect = rect;
    // A 40 by 20 rectangle asked for radius 15 gets 10, so opposite corners never overlap.
    shape._radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    return shape;
}

RasterShape RasterShape::Ellipse(Vector2 centre, Vector2 radii) {
    RasterShape shape(Kind::Ellipse);
    shape._rect = Rect{centre.x - radii.x, centre.y - radii.y, radii.x * 2.0f, radii.y * 2.0f};
    return shape;
}

RasterShape RasterShape::Polygon(std::vector<Vector2> points) {
    if (points.size() < 3) {
        throw std::invalid_argument("A raster polygon needs at least three points.");
    }
    RasterShape shape(Kind::Polygon);
    shape._rect = PointBounds(points);
    shape._points = std::move(points);
    return shape;
}

RasterShape RasterShape::Stroke(std::vector<Vector2> points, float width) {
    if (points.size() < 2) {
        throw std::invalid_argument("A raster stroke needs at least two points.");
    }
    RasterShape shape(Kind::Stroke);
    shape._rect = PointBounds(points);
    shape._radius = width * 0.5f;
    shape._points = std::move(points);
    return shape;
}

RasterShape RasterShape::Grown(float amount) const {
    RasterShape shape = *this;
    // Adds to earlier growth: Grown(2) followed by Grown(3) grows by 5.
    shape._grow += amount;
    return shape;
}

float RasterShape::Distance(Vector2 point) const {
    float distance = 0.0f;
    switch (_kind) {
    case Kind::RoundedRect: {
        const Vector2 half = _rect.Size() * 0.5f;
        // Symmetry folds the point into one quadrant, measured from the corner circle's centre.
        // With radius 0 and half size (10, 5), an offset of (13, 4) gives q = (3, -1) and distance
        // 3; the centre gives q = (-10, -5) and distance -5.
        const Vector2 q = glm::abs(point - _rect.Center()) - half + Vector2{_radius, _radius};
        distance = glm::length(glm::max(q, Vector2{0.0f, 0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - _radius;
        break;
    }
    case Kind::Ellipse: {
        // Distance in the circle the ellipse is a stretch of, scaled back by the shorter radius: exact for circles,
        // close enough near the outline of an ellipse for one pixel of anti-aliasing.
        const Vector2 radii = _rect.Size() * 0.5f;
        const Vector2 unit = (point - _rect.Center()) / radii;
        // Scaling by the shorter radius keeps the change within one pixel per pixel, which the
        // painter's tile test depends on.
        distance = (glm::length(unit) - 1.0f) * std::min(radii.x, radii.y);
        break;
    }
    case Kind::Polygon:
        distance = PolygonDistance(point);
        break;
    case Kind::Stroke:
        distance = StrokeDistance(point);
        break;
    }
    return distance - _grow;
}

float RasterShape::PolygonDistance(Vector2 point) const {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested as well.
    for (std::size_t i = 0, j = _points.size() - 1; i < _points.size(); j = i++) {
        const Vector2 a = _points[i];
        const Vector2 b = _points[j];
        nearest = std::min(nearest, SegmentDistance(point, a, b));
        // Counts the edges crossed by a ray towards larger x. The strict comparison on both ends
        // counts a vertex shared by a rising pair of edges once, and skips horizontal edges, which
        // would divide by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

float RasterShape::StrokeDistance(Vector2 point) const {
    float nearest = std::numeric_limits<float>::max();
    // Starts at 1 and joins each point to the one before it, so the line stays open.
    for (std::size_t i = 1; i < _points.size(); ++i) {
        nearest = std::min(nearest, SegmentDistance(point, _points[i - 1], _points[i]));
    }
    return nearest - _radius;
}

Rect RasterShape::Bounds() const {
    // A stroke 6 wide grown by 2 reaches 2 + 3 + 1 = 6 pixels past its points. The last pixel is
    // for anti-aliasing, and it stays even when the shape is shrunk.
    const float reach = _grow + (_kind == Kind::Stroke ? _radius : 0.0f) + 1.0f;
    return Inflate(_rect, std::max(reach, 1.0f));
}

} // namespace engine::gui
