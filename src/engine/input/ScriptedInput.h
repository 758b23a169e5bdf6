#pragma once

#include "engine/math/Vector.h"

#include <string>
#include <string_view>

namespace engine {

class InputControl;
class InputDevice;
class Touchscreen;

/// Scripted devices for headless runs and tests: each call queues an input event exactly as the platform would,
/// and the event takes effect in the next input update (the next frame). Keys and buttons are named as in binding
/// paths ("w", "leftShift", "leftButton", "buttonSouth"); unknown names throw std::invalid_argument, and so do
/// keyboard and mouse calls while no keyboard or mouse is connected.
class ScriptedInput {
public:
    static void PressKey(std::string_view key);
    static void ReleaseKey(std::string_view key);
    /// Moves the mouse by `delta` pixels (its position follows).
    static void MoveMouse(Vector2 delta);
    static void SetMousePosition(Vector2 position);
    static void PressMouseButton(std::string_view button);
    static void ReleaseMouseButton(std::string_view button);
    /// Turns the wheel by `notches` (+y away from the player).
    static void Scroll(Vector2 notches);
    static void TypeText(std::string text);

    /// Connects a pad of a registered pad layout ("Gamepad", "XboxGamepad", "DualSenseGamepad", ...) at once.
    static InputDevice& ConnectGamepad(std::string_view layout = "Gamepad", std::string product = {});
    /// Removes a device at once (InputSystem::RemoveDevice).
    static void Disconnect(InputDevice& device);
    static void PressButton(InputDevice& device, std::string_view control);
    static void ReleaseButton(InputDevice& device, std::string_view control);
    /// Sets any reported control: a trigger's or axis's value, or a stick's vector.
    static void Set(InputControl& control, float value);
    static void Set(InputControl& control, Vector2 value);

    /// The current touchscreen, connected at once when there is none.
    static Touchscreen& ConnectTouchscreen();
    /// A finger down at `position` (pixels from the bottom left); returns its touch id.
    static int BeginTouch(Vector2 position);
    static void MoveTouch(int touchId, Vector2 position);
    /// The finger lifts at `position`.
    static void EndTouch(int touchId, Vector2 position);
    static void CancelTouch(int touchId, Vector2 position);
};

} // namespace engine
