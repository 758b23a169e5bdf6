#pragma once

#include "engine/math/Vector.h"

namespace engine::gui {

/// What a pointer handler of a canvas is told. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    /// Touches count from 0 (one id per finger while it is down); the mouse is -1 (left), -2 (right), -3 (middle).
    int pointerId = -1;
    Vector2 position{0.0f};
    /// Movement since this pointer's previous event.
    Vector2 delta{0.0f};
    /// Where the pointer went down.
    Vector2 pressPosition{0.0f};
    /// 0 left (and touches), 1 right, 2 middle.
    int button = 0;
    /// True between the first movement after a press and the release.
    bool dragging = false;
};

} // namespace engine::gui
