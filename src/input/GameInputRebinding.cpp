// Interactive rebinding: the capture of one control for a slot, its cancel inputs and the release gate after it,
// and the resolution of conflicts with other slots.
#include "input/GameInputState.h"

#include "engine/core/Time.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace gameinput {
namespace {

/// How long a pad's start button must be held to cancel a pad capture, in seconds of real time.
constexpr double StartHoldCancelSeconds = 0.6;
constexpr float CancelControlMagnitude = 0.5f;

bool IsBackAction(std::string_view action) {
    return action == "Cancel" || action == "Pause" || action == "Proficiencies";
}

bool EscapeHeld() {
    const engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    return keyboard != nullptr && keyboard->Control("escape").IsPressed();
}

/// The start button of the first connected pad that holds it, or null.
engine::InputControl* HeldStartButton() {
    for (engine::InputDevice* device : engine::InputSystem::Devices()) {
        if (device->Kind() == engine::InputDeviceKind::Gamepad) {
            engine::InputControl& start = device->Control("start");
            if (start.IsPressed()) {
                return &start;
            }
        }
    }
    return nullptr;
}

/// Watches raw events during a capture for the control that cancels it, so the release gate can hold it.
void WatchRawEvent(const engine::InputStateChange& change) {
    State& state = Current();
    const bool keyboard = change.Device.Kind() == engine::InputDeviceKind::Keyboard;
    for (engine::InputControl* control : change.Device.AllControls()) {
        if (!control->IsButton()) {
            continue;
        }
        const bool counts = engine::InputControlPath::Matches(state.captureCancelPath, *control) ||
                            (keyboard && control->Name() == "escape");
        if (counts && control->IsPressed()) {
            state.captureCancelControl = control;
            return;
        }
    }
}

engine::InputControl* CancellingControl() {
    State& state = Current();
    if (state.captureCancelControl != nullptr) {
        return state.captureCancelControl;
    }
    if (EscapeHeld()) {
        return &engine::InputSystem::CurrentKeyboard()->Control("escape");
    }
    if (state.capturing != nullptr && state.capturing->Controller) {
        if (engine::InputControl* start = HeldStartButton()) {
            return start;
        }
    }
    for (engine::InputControl* control : engine::InputControlPath::Resolve(state.captureCancelPath)) {
        if (control->Magnitude() > CancelControlMagnitude) {
            return control;
        }
    }
    return nullptr;
}

void FinishCapture() {
    State& state = Current();
    state.rawEvents.Reset();
    state.captureCancelControl = nullptr;
    state.finishedRebinding = std::move(state.rebinding);
    state.capturing = nullptr;
    state.captureCancelPath.clear();
    for (const std::unique_ptr<engine::InputAction>& action : state.actions) {
        action->Enable();
    }
    state.blockedThrough = state.frameStamp + 1;
    ClearInputValues();
}

void CaptureCompleted(engine::InputRebinding& rebinding) {
    Current().releaseGate = rebinding.SelectedControl();
    FinishCapture();
}

void CaptureCancelled(engine::InputRebinding& rebinding) {
    State& state = Current();
    engine::InputControl* cancelling = CancellingControl();
    state.releaseGate = cancelling != nullptr ? cancelling : rebinding.SelectedControl();
    state.bindingMessage = "Rebinding cancelled.";
    FinishCapture();
}

void ControlCaptured(const GameInput::BindingSlot& slot, engine::InputControl& control) {
    engine::InputDevice& device = control.Device();
    const engine::InputDeviceKind kind = device.Kind();
    SetDevice(kind == engine::InputDeviceKind::Gamepad ? &device : nullptr, kind == engine::InputDeviceKind::Mouse);
    // A control of any pad model becomes the generic pad's path, so one binding serves every pad.
    const char* layout = kind == engine::InputDeviceKind::Gamepad    ? "Gamepad"
                         : kind == engine::InputDeviceKind::Keyboard ? "Keyboard"
                                                                     : "Mouse";
    State& state = Current();
    state.pending = &slot;
    state.pendingPath = std::string("<") + layout + ">/" + control.ControlPath();
    state.conflicts = Conflicts(slot, state.pendingPath);
    if (state.conflicts.empty()) {
        GameInput::AcceptPendingBinding(false);
    }
}

bool ForbiddenConflict(const GameInput::BindingSlot& pending, const GameInput::BindingSlot& conflict) {
    if ((pending.Action == "Submit" && IsBackAction(conflict.Action)) ||
        (conflict.Action == "Submit" && IsBackAction(pending.Action))) {
        return true;
    }
    if (conflict.Action != pending.Action || conflict.PartName().empty()) {
        return false;
    }
    std::string a = pending.PartName();
    std::string b = conflict.PartName();
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto opposite = [&](std::string_view first, std::string_view second) {
        return (a == first && b == second) || (a == second && b == first);
    };
    return opposite("up", "down") || opposite("left", "right");
}

} // namespace

void CheckCaptureCancellation() {
    State& state = Current();
    if (state.rebinding == nullptr) {
        return;
    }
    if (EscapeHeld()) {
        GameInput::CancelRebind();
        return;
    }
    if (state.capturing == nullptr || !state.capturing->Controller) {
        return;
    }
    if (HeldStartButton() == nullptr) {
        state.cancelHeldAt = -1.0;
        return;
    }
    const double now = engine::Time::realtimeSinceStartup();
    if (state.cancelHeldAt < 0.0) {
        state.cancelHeldAt = now;
    } else if (now - state.cancelHeldAt >= StartHoldCancelSeconds) {
        GameInput::CancelRebind();
    }
}

void DisposeRebinding() {
    State& state = Current();
    state.rawEvents.Reset();
    state.captureCancelControl = nullptr;
    state.rebinding.reset();
    state.finishedRebinding.reset();
    state.capturing = nullptr;
    state.releaseGate = nullptr;
    state.captureCancelPath.clear();
    state.blockedThrough = -1;
    GameInput::CancelPendingBinding();
    state.bindingMessage.reset();
}

} // namespace gameinput

void GameInput::BeginRebind(const BindingSlot& slot) {
    Ensure();
    CancelRebind();
    CancelPendingBinding();
    gameinput::State& state = gameinput::Current();
    state.bindingMessage.reset();
    state.capturing = &slot;
    state.captureCancelPath = BindingPath("Cancel", slot.Controller).value_or("");
    state.captureCancelControl = nullptr;
    state.cancelHeldAt = -1.0;
    for (const std::unique_ptr<engine::InputAction>& action : state.actions) {
        action->Disable();
    }
    gameinput::ClearInputValues();

    auto rebinding = std::make_unique<engine::InputRebinding>(*slot._action, slot.Index);
    rebinding->WithExpectedControlType(slot.Vector ? "Vector2" : "Button")
        .WithControlsExcluding("<Keyboard>/anyKey")
        .WithControlsExcluding("<Mouse>/position")
        .WithControlsExcluding("<Mouse>/delta")
        .WithControlsExcluding("<Mouse>/scroll")
        .WithCancelingThrough(state.captureCancelPath)
        .WithTimeout(RebindTimeoutSeconds)
        .OnMatchWaitForAnother(slot.Controller ? 0.75f : 0.1f)
        .OnApplyBinding([&slot](engine::InputRebinding&, engine::InputControl& control) {
            gameinput::ControlCaptured(slot, control);
        })
        .OnComplete(gameinput::CaptureCompleted)
        .OnCancel(gameinput::CaptureCancelled);
    if (slot.Controller) {
        rebinding->WithControlsHavingToMatchPath("<Gamepad>");
    } else {
        rebinding->WithControlsHavingToMatchPath("<Keyboard>");
        if (slot.Action != "Submit") {
            rebinding->WithControlsHavingToMatchPath("<Mouse>");
        }
        if (gameinput::IsBackAction(slot.Action)) {
            rebinding->WithControlsExcluding("<Mouse>/leftButton");
        }
    }
    state.rebinding = std::move(rebinding);
    state.rawEvents = engine::InputSystem::StateChanged().Subscribe(gameinput::WatchRawEvent);
    state.rebinding->Start();
}

void GameInput::CancelRebind() {
    gameinput::State& state = gameinput::Current();
    if (state.rebinding != nullptr) {
        state.rebinding->Cancel();
    }
}

int GameInput::RebindSecondsRemaining() {
    const gameinput::State& state = gameinput::Current();
    if (state.rebinding == nullptr) {
        return 0;
    }
    const double elapsed = engine::Time::realtimeSinceStartup() - state.rebinding->StartTime();
    return static_cast<int>(std::ceil(std::max(0.0, RebindTimeoutSeconds - elapsed)));
}

bool GameInput::IsRebinding() {
    return gameinput::Current().rebinding != nullptr;
}

const GameInput::BindingSlot* GameInput::CapturingBinding() {
    return gameinput::Current().capturing;
}

const std::string& GameInput::CaptureCancelPath() {
    return gameinput::Current().captureCancelPath;
}

const GameInput::BindingSlot* GameInput::PendingBinding() {
    return gameinput::Current().pending;
}

const std::string& GameInput::PendingPath() {
    return gameinput::Current().pendingPath;
}

const std::vector<const GameInput::BindingSlot*>& GameInput::PendingConflicts() {
    return gameinput::Current().conflicts;
}

const std::optional<std::string>& GameInput::BindingMessage() {
    return gameinput::Current().bindingMessage;
}

int GameInput::BindingRevision() {
    return gameinput::Current().bindingRevision;
}

bool GameInput::CanSwapPending() {
    const gameinput::State& state = gameinput::Current();
    if (state.pending == nullptr || state.conflicts.size() != 1) {
        return false;
    }
    const BindingSlot& conflict = *state.conflicts.front();
    // The conflicting slot must be able to take the pending slot's path, or the swap would have to fail.
    return conflict.Vector == state.pending->Vector && !state.pending->Path().empty() &&
           ValidPath(conflict, state.pending->Path());
}

bool GameInput::CanUsePending() {
    const gameinput::State& state = gameinput::Current();
    if (state.pending == nullptr) {
        return false;
    }
    return std::none_of(state.conflicts.begin(), state.conflicts.end(), [&](const BindingSlot* conflict) {
        return gameinput::ForbiddenConflict(*state.pending, *conflict);
    });
}

void GameInput::AcceptPendingBinding(bool swap) {
    gameinput::State& state = gameinput::Current();
    if (state.pending == nullptr) {
        return;
    }
    const BindingSlot& pending = *state.pending;
    if (swap ? !CanSwapPending() : !CanUsePending()) {
        return;
    }
    // The conflict's new path was checked by CanSwapPending, so after the pending slot took its path nothing fails.
    const std::string previousPath = pending.Path();
    if (!SetBinding(&pending, state.pendingPath, false)) {
        return;
    }
    if (swap) {
        SetBinding(state.conflicts.front(), previousPath, false);
    }
    PersistBindings();
    state.bindingMessage = pending.Label + " updated.";
    CancelPendingBinding();
    state.blockedThrough = state.frameStamp + 1;
}

void GameInput::CancelPendingBinding() {
    gameinput::State& state = gameinput::Current();
    state.pending = nullptr;
    state.pendingPath.clear();
    state.conflicts.clear();
}

} // namespace velmora
