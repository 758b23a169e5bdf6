#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// An axis-aligned rectangle in GUI space, where y grows downwards: (x, y) is the top-left corner, so yMin is
/// the top edge and yMax the bottom edge. Units are the caller's (pixels or virtual canvas units).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// The rectangle spanning [xMin, xMax] by [yMin, yMax].
    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax);

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// True when `point` lies inside, including the top and left edges and excluding the bottom and right ones,
    /// so rectangles that tile share no point. Rectangles with a negative size are read with their edges sorted.
    bool Contains(const Vector2& point) const;
    /// True when the two rectangles share interior area (touching edges do not overlap); negative sizes are
    /// read with their edges sorted.
    bool Overlaps(const Rect& other) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
