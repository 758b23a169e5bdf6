/*
 * Holds a control's current value and ties the crossing of the press point to the input update in
 * which it happened. Recompute builds a derived value from the parent, the children or the member
 * controls and hands it to Store, which writes it and stamps a press or release with the update
 * count. The two frame queries compare those stamps with the current count, so a stamp expires by
 * itself when the count moves on.
 */
#include "engine/input/InputControl.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// For "dpad/up" the last slash is at 4, so the name starts at 5 and is "up". Without a slash, npos
// + 1 wraps to 0 and the whole path becomes the name.
InputControl::InputControl(InputDevice& device, const InputControlTemplate& layout, InputControl* parent)
    : _device(device), _template(layout), _parent(parent), _name(layout.Path.substr(layout.Path.find_last_of('/') + 1)),
      _vector(InputControlLayouts::IsBasedOn(layout.Layout, "Vector2")),
      _button(InputControlLayouts::IsBasedOn(layout.Layout, "Button")),
      _delta(InputControlLayouts::IsBasedOn(layout.Layout, "Delta")) {}

std::string InputControl::Path() const {
    return _device.Path() + "/" + _template.Path;
}

float InputControl::Magnitude() const {
    // The absolute value lets an axis at -0.7 count as pressed, just like one at 0.7.
    return _vector ? glm::length(_value) : std::fabs(_value.x);
}

bool InputControl::WasPressedThisFrame() const {
    return _pressedUpdate == InputSystem::UpdateCount();
}

bool InputControl::WasReleasedThisFrame() const {
    return _releasedUpdate == InputSystem::UpdateCount();
}

bool InputControl::Store(Vector2 value) {
    if (value == _value) {
        return false;
    }
    // The old state has to be read before the value is overwritten. Going from 0.4 to 0.6 stamps a
    // press; going on to 0.9 changes the value but stamps nothing.
    const bool wasPressed = IsPressed();
    _value = value;
    const bool pressed = IsPressed();
    if (pressed && !wasPressed) {
        _pressedUpdate = InputSystem::UpdateCount();
    } else if (wasPressed && !pressed) {
        _releasedUpdate = InputSystem::UpdateCount();
    }
    return true;
}

// Reads the sources as they are now, so they must be up to date before this runs.
bool InputControl::Recompute() {
    Vector2 value{0.0f};
    switch (_derivation) {
    case Derivation::Reported:
        return false;
    case Derivation::ComponentOfParent: {
        const Vector2 whole = _parent->_value;
        // The order must match the numbering of _component. A parent at (-0.6, 0.3) gives x -0.6,
        // y 0.3, up 0.3, down 0, left 0.6 and right 0.
        const float components[] = {whole.x,
                                    whole.y,
                                    std::max(whole.y, 0.0f),
                                    std::max(-whole.y, 0.0f),
                                    std::max(-whole.x, 0.0f),
                                    std::max(whole.x, 0.0f)};
        value.x = components[_component];
        break;
    }
    case Derivation::DpadOfChildren: {
        // Buttons add up, so opposite directions held together cancel to 0 on that axis.
        for (const InputControl* child : _children) {
            const float pressed = child->IsPressed() ? 1.0f : 0.0f;
            if (child->_name == "up") {
                value.y += pressed;
            } else if (child->_name == "down") {
                value.y -= pressed;
            } else if (child->_name == "left") {
                value.x -= pressed;
            } else if (child->_name == "right") {
                value.x += pressed;
            }
        }
        // Diagonals have length 1, like a stick pushed the same way.
        if (value.x != 0.0f && value.y != 0.0f) {
            value = glm::normalize(value);
        }
        break;
    }
    case Derivation::AnyOfMembers:
        // The most strongly actuated member decides the value; with no members it stays 0.
        for (const InputControl* member : _members) {
            value.x = std::max(value.x, member->Magnitude());
        }
        break;
    }
    return Store(value);
}

} // namespace engine
