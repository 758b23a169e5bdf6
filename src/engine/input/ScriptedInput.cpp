#include "engine/input/ScriptedInput.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touchscreen.h"

#include <stdexcept>

namespace engine {
namespace {

InputDevice& Keyboard() {
    InputDevice* keyboard = InputSystem::CurrentKeyboard();
    if (keyboard == nullptr) {
        throw std::invalid_argument("No keyboard is connected.");
    }
    return *keyboard;
}

InputDevice& Mouse() {
    InputDevice* mouse = InputSystem::CurrentMouse();
    if (mouse == nullptr) {
        throw std::invalid_argument("No mouse is connected.");
    }
    return *mouse;
}

} // namespace

void ScriptedInput::PressKey(std::string_view key) {
    InputSystem::QueueValue(Keyboard().Control(key), 1.0f);
}

void ScriptedInput::ReleaseKey(std::string_view key) {
    InputSystem::QueueValue(Keyboard().Control(key), 0.0f);
}

void ScriptedInput::MoveMouse(Vector2 delta) {
    InputDevice& mouse = Mouse();
    InputSystem::QueueDelta(mouse.Control("delta"), delta);
    InputSystem::QueueDelta(mouse.Control("position"), delta);
}

void ScriptedInput::SetMousePosition(Vector2 position) {
    InputSystem::QueueValue(Mouse().Control("position"), position);
}

void ScriptedInput::PressMouseButton(std::string_view button) {
    InputSystem::QueueValue(Mouse().Control(button), 1.0f);
}

void ScriptedInput::ReleaseMouseButton(std::string_view button) {
    InputSystem::QueueValue(Mouse().Control(button), 0.0f);
}

void ScriptedInput::Scroll(Vector2 notches) {
    InputSystem::QueueDelta(Mouse().Control("scroll"), notches);
}

void ScriptedInput::TypeText(std::string text) {
    InputSystem::QueueText(std::move(text));
}

InputDevice& ScriptedInput::ConnectGamepad(std::string_view layout, std::string product) {
    if (!InputControlLayouts::IsBasedOn(layout, "Gamepad")) {
        throw std::invalid_argument("Not a gamepad layout.");
    }
    InputDeviceDescription description;
    description.Product = std::move(product);
    return InputSystem::AddDevice(layout, std::move(description));
}

void ScriptedInput::Disconnect(InputDevice& device) {
    InputSystem::RemoveDevice(device);
}

void ScriptedInput::PressButton(InputDevice& device, std::string_view control) {
    InputSystem::QueueValue(device.Control(control), 1.0f);
}

void ScriptedInput::ReleaseButton(InputDevice& device, std::string_view control) {
    InputSystem::QueueValue(device.Control(control), 0.0f);
}

void ScriptedInput::Set(InputControl& control, float value) {
    InputSystem::QueueValue(control, value);
}

void ScriptedInput::Set(InputControl& control, Vector2 value) {
    InputSystem::QueueValue(control, value);
}

Touchscreen& ScriptedInput::ConnectTouchscreen() {
    if (Touchscreen* current = InputSystem::CurrentTouchscreen()) {
        return *current;
    }
    return static_cast<Touchscreen&>(InputSystem::AddDevice("Touchscreen"));
}

int ScriptedInput::BeginTouch(Vector2 position) {
    return InputSystem::QueueTouchBegan(ConnectTouchscreen(), position);
}

void ScriptedInput::MoveTouch(int touchId, Vector2 position) {
    InputSystem::QueueTouch(ConnectTouchscreen(), touchId, TouchPhase::Moved, position);
}

void ScriptedInput::EndTouch(int touchId, Vector2 position) {
    InputSystem::QueueTouch(ConnectTouchscreen(), touchId, TouchPhase::Ended, position);
}

void ScriptedInput::CancelTouch(int touchId, Vector2 position) {
    InputSystem::QueueTouch(ConnectTouchscreen(), touchId, TouchPhase::Canceled, position);
}

} // namespace engine
