// The per-frame snapshot and the queries answered from it or from live state: presses and releases, holds,
// movement, look, tool cycling, detail scrolling, the menu step and the blocking rules.
#include "input/GameInputState.h"

#include "input/touch/MobileControls.h"
#include "presentation/PresentationSettings.h"

#include "engine/core/Time.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace gameinput {
namespace {

constexpr float StickDeadZone = 0.2f;
/// Stick travel from the dead zone to full deflection (full at length 0.95).
constexpr float StickLiveRange = 0.75f;
/// A release gate lets go once its control falls to this actuation.
constexpr float ReleaseGateMagnitude = 0.2f;
constexpr double FirstRepeatSeconds = 0.35;
constexpr double RepeatSeconds = 0.1;
/// Degrees per second of a fully deflected right stick at look multiplier 1.
constexpr float StickDegreesPerSecond = 180.0f;

engine::Vector2 RadialDeadZone(engine::Vector2 raw) {
    const float length = glm::length(raw);
    if (length <= StickDeadZone) {
        return engine::Vector2{0.0f};
    }
    const float t = std::clamp((length - StickDeadZone) / StickLiveRange, 0.0f, 1.0f);
    return raw / length * t;
}

bool PressedInSnapshot(ActionId id) {
    return Current().presses[static_cast<std::size_t>(id)] != 0;
}

bool DrivenByStick(const engine::InputAction& action) {
    const engine::InputControl* driver = action.ActiveControl();
    return driver != nullptr && engine::InputControlLayouts::IsBasedOn(driver->Layout(), "Stick");
}

} // namespace

engine::Vector2 ReadVector(const engine::InputAction& action) {
    if (DrivenByStick(action)) {
        return RadialDeadZone(action.ActiveControl()->ReadVector2());
    }
    return action.ReadValueVector2();
}

bool AltEnterHeld() {
    const engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    if (keyboard == nullptr) {
        return false;
    }
    const bool alt = keyboard->Control("leftAlt").IsPressed() || keyboard->Control("rightAlt").IsPressed();
    return alt && (keyboard->Control("enter").IsPressed() || keyboard->Control("numpadEnter").IsPressed());
}

void ClearInputValues() {
    State& state = Current();
    std::fill(state.presses.begin(), state.presses.end(), 0);
    std::fill(state.releases.begin(), state.releases.end(), 0);
    state.move = state.mouseLook = state.stickLook = state.toolScroll = state.navigate = engine::Vector2{0.0f};
    state.navigatePresses = 0;
    state.navigationFrame = -1;
    state.navigationPulse = state.navigationHeld = engine::Vector2{0.0f};
    state.navigationSteps = 0;
}

void TakeSnapshot(engine::InputUpdateType type) {
    if (type != engine::InputUpdateType::Dynamic) {
        return;
    }
    State& state = Current();
    state.finishedRebinding.reset();
    ++state.frameStamp;
    std::fill(state.presses.begin(), state.presses.end(), 0);
    std::fill(state.releases.begin(), state.releases.end(), 0);
    CheckCaptureCancellation();
    state.displayModeShortcut = state.displayModeShortcutPerformed || AltEnterHeld();
    state.displayModeShortcutPerformed = false;
    if (GameInput::InputBlocked() || GameInput::DisplayModeShortcutActive()) {
        ClearInputValues();
        return;
    }
    for (std::size_t i = 0; i < state.actions.size(); ++i) {
        state.presses[i] = state.actions[i]->WasPressedThisFrame() ? 1 : 0;
        state.releases[i] = state.actions[i]->WasReleasedThisFrame() ? 1 : 0;
    }
    state.move = ReadVector(Action(ActionId::Move));
    state.stickLook = ReadVector(Action(ActionId::StickLook));
    state.mouseLook = Action(ActionId::MouseLook).ReadValueVector2();
    state.toolScroll = Action(ActionId::ToolScroll).ReadValueVector2();
    const engine::InputAction& navigate = Action(ActionId::Navigate);
    state.navigate = navigate.ReadValueVector2();
    // A stick resting near the press point may cross it several times in one frame; only keys and the D-pad count.
    state.navigatePresses = DrivenByStick(navigate) ? 0 : navigate.PressCountThisFrame();
    state.previousMouseDelta = engine::Vector2{0.0f};
}

} // namespace gameinput

using gameinput::ActionId;
using gameinput::Current;

bool GameInput::Pressed(std::string_view action) {
    Ensure();
    const std::optional<ActionId> id = gameinput::Find(action);
    if (!id) {
        return false;
    }
    return gameinput::PressedInSnapshot(*id) || (!InputBlocked() && MobileControls::Pressed(action));
}

bool GameInput::Released(std::string_view action) {
    Ensure();
    const std::optional<ActionId> id = gameinput::Find(action);
    if (!id) {
        return false;
    }
    return Current().releases[static_cast<std::size_t>(*id)] != 0 || MobileControls::Released(action);
}

bool GameInput::Held(std::string_view action) {
    const std::optional<ActionId> id = gameinput::Find(action);
    if (!id || !Current().ready || InputBlocked() || DisplayModeShortcutActive()) {
        return false;
    }
    return gameinput::Action(*id).IsPressed() || MobileControls::Held(action);
}

bool GameInput::BackPressed() {
    return Pressed("Cancel") || Pressed("Pause");
}

engine::Vector2 GameInput::Move() {
    Ensure();
    const engine::Vector2 sum = Current().move + MobileControls::Move();
    const float length = glm::length(sum);
    return length > 1.0f ? sum / length : sum;
}

engine::Vector2 GameInput::LookDelta(float mouseSensitivity) {
    return LookDelta(mouseSensitivity, engine::Time::unscaledDeltaTime());
}

engine::Vector2 GameInput::LookDelta(float mouseSensitivity, float frameSeconds) {
    Ensure();
    const gameinput::State& state = Current();
    return state.mouseLook * (PresentationSettings::LookMultiplier() * mouseSensitivity) +
           state.stickLook *
               (PresentationSettings::ControllerLookMultiplier() * gameinput::StickDegreesPerSecond * frameSeconds) +
           MobileControls::Look();
}

int GameInput::ToolCycle() {
    if (Pressed("NextTool")) {
        return 1;
    }
    if (Pressed("PreviousTool")) {
        return -1;
    }
    const float y = Current().toolScroll.y;
    if (std::abs(y) < 0.01f) {
        return 0;
    }
    return y > 0.0f ? 1 : -1;
}

engine::Vector2 GameInput::DetailScroll() {
    if (!Current().ready || InputBlocked()) {
        return engine::Vector2{0.0f};
    }
    return gameinput::ReadVector(gameinput::Action(ActionId::DetailScroll));
}

engine::Vector2 GameInput::NavigationPulse() {
    Ensure();
    gameinput::State& state = Current();
    if (state.navigationFrame == state.frameStamp) {
        return state.navigationPulse;
    }
    state.navigationFrame = state.frameStamp;
    state.navigationPulse = engine::Vector2{0.0f};
    state.navigationSteps = 0;
    const engine::Vector2 value = state.navigate;
    engine::Vector2 direction{0.0f};
    if (value.x * value.x + value.y * value.y >= 0.25f) {
        // Screen directions: up on the stick, the D-pad or the arrows is −1, the screen's upward direction.
        if (std::abs(value.x) > std::abs(value.y)) {
            direction = engine::Vector2{value.x < 0.0f ? -1.0f : 1.0f, 0.0f};
        } else {
            direction = engine::Vector2{0.0f, value.y >= 0.0f ? -1.0f : 1.0f};
        }
    }
    const double now = engine::Time::unscaledTime();
    // A key or D-pad press steps at once even in the direction still held from the last frame (tapped again
    // within one frame), and once for each press in this frame.
    if (direction == engine::Vector2{0.0f}) {
        state.navigationHeld = direction;
    } else if (direction != state.navigationHeld || state.navigatePresses > 0) {
        state.navigationPulse = direction;
        state.navigationHeld = direction;
        state.navigationSteps = std::max(state.navigatePresses, 1);
        state.repeatAt = now + gameinput::FirstRepeatSeconds;
    } else if (now >= state.repeatAt) {
        state.navigationPulse = direction;
        state.navigationSteps = 1;
        state.repeatAt = now + gameinput::RepeatSeconds;
    }
    return state.navigationPulse;
}

int GameInput::NavigationSteps() {
    NavigationPulse();
    return Current().navigationSteps;
}

bool GameInput::UsesController() {
    Ensure();
    return Current().controller;
}

engine::InputDevice* GameInput::ActiveGamepad() {
    Ensure();
    return Current().activePad;
}

bool GameInput::MouseWasLastInput() {
    Ensure();
    return Current().mouseInput && !MobileControls::Active();
}

bool GameInput::PerformedWithMouse(std::string_view action) {
    const std::optional<ActionId> id = gameinput::Find(action);
    if (!id) {
        return false;
    }
    const engine::InputDevice* device = Current().actionDevices[static_cast<std::size_t>(*id)];
    return device != nullptr && device->Kind() == engine::InputDeviceKind::Mouse;
}

bool GameInput::InputBlocked() {
    gameinput::State& state = Current();
    if (!PresentationSettings::WindowHasFocus() || IsRebinding() || state.frameStamp <= state.blockedThrough) {
        return true;
    }
    if (state.releaseGate != nullptr) {
        if (state.releaseGate->Device().IsConnected() &&
            state.releaseGate->Magnitude() > gameinput::ReleaseGateMagnitude) {
            return true;
        }
        state.releaseGate = nullptr;
    }
    return false;
}

bool GameInput::DisplayModeShortcutActive() {
    return Current().displayModeShortcut || gameinput::AltEnterHeld();
}

bool GameInput::QuickBuyConsumesOverdrive() {
    if (MobileControls::Held("QuickBuy") || MobileControls::Pressed("QuickBuy")) {
        return true;
    }
    if (!Held("QuickBuy")) {
        return false;
    }
    const engine::InputControl* quickBuy = gameinput::Action(ActionId::QuickBuy).ActiveControl();
    return quickBuy != nullptr && quickBuy == gameinput::Action(ActionId::Overdrive).ActiveControl();
}

int GameInput::FrameStamp() {
    return Current().frameStamp;
}

int GameInput::DeviceRevision() {
    return Current().deviceRevision;
}

} // namespace velmora
