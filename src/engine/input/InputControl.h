#pragma once

#include "engine/input/InputControlTemplate.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {

class InputDevice;

/// One control of a device: a key, a button or trigger, a stick, the D-pad, the pointer's position, its motion or
/// its wheel. Values: buttons and triggers 0..1, axes -1..1, sticks and the D-pad -1..1 per axis with up as +y,
/// the pointer position in pixels from the bottom-left corner of the window, pointer motion in pixels and the wheel
/// in notches, both summed over the current input update and zero again at the next one.
/// Controls belong to their device and stay valid (also after the device is removed) until InputSystem::Reset.
class InputControl {
public:
    /// How far a control must be actuated (0..1) to count as pressed.
    static constexpr float PressPoint = 0.5f;

    InputControl(InputDevice& device, const InputControlTemplate& layout, InputControl* parent);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    /// Last component of the path ("up" for "dpad/up").
    const std::string& Name() const { return _name; }
    /// Path within the device ("dpad/up").
    const std::string& ControlPath() const { return _template.Path; }
    /// Full path: the device's path, "/", the control path ("/Gamepad1/dpad/up").
    std::string Path() const;
    /// Control layout ("Key", "Button", "Stick", ...).
    const std::string& Layout() const { return _template.Layout; }
    const std::string& DisplayName() const { return _template.DisplayName; }
    /// Computed from other controls rather than reported by the device; never picked by interactive rebinding.
    bool IsSynthetic() const { return _template.Synthetic; }
    InputDevice& Device() const { return _device; }
    InputControl* Parent() const { return _parent; }
    const std::vector<InputControl*>& Children() const { return _children; }

    /// Reported by the device itself; false for controls computed from others (stick directions, the D-pad's
    /// vector, "shift", "anyKey"). Only reported controls take queued values.
    bool IsReported() const { return _derivation == Derivation::Reported; }
    /// True for two-dimensional controls (layouts based on "Vector2").
    bool IsVector() const { return _vector; }
    /// True for controls whose layout derives from "Button".
    bool IsButton() const { return _button; }
    /// True for pointer motion and the wheel (layouts based on "Delta"), which sum over one input update.
    bool IsDelta() const { return _delta; }

    /// The value as one float: the value of a scalar control, the length of a vector.
    float ReadValue() const { return _vector ? glm::length(_value) : _value.x; }
    /// The value as a vector: a scalar control reads (value, 0).
    Vector2 ReadVector2() const { return _value; }
    /// How far the control is actuated: |value| for scalars, length for vectors.
    float Magnitude() const;
    /// Actuated at least to the press point now.
    bool IsPressed() const { return Magnitude() >= PressPoint; }
    /// Reached the press point during the current input update.
    bool WasPressedThisFrame() const;
    /// Fell below the press point during the current input update.
    bool WasReleasedThisFrame() const;

private:
    friend class InputDevice;

    enum class Derivation { Reported, ComponentOfParent, DpadOfChildren, AnyOfMembers };

    /// Stores a new value and stamps presses and releases; true when the value changed.
    bool Store(Vector2 value);
    /// Recomputes a derived control from its sources; true when the value changed.
    bool Recompute();

    InputDevice& _device;
    const InputControlTemplate& _template;
    InputControl* _parent;
    std::string _name;
    std::size_t _index = 0; // position in the device's control list
    std::vector<InputControl*> _children;
    std::vector<InputControl*> _members;
    Derivation _derivation = Derivation::Reported;
    int _component = 0; // for ComponentOfParent: 0 x, 1 y, 2 up, 3 down, 4 left, 5 right
    bool _vector = false;
    bool _button = false;
    bool _delta = false;
    Vector2 _value{0.0f};
    int _pressedUpdate = -1;
    int _releasedUpdate = -1;
};

} // namespace engine
