/*
 * Builds rectangles from edges and tests them against points and each other, sorting edges first
 * so that negative sizes work.
 */
#include "engine/math/Rect.h"

#include <algorithm>

namespace engine {

namespace {

struct Edges {
    float xMin, xMax, yMin, yMax;
};

// With x 10 and width -4, XMax() is 6, so the sorted span runs from 6 to 10.
Edges SortedEdges(const Rect& r) {
    return {std::min(r.XMin(), r.XMax()), std::max(r.XMin(), r.XMax()), std::min(r.YMin(), r.YMax()),
            std::max(r.YMin(), r.YMax())};
}

} // namespace

Rect Rect::MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

bool Rect::Contains(const Vector2& point) const {
    const Edges e = SortedEdges(*this);
    // A zero width or height contains no point.
    return point.x >= e.xMin && point.x < e.xMax && point.y >= e.yMin && point.y < e.yMax;
}

bool Rect::Overlaps(const Rect& other) const {
    const Edges a = SortedEdges(*this);
    const Edges b = SortedEdges(other);
    return b.xMax > a.xMin && b.xMin < a.xMax && b.yMax > a.yMin && b.yMin < a.yMax;
}

} // namespace engine
