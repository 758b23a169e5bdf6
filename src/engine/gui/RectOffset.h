#pragma once

#include "engine/math/Rect.h"

namespace engine::gui {

/// Widths of the four edges of a rectangle (padding, margin, overflow, nine-slice border), in GUI units for
/// padding, margin and overflow and in texels for borders.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    RectOffset() = default;
    RectOffset(int leftWidth, int rightWidth, int topWidth, int bottomWidth)
        : left(leftWidth), right(rightWidth), top(topWidth), bottom(bottomWidth) {}
    /// The same width on every edge.
    static RectOffset All(int width) { return {width, width, width, width}; }

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    /// `rect` grown by the edges.
    Rect Add(const Rect& rect) const;
    /// `rect` shrunk by the edges.
    Rect Remove(const Rect& rect) const;

    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

} // namespace engine::gui
