#include "InputTestFixture.h"

#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::ScriptedInput;
using engine::Vector2;

using RawDeviceTest = InputTest;

TEST_F(RawDeviceTest, StartsWithAKeyboardAndAMouseAndNoPad) {
    ASSERT_NE(engine::InputSystem::CurrentKeyboard(), nullptr);
    ASSERT_NE(engine::InputSystem::CurrentMouse(), nullptr);
    EXPECT_EQ(engine::InputSystem::CurrentGamepad(), nullptr);
    EXPECT_EQ(Keyboard().Kind(), engine::InputDeviceKind::Keyboard);
    EXPECT_EQ(Keyboard().Path(), "/Keyboard");
}

TEST_F(RawDeviceTest, AScriptedKeyPressIsPressedForExactlyOneFrameAndHeldAfter) {
    const engine::InputControl& w = Keyboard().Control("w");
    ScriptedInput::PressKey("w");
    EXPECT_FALSE(w.IsPressed()) << "scripted input waits for the next update";

    Frame();
    EXPECT_TRUE(w.WasPressedThisFrame());
    EXPECT_TRUE(w.IsPressed());

    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_FALSE(w.WasPressedThisFrame());
        EXPECT_TRUE(w.IsPressed());
    }

    ScriptedInput::ReleaseKey("w");
    Frame();
    EXPECT_TRUE(w.WasReleasedThisFrame());
    EXPECT_FALSE(w.IsPressed());
    Frame();
    EXPECT_FALSE(w.WasReleasedThisFrame());
}

TEST_F(RawDeviceTest, ShiftAndAnyKeyFollowTheKeysTheyStandFor) {
    const engine::InputControl& shift = Keyboard().Control("shift");
    const engine::InputControl& anyKey = Keyboard().Control("anyKey");
    ScriptedInput::PressKey("rightShift");
    Frame();
    EXPECT_TRUE(shift.IsPressed());
    EXPECT_TRUE(anyKey.IsPressed());

    ScriptedInput::PressKey("leftShift");
    ScriptedInput::ReleaseKey("rightShift");
    Frame();
    EXPECT_TRUE(shift.IsPressed()) << "the other shift key still holds it";

    ScriptedInput::ReleaseKey("leftShift");
    Frame();
    EXPECT_FALSE(shift.IsPressed());
    EXPECT_FALSE(anyKey.IsPressed());
}

TEST_F(RawDeviceTest, MouseMotionAndWheelSumOverOneFrameAndReturnToZero) {
    ScriptedInput::SetMousePosition(Vector2{100.0f, 50.0f});
    ScriptedInput::MoveMouse(Vector2{3.0f, -1.0f});
    ScriptedInput::MoveMouse(Vector2{2.0f, 4.0f});
    ScriptedInput::Scroll(Vector2{0.0f, 1.0f});
    Frame();
    EXPECT_EQ(Mouse().Control("delta").ReadVector2(), (Vector2{5.0f, 3.0f}));
    EXPECT_EQ(Mouse().Control("position").ReadVector2(), (Vector2{105.0f, 53.0f}));
    EXPECT_EQ(Mouse().Control("scroll").ReadVector2(), (Vector2{0.0f, 1.0f}));
    EXPECT_TRUE(Mouse().Control("scroll/up").IsPressed());

    Frame();
    EXPECT_EQ(Mouse().Control("delta").ReadVector2(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(Mouse().Control("scroll").ReadVector2(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(Mouse().Control("position").ReadVector2(), (Vector2{105.0f, 53.0f})) << "the position stays";
    EXPECT_TRUE(Mouse().Control("delta").IsDelta());
    EXPECT_TRUE(Mouse().Control("scroll").IsDelta());
    EXPECT_FALSE(Mouse().Control("position").IsDelta());
    EXPECT_FALSE(Mouse().Control("scroll/up").IsDelta());
}

TEST_F(RawDeviceTest, TheDpadVectorComesFromItsButtonsWithDiagonalsOfLengthOne) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::PressButton(pad, "dpad/up");
    Frame();
    EXPECT_EQ(pad.Control("dpad").ReadVector2(), (Vector2{0.0f, 1.0f}));

    ScriptedInput::PressButton(pad, "dpad/left");
    Frame();
    const Vector2 diagonal = pad.Control("dpad").ReadVector2();
    EXPECT_NEAR(diagonal.x, -0.70710678f, 1e-6f);
    EXPECT_NEAR(diagonal.y, 0.70710678f, 1e-6f);
}

TEST_F(RawDeviceTest, StickDirectionsAndAxesAreComputedFromTheStick) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::Set(pad.Control("leftStick"), Vector2{-0.25f, 0.75f});
    Frame();
    EXPECT_FLOAT_EQ(pad.Control("leftStick/x").ReadValue(), -0.25f);
    EXPECT_FLOAT_EQ(pad.Control("leftStick/up").ReadValue(), 0.75f);
    EXPECT_FLOAT_EQ(pad.Control("leftStick/left").ReadValue(), 0.25f);
    EXPECT_FLOAT_EQ(pad.Control("leftStick/down").ReadValue(), 0.0f);
    EXPECT_TRUE(pad.Control("leftStick/up").IsPressed());
    EXPECT_FALSE(pad.Control("leftStick/left").IsPressed());
}

TEST_F(RawDeviceTest, OneAxisOfAStickChangesAloneAndTriggersPressAtHalfTravel) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    engine::InputSystem::QueueAxis(pad.Control("rightStick"), 0, 0.5f);
    engine::InputSystem::QueueAxis(pad.Control("rightStick"), 1, -0.5f);
    ScriptedInput::Set(pad.Control("rightTrigger"), 0.49f);
    Frame();
    EXPECT_EQ(pad.Control("rightStick").ReadVector2(), (Vector2{0.5f, -0.5f}));
    EXPECT_FALSE(pad.Control("rightTrigger").IsPressed());

    ScriptedInput::Set(pad.Control("rightTrigger"), 0.5f);
    Frame();
    EXPECT_TRUE(pad.Control("rightTrigger").WasPressedThisFrame());
}

TEST_F(RawDeviceTest, ComputedControlsRefuseQueuedValues) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    EXPECT_THROW(ScriptedInput::Set(pad.Control("dpad"), Vector2{1.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(ScriptedInput::PressKey("anyKey"), std::invalid_argument);
    EXPECT_THROW(ScriptedInput::PressKey("noSuchKey"), std::invalid_argument);
    EXPECT_THROW(engine::InputSystem::QueueAxis(pad.Control("leftTrigger"), 0, 1.0f), std::invalid_argument);
}

TEST_F(RawDeviceTest, TypedTextArrivesInOrderDuringTheNextUpdate) {
    std::vector<std::string> typed;
    engine::Subscription listening =
        engine::InputSystem::TextInput().Subscribe([&typed](const std::string& text) { typed.push_back(text); });
    ScriptedInput::TypeText("g");
    ScriptedInput::TypeText("ö");
    EXPECT_TRUE(typed.empty());
    Frame();
    EXPECT_EQ(typed, (std::vector<std::string>{"g", "ö"}));
}

TEST_F(RawDeviceTest, AFrameRunsExactlyOneInputUpdateAndThenTheAfterUpdateNotification) {
    std::vector<engine::InputUpdateType> updates;
    engine::Subscription listening = engine::InputSystem::AfterUpdate().Subscribe(
        [&updates](engine::InputUpdateType type) { updates.push_back(type); });
    const int before = engine::InputSystem::UpdateCount();
    Frame();
    EXPECT_EQ(engine::InputSystem::UpdateCount(), before + 1);
    engine::InputSystem::Update();
    EXPECT_EQ(updates, (std::vector{engine::InputUpdateType::Dynamic, engine::InputUpdateType::Manual}));
}

} // namespace
} // namespace velmora::test
