#pragma once

#include "engine/input/InputDevice.h"
#include "engine/input/Touch.h"

#include <vector>

namespace engine {

/// A touchscreen: the raw multi-touch list.
class Touchscreen : public InputDevice {
public:
    using InputDevice::InputDevice;

    /// The touches of the current update in the order they began: every finger down, plus those that ended or were
    /// cancelled during this update (reported once in that phase, then gone).
    const std::vector<Touch>& Touches() const { return _touches; }

private:
    friend class InputSystem;

    /// Starts an update: drops finished touches, marks the others stationary with no movement.
    void BeginUpdate();
    void ApplyTouch(int touchId, TouchPhase phase, Vector2 position);

    std::vector<Touch> _touches;
};

} // namespace engine
