#pragma once

#include <span>

namespace engine {

class InputControl;
class InputDevice;

/// One applied input event: the device, and every control whose value the event changed (the reported control
/// first, then those computed from it). Touch events change no control and come with an empty list.
struct InputStateChange {
    InputDevice& Device;
    std::span<InputControl* const> Controls;
};

} // namespace engine
