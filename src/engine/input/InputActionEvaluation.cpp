// How an enabled action follows its controls: resolving binding paths, reading plain bindings and composites, and
// turning the strongest reading into presses, values and performed notifications.
#include "engine/input/InputAction.h"

#include "engine/input/InputControl.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputSystem.h"

namespace engine {

void InputAction::ResolveControls() {
    _resolved.assign(_bindings.size(), {});
    _sources.clear();
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        const InputBinding& binding = _bindings[i];
        const int index = static_cast<int>(i);
        if (binding.IsComposite) {
            _sources.push_back(Source{index, nullptr});
            continue;
        }
        _resolved[i] = InputControlPath::Resolve(binding.EffectivePath());
        if (!binding.IsPartOfComposite) {
            for (InputControl* control : _resolved[i]) {
                _sources.push_back(Source{index, control});
            }
        }
    }
    _resolvedRevision = InputSystem::DeviceRevision();
}

bool InputAction::ReadsDevice(const InputDevice& device) const {
    for (const std::vector<InputControl*>& controls : _resolved) {
        for (const InputControl* control : controls) {
            if (&control->Device() == &device) {
                return true;
            }
        }
    }
    return false;
}

InputAction::Reading InputAction::Read(const Source& source) const {
    if (source.control == nullptr) {
        return ReadComposite(source.bindingIndex);
    }
    Reading reading;
    reading.value = source.control->ReadVector2();
    reading.magnitude = source.control->Magnitude();
    reading.driver = reading.magnitude > 0.0f ? source.control : nullptr;
    return reading;
}

InputAction::Reading InputAction::ReadComposite(int compositeIndex) const {
    const InputCompositeKind kind = _bindings[static_cast<std::size_t>(compositeIndex)].Composite;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool modifier = false;
    InputControl* driver = nullptr;
    float driverMagnitude = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(compositeIndex) + 1;
         i < _bindings.size() && _bindings[i].IsPartOfComposite; ++i) {
        const std::string& part = _bindings[i].Name;
        const bool isModifier = InputNames::Equal(part, "Modifier");
        bool held = false;
        for (InputControl* control : _resolved[i]) {
            if (!control->IsPressed()) {
                continue;
            }
            held = true;
            // The parts that carry the value drive the composite; a modifier only allows it.
            if (!isModifier && control->Magnitude() > driverMagnitude) {
                driver = control;
                driverMagnitude = control->Magnitude();
            }
        }
        modifier = modifier || (held && isModifier);
        up = up || (held && InputNames::Equal(part, "Up"));
        down = down || (held && InputNames::Equal(part, "Down"));
        left = left || (held && InputNames::Equal(part, "Left"));
        right = right || (held && InputNames::Equal(part, "Right"));
    }
    Reading reading;
    if (kind == InputCompositeKind::OneModifier) {
        if (modifier && driver != nullptr) {
            reading.value = Vector2{driverMagnitude, 0.0f};
            reading.magnitude = driverMagnitude;
            reading.driver = driver;
        }
        return reading;
    }
    // Opposite keys cancel; two perpendicular keys give a diagonal of length 1.
    Vector2 direction{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
    if (direction.x != 0.0f && direction.y != 0.0f) {
        direction = glm::normalize(direction);
    }
    reading.value = direction;
    reading.magnitude = glm::length(direction);
    reading.driver = reading.magnitude > 0.0f ? driver : nullptr;
    return reading;
}

void InputAction::OnStateChange(const InputStateChange& change) {
    if (_resolvedRevision != InputSystem::DeviceRevision() || ReadsDevice(change.Device)) {
        Evaluate(true);
    }
}

void InputAction::TakeReading(const Reading& strongest, bool press, std::vector<InputControl*>& performers) {
    _magnitude = strongest.magnitude;
    _pressed = _actuated;
    if (_type == InputActionType::Button) {
        _value = Vector2{_magnitude, 0.0f};
        _activeControl = strongest.driver;
        if (press && strongest.driver != nullptr) {
            performers.push_back(strongest.driver);
        }
    } else if (_type == InputActionType::Value) {
        if (strongest.value != _value && strongest.driver != nullptr) {
            performers.push_back(strongest.driver);
        }
        _value = strongest.value;
        _activeControl = strongest.driver;
    }
}

void InputAction::EndHeldOverPress() {
    if (!_heldOver) {
        return;
    }
    _heldOver = false;
    _releasedUpdate = InputSystem::UpdateCount();
    Evaluate(true);
}

void InputAction::Evaluate(bool report) {
    if (_resolvedRevision != InputSystem::DeviceRevision()) {
        ResolveControls();
    }
    std::vector<InputControl*> performers;
    Reading strongest;
    for (Source& source : _sources) {
        const Reading reading = Read(source);
        // A plain binding is reported by its control; a composite by its latest driving part.
        InputControl* driver = source.control != nullptr   ? source.control
                               : reading.driver != nullptr ? reading.driver
                                                           : source.lastDriver;
        if (_type == InputActionType::PassThrough && reading.value != source.lastValue && driver != nullptr) {
            _value = reading.value;
            _activeControl = driver;
            performers.push_back(driver);
        }
        source.lastValue = reading.value;
        source.lastDriver = driver;
        // Among equally strong controls the one already driving the action keeps it, so it does not flicker.
        const bool stronger = reading.magnitude > strongest.magnitude;
        const bool keepsLead =
            reading.magnitude > 0.0f && reading.magnitude == strongest.magnitude && reading.driver == _activeControl;
        if (stronger || keepsLead) {
            strongest = reading;
        }
    }

    const bool wasActuated = _actuated;
    _actuated = strongest.magnitude >= InputControl::PressPoint;
    const bool press = _actuated && !wasActuated;
    const bool release = wasActuated && !_actuated;
    const int update = InputSystem::UpdateCount();
    // A press let go within the update it began in keeps its reading until the next update begins, so a tap
    // shorter than a frame is held for one frame and its release is reported in the next. Only a letting go counts:
    // an opposite key cancelling a direction, or a device removed between updates, ends the press at once.
    const bool letGo = _activeControl == nullptr || !_activeControl->IsPressed();
    if (report && release && letGo && _pressedUpdate == update && InputSystem::IsUpdating() &&
        _type != InputActionType::PassThrough) {
        _heldOver = true;
    } else if (!report || !_heldOver || _actuated) {
        _heldOver = false;
        TakeReading(strongest, press, performers);
    }
    if (!report) {
        return;
    }
    if (press) {
        _pressCount = _pressedUpdate == update ? _pressCount + 1 : 1;
        _pressedUpdate = update;
    } else if (release && !_heldOver) {
        _releasedUpdate = update;
    }
    const std::weak_ptr<int> alive = _life;
    for (InputControl* performer : performers) {
        if (alive.expired() || !_enabled) {
            return;
        }
        _performed.Raise(InputActionContext{*this, *performer});
    }
}

} // namespace engine
