#pragma once

#include "InputTestFixture.h"

#include "engine/core/SdlEvents.h"
#include "support/SdlInputStart.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::test {

/// The SDL back end on SDL's dummy video driver: events are pushed into SDL's queue (a virtual joystick stands in for
/// a pad) and polled as the window would, so what reaches the input layer is what a player's devices send.
class SdlInputTest : public InputTest {
protected:
    static constexpr int WindowWidth = 640;
    static constexpr int WindowHeight = 480;

    void SetUp() override {
        CoreTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The hidden window never has keyboard focus, and SDL drops pad presses while no window has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        _window = SDL_CreateWindow("input", 0, 0, WindowWidth, WindowHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(_window, nullptr) << SDL_GetError();
        StartSdlInput();
    }
    void TearDown() override {
        engine::InputSystem::Reset();
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        SDL_Quit();
        CoreTest::TearDown();
    }

    /// Delivers SDL's pending events as the window does, then runs a frame.
    static void PollAndFrame() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            engine::SdlEvents().Raise(event);
        }
        Frame();
    }

    Uint32 WindowId() const { return SDL_GetWindowID(_window); }

    static void PushKey(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        SDL_PushEvent(&event);
    }
    void PushMouseButton(Uint8 button, bool down, int x = 100, int y = 80) const {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    /// Left-button motion to (x, y), with the button mask SDL reports while it is held.
    void PushMouseMotion(int x, int y, bool leftHeld) const {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&event);
    }
    static void PushPadButton(SDL_JoystickID pad, Uint8 button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = button;
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    /// Attaches a virtual game controller with every axis and button; its device index, or −1 when SDL refuses.
    static int AttachVirtualPad(Uint16 vendor, Uint16 product, const char* name) {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.vendor_id = vendor;
        description.product_id = product;
        description.name = name;
        return SDL_JoystickAttachVirtualEx(&description);
    }

    /// Attaches a virtual Xbox pad, lets the back end open it and returns its instance id (−1 when SDL refuses).
    SDL_JoystickID AttachPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            return -1;
        }
        _padIndex = AttachVirtualPad(0x045e, 0x02ea, "Virtual pad"); // Microsoft, Xbox One
        if (_padIndex < 0) {
            return -1;
        }
        PollAndFrame();
        return SDL_JoystickGetDeviceInstanceID(_padIndex);
    }
    void DetachPad() {
        if (_padIndex >= 0) {
            SDL_JoystickDetachVirtual(_padIndex);
            PollAndFrame();
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            _padIndex = -1;
        }
    }

private:
    SDL_Window* _window = nullptr;
    int _padIndex = -1;
};

} // namespace velmora::test
