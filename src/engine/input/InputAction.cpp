#include "engine/input/InputAction.h"

#include "engine/input/InputControl.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputSystem.h"

#include <stdexcept>

namespace engine {
namespace {

bool IsPartOf(InputCompositeKind kind, std::string_view part) {
    if (kind == InputCompositeKind::TwoDimensional) {
        return InputNames::Equal(part, "Up") || InputNames::Equal(part, "Down") || InputNames::Equal(part, "Left") ||
               InputNames::Equal(part, "Right");
    }
    return InputNames::Equal(part, "Modifier") || InputNames::Equal(part, "Button");
}

} // namespace

InputDevice& InputActionContext::Device() const {
    return Control.Device();
}

InputAction::CompositeBuilder& InputAction::CompositeBuilder::With(std::string partName, std::string path,
                                                                   std::string groups) {
    std::vector<InputBinding>& bindings = _action._bindings;
    for (std::size_t i = static_cast<std::size_t>(_index) + 1; i < bindings.size(); ++i) {
        if (!bindings[i].IsPartOfComposite) {
            throw std::logic_error("Composite parts must directly follow their composite.");
        }
    }
    const InputCompositeKind kind = bindings[static_cast<std::size_t>(_index)].Composite;
    if (!IsPartOf(kind, partName)) {
        throw std::invalid_argument("This composite has no part of that name.");
    }
    InputBinding part;
    part.Path = std::move(path);
    part.Name = std::move(partName);
    part.Groups = std::move(groups);
    part.IsPartOfComposite = true;
    bindings.push_back(std::move(part));
    _action.BindingsChanged();
    return *this;
}

InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType)
    : _name(std::move(name)), _type(type), _expectedControlType(std::move(expectedControlType)) {}

InputAction::~InputAction() {
    Disable();
}

int InputAction::AddBinding(std::string path, std::string groups) {
    InputBinding binding;
    binding.Path = std::move(path);
    binding.Groups = std::move(groups);
    _bindings.push_back(std::move(binding));
    BindingsChanged();
    return static_cast<int>(_bindings.size()) - 1;
}

InputAction::CompositeBuilder InputAction::AddCompositeBinding(InputCompositeKind kind) {
    InputBinding composite;
    composite.Path = kind == InputCompositeKind::TwoDimensional ? "2DVector" : "OneModifier";
    composite.IsComposite = true;
    composite.Composite = kind;
    _bindings.push_back(std::move(composite));
    BindingsChanged();
    return CompositeBuilder(*this, static_cast<int>(_bindings.size()) - 1);
}

void InputAction::CheckIndex(int bindingIndex) const {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(_bindings.size())) {
        throw std::out_of_range("The action has no binding at this index.");
    }
}

void InputAction::ApplyBindingOverride(int bindingIndex, std::string path) {
    CheckIndex(bindingIndex);
    InputBinding& binding = _bindings[static_cast<std::size_t>(bindingIndex)];
    if (binding.IsComposite) {
        throw std::invalid_argument("A composite takes overrides on its parts, not on itself.");
    }
    binding.OverridePath = std::move(path);
    BindingsChanged();
}

void InputAction::RemoveBindingOverride(int bindingIndex) {
    CheckIndex(bindingIndex);
    _bindings[static_cast<std::size_t>(bindingIndex)].OverridePath.reset();
    BindingsChanged();
}

void InputAction::RemoveAllBindingOverrides() {
    for (InputBinding& binding : _bindings) {
        binding.OverridePath.reset();
    }
    BindingsChanged();
}

void InputAction::Enable() {
    if (_enabled) {
        return;
    }
    _enabled = true;
    InputSystem::RegisterAction(*this);
    ResolveControls();
    Evaluate(false);
}

void InputAction::Disable() {
    if (!_enabled) {
        return;
    }
    _enabled = false;
    InputSystem::UnregisterAction(*this);
    Forget();
}

bool InputAction::WasPressedThisFrame() const {
    return _pressedUpdate == InputSystem::UpdateCount();
}

int InputAction::PressCountThisFrame() const {
    return WasPressedThisFrame() ? _pressCount : 0;
}

bool InputAction::WasReleasedThisFrame() const {
    return _releasedUpdate == InputSystem::UpdateCount();
}

void InputAction::BindingsChanged() {
    if (_enabled) {
        ResolveControls();
        Evaluate(false);
    }
}

void InputAction::Forget() {
    _resolved.clear();
    _sources.clear();
    _resolvedRevision = -1;
    _pressed = false;
    _actuated = false;
    _heldOver = false;
    _pressedUpdate = -1;
    _pressCount = 0;
    _releasedUpdate = -1;
    _value = Vector2{0.0f};
    _magnitude = 0.0f;
    _activeControl = nullptr;
}

} // namespace engine
