#pragma once

#include "engine/math/Vector.h"

namespace engine::gui {

enum class PointerPhase : int { Down = 0, Move = 1, Up = 2, Cancel = 3 };

/// One raw pointer event for the canvases: a touch (ids from 0) or the mouse (-1 left, -2 right, -3 middle; a
/// mouse move without a button is id -1), at a screen position in pixels, origin bottom-left.
struct PointerInput {
    int pointerId = -1;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position{0.0f};
};

} // namespace engine::gui
