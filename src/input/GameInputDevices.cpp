// Device tracking: which kind of device the player is using, switched by performed actions past their filters
// (stick dead zone, mouse jitter) and by the loss of the pad in use.
#include "input/GameInputState.h"

#include "engine/core/Cursor.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionContext.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputDevice.h"

namespace velmora::gameinput {
namespace {

/// The mouse must travel this far (pixels, squared) within the window below to take the device over.
constexpr float MouseTakeoverSquared = 4.0f;
constexpr double MouseWindowSeconds = 0.25;
constexpr float StickDeadZoneSquared = 0.04f;
constexpr float ValueNoiseSquared = 0.01f;

float SquaredLength(engine::Vector2 v) {
    return v.x * v.x + v.y * v.y;
}

/// False when mouse motion in this notification is too small to count as the player reaching for the mouse.
bool MouseMotionCounts(engine::Vector2 delta) {
    State& state = Current();
    if (SquaredLength(delta) < 1e-10f) {
        state.previousMouseDelta = engine::Vector2{0.0f};
        return false;
    }
    const double now = engine::Time::unscaledTime();
    if (now - state.mouseMotionStarted > MouseWindowSeconds) {
        state.mouseMotion = engine::Vector2{0.0f};
        state.mouseMotionStarted = now;
    }
    // The delta grows within a frame as motion arrives, so only the difference is new movement.
    state.mouseMotion += delta - state.previousMouseDelta;
    state.previousMouseDelta = delta;
    if (SquaredLength(state.mouseMotion) < MouseTakeoverSquared) {
        return false;
    }
    state.mouseMotion = engine::Vector2{0.0f};
    state.mouseMotionStarted = now;
    return true;
}

bool PassesFilters(ActionId id, const engine::InputActionContext& context) {
    const engine::InputAction& action = context.Action;
    switch (id) {
    case ActionId::MouseLook:
        return MouseMotionCounts(action.ReadValueVector2());
    case ActionId::Move:
    case ActionId::StickLook:
    case ActionId::Navigate:
    case ActionId::DetailScroll:
        if (engine::InputControlLayouts::IsBasedOn(context.Control.Layout(), "Stick")) {
            return SquaredLength(context.Control.ReadVector2()) > StickDeadZoneSquared;
        }
        return SquaredLength(action.ReadValueVector2()) >= ValueNoiseSquared;
    case ActionId::ToolScroll:
        return SquaredLength(action.ReadValueVector2()) >= ValueNoiseSquared;
    default:
        return true;
    }
}

} // namespace

void TrackDevice(const engine::InputActionContext& context) {
    State& state = Current();
    if (AltEnterHeld()) {
        state.displayModeShortcutPerformed = true;
    }
    const std::optional<ActionId> id = Find(context.Action.Name());
    if (!id) {
        return;
    }
    engine::InputDevice& device = context.Device();
    state.actionDevices[static_cast<std::size_t>(*id)] = &device;
    if (!PassesFilters(*id, context)) {
        return;
    }
    switch (device.Kind()) {
    case engine::InputDeviceKind::Gamepad:
        SetDevice(&device, false);
        break;
    case engine::InputDeviceKind::Keyboard:
        SetDevice(nullptr, false);
        break;
    case engine::InputDeviceKind::Mouse:
        SetDevice(nullptr, true);
        break;
    case engine::InputDeviceKind::Touchscreen:
        break;
    }
}

void SetDevice(engine::InputDevice* pad, bool mouse) {
    State& state = Current();
    if (state.controller == (pad != nullptr) && state.mouseInput == mouse &&
        (pad == nullptr || pad == state.activePad)) {
        return;
    }
    state.activePad = pad;
    state.controller = pad != nullptr;
    state.mouseInput = mouse;
    if (pad != nullptr) {
        state.mouseMotion = engine::Vector2{0.0f};
        state.mouseMotionStarted = engine::Time::unscaledTime();
    }
    ++state.deviceRevision;
    if (engine::Cursor::LockState() != engine::CursorLockMode::Locked) {
        engine::Cursor::SetVisible(!state.controller);
    }
}

void DeviceChanged(engine::InputDevice& device, engine::InputDeviceChange change) {
    if (change != engine::InputDeviceChange::Removed) {
        return;
    }
    State& state = Current();
    if (state.rebinding != nullptr && device.Kind() == engine::InputDeviceKind::Gamepad) {
        const engine::InputControl* selected = state.rebinding->SelectedControl();
        if (&device == state.activePad || (selected != nullptr && &selected->Device() == &device)) {
            GameInput::CancelRebind();
        }
    }
    if (&device == state.activePad) {
        SetDevice(nullptr, false);
    }
}

} // namespace velmora::gameinput
