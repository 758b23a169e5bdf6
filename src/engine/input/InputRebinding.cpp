#include "engine/input/InputRebinding.h"

#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <stdexcept>

namespace engine {

InputRebinding::InputRebinding(InputAction& action, int bindingIndex) : _action(action), _bindingIndex(bindingIndex) {
    if (bindingIndex < 0 || bindingIndex >= static_cast<int>(action.Bindings().size())) {
        throw std::out_of_range("The action has no binding at this index.");
    }
}

InputRebinding::~InputRebinding() {
    Abandon();
}

InputRebinding& InputRebinding::WithExpectedControlType(std::string layout) {
    _expectedControlType = std::move(layout);
    return *this;
}

InputRebinding& InputRebinding::WithControlsExcluding(std::string path) {
    _excluded.push_back(std::move(path));
    return *this;
}

InputRebinding& InputRebinding::WithControlsHavingToMatchPath(std::string path) {
    _included.push_back(std::move(path));
    return *this;
}

InputRebinding& InputRebinding::WithCancelingThrough(std::string path) {
    _cancelPath = std::move(path);
    return *this;
}

InputRebinding& InputRebinding::WithTimeout(float seconds) {
    _timeoutSeconds = seconds;
    return *this;
}

InputRebinding& InputRebinding::OnMatchWaitForAnother(float seconds) {
    _waitSeconds = seconds;
    return *this;
}

InputRebinding& InputRebinding::OnApplyBinding(ControlCallback apply) {
    _apply = std::move(apply);
    return *this;
}

InputRebinding& InputRebinding::OnComplete(Callback complete) {
    _complete = std::move(complete);
    return *this;
}

InputRebinding& InputRebinding::OnCancel(Callback cancel) {
    _cancel = std::move(cancel);
    return *this;
}

void InputRebinding::Start() {
    if (_running) {
        throw std::logic_error("The rebinding operation is already running.");
    }
    _running = true;
    _completed = false;
    _canceled = false;
    _selected = nullptr;
    _startTime = Time::realtimeSinceStartup();
    InputSystem::RegisterRebinding(*this);
}

void InputRebinding::Cancel() {
    if (!_running) {
        return;
    }
    Stop();
    _canceled = true;
    if (_cancel) {
        _cancel(*this);
    }
}

void InputRebinding::Abandon() {
    if (_running) {
        Stop();
    }
}

void InputRebinding::Stop() {
    _running = false;
    InputSystem::UnregisterRebinding(*this);
}

bool InputRebinding::CancelsThrough(const InputControl& control) const {
    return !_cancelPath.empty() && control.IsPressed() && InputControlPath::Matches(_cancelPath, control);
}

bool InputRebinding::Counts(const InputControl& control) const {
    if (control.IsSynthetic() || !control.IsPressed()) {
        return false;
    }
    if (!_expectedControlType.empty() && !InputControlLayouts::IsBasedOn(control.Layout(), _expectedControlType)) {
        return false;
    }
    for (const std::string& path : _excluded) {
        if (InputControlPath::MatchesPrefix(path, control)) {
            return false;
        }
    }
    if (_included.empty()) {
        return true;
    }
    for (const std::string& path : _included) {
        if (InputControlPath::MatchesPrefix(path, control)) {
            return true;
        }
    }
    return false;
}

void InputRebinding::OnStateChange(const InputStateChange& change) {
    for (InputControl* control : change.Controls) {
        if (!_running) {
            return;
        }
        if (CancelsThrough(*control)) {
            Cancel();
            return;
        }
        if (!Counts(*control)) {
            continue;
        }
        if (_selected == nullptr) {
            _selected = control;
            _selectedTime = Time::realtimeSinceStartup();
            if (_waitSeconds <= 0.0f) {
                Complete();
                return;
            }
        } else if (control->Magnitude() > _selected->Magnitude()) {
            _selected = control;
        }
    }
}

void InputRebinding::Tick(double now) {
    if (!_running) {
        return;
    }
    if (_selected != nullptr) {
        if (now - _selectedTime >= _waitSeconds) {
            Complete();
        }
    } else if (_timeoutSeconds > 0.0f && now - _startTime >= _timeoutSeconds) {
        Cancel();
    }
}

void InputRebinding::Complete() {
    Stop();
    _completed = true;
    InputControl& chosen = *_selected;
    const std::weak_ptr<int> alive = _life;
    if (_apply) {
        _apply(*this, chosen);
    } else {
        _action.ApplyBindingOverride(_bindingIndex, "<" + chosen.Device().Layout() + ">/" + chosen.ControlPath());
    }
    if (!alive.expired() && _complete) {
        _complete(*this);
    }
}

} // namespace engine
