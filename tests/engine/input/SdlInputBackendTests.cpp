// The SDL back end on SDL's dummy video driver: events are pushed into SDL's queue (a virtual joystick stands in for
// a pad) and polled as the window would, so the translation from SDL to input events is checked without hardware.
#include "SdlInputTestFixture.h"

#include "engine/core/Application.h"
#include "engine/input/Touchscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Vector2;

using SdlInputBackendTest = SdlInputTest;

TEST_F(SdlInputBackendTest, KeysReachTheKeyboardByPositionAndRepeatsAreIgnored) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&event);
    PollAndFrame();
    EXPECT_TRUE(Keyboard().Control("w").WasPressedThisFrame());

    event.key.repeat = 1;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.repeat = 0;
    event.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&event);
    PollAndFrame();
    EXPECT_TRUE(Keyboard().Control("w").WasReleasedThisFrame());
}

TEST_F(SdlInputBackendTest, TheMouseIsMeasuredFromTheBottomLeftWithUpAsPositive) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = 10;
    event.motion.y = 30;
    event.motion.xrel = 2;
    event.motion.yrel = 5;
    SDL_PushEvent(&event);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    PollAndFrame();
    EXPECT_EQ(Mouse().Control("position").ReadVector2(), (Vector2{10.0f, WindowHeight - 30.0f}));
    EXPECT_EQ(Mouse().Control("delta").ReadVector2(), (Vector2{2.0f, -5.0f}));
    EXPECT_EQ(Mouse().Control("scroll").ReadVector2(), (Vector2{0.0f, 1.0f}));
}

TEST_F(SdlInputBackendTest, MouseEventsMadeUpFromTouchesAreLeftToTheTouchscreen) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.which = SDL_TOUCH_MOUSEID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.windowID = WindowId();
    SDL_PushEvent(&finger);
    PollAndFrame();
    EXPECT_FALSE(Mouse().Control("leftButton").IsPressed());
    engine::Touchscreen* screen = engine::InputSystem::CurrentTouchscreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Touches().size(), 1u);
    EXPECT_EQ(screen->Touches()[0].Position, (Vector2{WindowWidth * 0.5f, WindowHeight * 0.75f}));

    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    PollAndFrame();
    EXPECT_EQ(screen->Touches()[0].Phase, engine::TouchPhase::Ended);
}

TEST_F(SdlInputBackendTest, InDeveloperPhoneModeTheLeftMouseButtonIsOneFingerAndNeverTheMouse) {
    engine::Application::SetCommandLineArgs({"velmora", "-editor", "-phone"});
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = 100;
    event.button.y = 80;
    SDL_PushEvent(&event);
    PollAndFrame();
    EXPECT_FALSE(Mouse().Control("leftButton").IsPressed());
    engine::Touchscreen* screen = engine::InputSystem::CurrentTouchscreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Touches().size(), 1u);
    EXPECT_EQ(screen->Touches()[0].Position, (Vector2{100.0f, WindowHeight - 80.0f}));

    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    PollAndFrame();
    EXPECT_EQ(screen->Touches()[0].Phase, engine::TouchPhase::Ended);
    engine::Application::SetCommandLineArgs({"velmora"});
}

TEST_F(SdlInputBackendTest, APadIsAddedWithItsFamilyReportsByPositionAndIsRemovedOnce) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    std::vector<engine::InputDeviceChange> changes;
    engine::Subscription listening = engine::InputSystem::DeviceChanged().Subscribe(
        [&changes](engine::InputDevice& device, engine::InputDeviceChange change) {
            if (device.Kind() == engine::InputDeviceKind::Gamepad) {
                changes.push_back(change);
            }
        });
    const int index = AttachVirtualPad(0x054c, 0x0ce6, "Virtual DualSense"); // Sony, DualSense
    ASSERT_GE(index, 0) << SDL_GetError();
    PollAndFrame();
    engine::InputDevice* pad = engine::InputSystem::CurrentGamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->Layout(), "DualSenseGamepad");
    EXPECT_EQ(pad->Description().Manufacturer, "Sony Interactive Entertainment");
    EXPECT_EQ(pad->Description().VendorId, 0x054c);

    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    PollAndFrame();
    EXPECT_TRUE(pad->Control("buttonSouth").IsPressed());
    EXPECT_FLOAT_EQ(pad->Control("leftStick").ReadVector2().y, 1.0f) << "pushed away is up";

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    PollAndFrame();
    PollAndFrame();
    EXPECT_FALSE(pad->IsConnected());
    EXPECT_EQ(changes, (std::vector{engine::InputDeviceChange::Added, engine::InputDeviceChange::Removed}));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
} // namespace velmora::test
