#pragma once

namespace engine {

class InputAction;
class InputControl;
class InputDevice;

/// What a performed notification carries: the action and the control that performed it.
struct InputActionContext {
    InputAction& Action;
    InputControl& Control;

    InputDevice& Device() const;
};

} // namespace engine
