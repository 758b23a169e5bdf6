#include "engine/input/InputDevice.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputNames.h"

#include <stdexcept>

namespace engine {
namespace {

InputDeviceKind KindOf(const std::string& layout) {
    if (InputControlLayouts::IsBasedOn(layout, "Keyboard")) {
        return InputDeviceKind::Keyboard;
    }
    if (InputControlLayouts::IsBasedOn(layout, "Mouse")) {
        return InputDeviceKind::Mouse;
    }
    if (InputControlLayouts::IsBasedOn(layout, "Touchscreen")) {
        return InputDeviceKind::Touchscreen;
    }
    return InputDeviceKind::Gamepad;
}

std::string CheckedLayout(std::string layout) {
    if (!InputControlLayouts::IsDeviceLayout(layout)) {
        throw std::invalid_argument("Unknown input device layout.");
    }
    return InputControlLayouts::CanonicalName(layout);
}

int ComponentIndex(const std::string& name) {
    static const char* const names[] = {"x", "y", "up", "down", "left", "right"};
    for (int i = 0; i < 6; ++i) {
        if (name == names[i]) {
            return i;
        }
    }
    return 0;
}

} // namespace

InputDevice::InputDevice(int deviceId, std::string name, std::string layout, InputDeviceDescription description)
    : _deviceId(deviceId), _name(std::move(name)), _layout(CheckedLayout(std::move(layout))), _kind(KindOf(_layout)),
      _description(std::move(description)) {
    const auto templates = InputControlLayouts::DeviceControls(_layout);
    _controls.reserve(templates.size());
    for (const InputControlTemplate& control : templates) {
        const std::size_t slash = control.Path.find_last_of('/');
        InputControl* parent = slash == std::string::npos ? nullptr : TryGetControl(control.Path.substr(0, slash));
        auto created = std::make_unique<InputControl>(*this, control, parent);
        created->_index = _controls.size();
        if (parent != nullptr) {
            parent->_children.push_back(created.get());
        }
        _controlList.push_back(created.get());
        _controls.push_back(std::move(created));
    }
    _dependents.resize(_controls.size());
    for (InputControl* control : _controlList) {
        InputControl* parent = control->_parent;
        if (parent != nullptr && parent->IsVector() && !InputControlLayouts::IsBasedOn(parent->Layout(), "Dpad")) {
            control->_derivation = InputControl::Derivation::ComponentOfParent;
            control->_component = ComponentIndex(control->_name);
            _dependents[parent->_index].push_back(control);
        }
        if (InputControlLayouts::IsBasedOn(control->Layout(), "Dpad")) {
            control->_derivation = InputControl::Derivation::DpadOfChildren;
            for (InputControl* child : control->_children) {
                _dependents[child->_index].push_back(control);
            }
        }
        for (const std::string& memberPath : control->_template.Members) {
            if (InputControl* member = TryGetControl(memberPath)) {
                control->_derivation = InputControl::Derivation::AnyOfMembers;
                control->_members.push_back(member);
                _dependents[member->_index].push_back(control);
            }
        }
    }
}

InputDevice::~InputDevice() = default;

InputControl* InputDevice::TryGetControl(std::string_view controlPath) const {
    for (InputControl* control : _controlList) {
        if (InputNames::Equal(control->ControlPath(), controlPath)) {
            return control;
        }
    }
    return nullptr;
}

InputControl& InputDevice::Control(std::string_view controlPath) const {
    InputControl* control = TryGetControl(controlPath);
    if (control == nullptr) {
        throw std::invalid_argument("The device has no such control.");
    }
    return *control;
}

void InputDevice::Apply(InputControl& control, Vector2 value, std::vector<InputControl*>& changed) {
    if (!control.Store(value)) {
        return;
    }
    changed.push_back(&control);
    // Derived controls never feed each other in a cycle (a direction of a stick, the D-pad of its buttons, a key
    // of "shift" and "anyKey"), so walking dependents of the changed controls in order terminates.
    for (std::size_t next = changed.size() - 1; next < changed.size(); ++next) {
        for (InputControl* dependent : _dependents[changed[next]->_index]) {
            if (dependent->Recompute()) {
                changed.push_back(dependent);
            }
        }
    }
}

void InputDevice::ResetState(std::vector<InputControl*>& changed) {
    for (InputControl* control : _controlList) {
        if (control->_derivation == InputControl::Derivation::Reported) {
            Apply(*control, Vector2{0.0f}, changed);
        }
    }
}

} // namespace engine
