#include "engine/input/Touchscreen.h"

#include <algorithm>

namespace engine {

void Touchscreen::BeginUpdate() {
    std::erase_if(_touches, [](const Touch& touch) {
        return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
    });
    for (Touch& touch : _touches) {
        touch.Phase = TouchPhase::Stationary;
        touch.Delta = Vector2{0.0f};
    }
}

void Touchscreen::ApplyTouch(int touchId, TouchPhase phase, Vector2 position) {
    auto found = std::find_if(_touches.begin(), _touches.end(),
                              [touchId](const Touch& touch) { return touch.TouchId == touchId; });
    if (phase == TouchPhase::Began) {
        if (found == _touches.end()) {
            _touches.push_back(Touch{touchId, TouchPhase::Began, position, position, Vector2{0.0f}});
        }
        return;
    }
    if (found == _touches.end() || found->Phase == TouchPhase::Ended || found->Phase == TouchPhase::Canceled) {
        return;
    }
    found->Delta += position - found->Position;
    found->Position = position;
    // A touch that began in this update keeps reporting Began, so its start is never missed.
    if (phase != TouchPhase::Moved || found->Phase != TouchPhase::Began) {
        found->Phase = phase;
    }
}

} // namespace engine
