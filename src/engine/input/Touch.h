#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// Where a touch is in its life during the current input update.
enum class TouchPhase { None = 0, Began = 1, Moved = 2, Stationary = 3, Ended = 4, Canceled = 5 };

/// One finger on a touchscreen during the current input update. Positions are pixels from the bottom-left corner of
/// the window.
struct Touch {
    /// Unique for the life of the touch, never reused before InputSystem::Reset; starts at 1.
    int TouchId = 0;
    TouchPhase Phase = TouchPhase::None;
    Vector2 Position{0.0f};
    Vector2 StartPosition{0.0f};
    /// Movement during the current input update, in pixels.
    Vector2 Delta{0.0f};
};

} // namespace engine
