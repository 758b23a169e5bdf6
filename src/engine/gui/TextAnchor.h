#pragma once

#include "engine/math/Vector.h"

namespace engine::gui {

/// Where content sits inside its rectangle.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// The anchor as fractions of the free room: x 0 left, 0.5 centre, 1 right; y 0 top, 0.5 middle, 1 bottom.
inline Vector2 AnchorFraction(TextAnchor anchor) {
    const int value = static_cast<int>(anchor);
    return {static_cast<float>(value % 3) * 0.5f, static_cast<float>(value / 3) * 0.5f};
}

} // namespace engine::gui
