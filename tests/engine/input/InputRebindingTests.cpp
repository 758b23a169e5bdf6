#include "InputTestFixture.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputRebinding.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::test {
namespace {

using engine::InputAction;
using engine::InputActionType;
using engine::InputRebinding;
using engine::ScriptedInput;
using engine::Vector2;

class InputRebindingTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        jump.AddBinding("<Keyboard>/space");
        jump.AddBinding("<Gamepad>/buttonSouth");
    }

    /// The keyboard-and-mouse capture the controls screen runs.
    void ConfigureKeyboardCapture(InputRebinding& rebinding) {
        rebinding.WithExpectedControlType("Button")
            .WithControlsExcluding("<Keyboard>/anyKey")
            .WithControlsExcluding("<Mouse>/position")
            .WithControlsExcluding("<Mouse>/delta")
            .WithControlsExcluding("<Mouse>/scroll")
            .WithControlsHavingToMatchPath("<Keyboard>")
            .WithControlsHavingToMatchPath("<Mouse>")
            .WithCancelingThrough("<Keyboard>/escape")
            .WithTimeout(10.0f)
            .OnComplete([this](InputRebinding&) { ++completions; })
            .OnCancel([this](InputRebinding&) { ++cancellations; });
    }

    InputAction jump{"Jump", InputActionType::Button, "Button"};
    int completions = 0;
    int cancellations = 0;
};

TEST_F(InputRebindingTest, PicksTheFirstMatchingControlAndAppliesIt) {
    InputRebinding rebinding(jump, 0);
    ConfigureKeyboardCapture(rebinding);
    rebinding.Start();
    ScriptedInput::PressKey("f");
    ScriptedInput::PressKey("g");
    Frame();
    EXPECT_TRUE(rebinding.IsCompleted());
    EXPECT_FALSE(rebinding.IsStarted());
    EXPECT_EQ(rebinding.SelectedControl(), &Keyboard().Control("f"));
    EXPECT_EQ(jump.Bindings()[0].EffectivePath(), "<Keyboard>/f");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cancellations, 0);
}

TEST_F(InputRebindingTest, IgnoresExcludedControlsAndThoseOfOtherDevices) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    InputRebinding rebinding(jump, 0);
    ConfigureKeyboardCapture(rebinding);
    rebinding.Start();
    ScriptedInput::MoveMouse(Vector2{40.0f, 0.0f});
    ScriptedInput::Scroll(Vector2{0.0f, 1.0f});
    ScriptedInput::PressButton(pad, "buttonSouth");
    Frame();
    EXPECT_TRUE(rebinding.IsStarted()) << "motion, the wheel and the pad do not count";

    ScriptedInput::PressMouseButton("rightButton");
    Frame();
    EXPECT_EQ(jump.Bindings()[0].EffectivePath(), "<Mouse>/rightButton");
}

TEST_F(InputRebindingTest, AControlAlreadyHeldAtTheStartDoesNotCount) {
    ScriptedInput::PressKey("enter");
    Frame();
    InputRebinding rebinding(jump, 0);
    ConfigureKeyboardCapture(rebinding);
    rebinding.Start();
    Frame();
    ScriptedInput::ReleaseKey("enter");
    Frame();
    EXPECT_TRUE(rebinding.IsStarted());
}

TEST_F(InputRebindingTest, TimesOutAfterItsTimeWithoutAControl) {
    InputRebinding rebinding(jump, 0);
    ConfigureKeyboardCapture(rebinding);
    rebinding.Start();
    Frames(19, 0.5);
    EXPECT_TRUE(rebinding.IsStarted()) << "9.5 s in";
    Frame(0.5);
    EXPECT_TRUE(rebinding.IsCanceled());
    EXPECT_EQ(cancellations, 1);
    EXPECT_EQ(jump.Bindings()[0].EffectivePath(), "<Keyboard>/space");
}

TEST_F(InputRebindingTest, TheCancelControlCancelsInsteadOfBeingCaptured) {
    InputRebinding rebinding(jump, 0);
    ConfigureKeyboardCapture(rebinding);
    rebinding.Start();
    ScriptedInput::PressKey("escape");
    Frame();
    EXPECT_TRUE(rebinding.IsCanceled());
    EXPECT_EQ(cancellations, 1);
    EXPECT_FALSE(jump.Bindings()[0].OverridePath.has_value());

    rebinding.Cancel();
    EXPECT_EQ(cancellations, 1) << "cancelling a stopped operation does nothing";
}

TEST_F(InputRebindingTest, WaitsForAMoreStronglyActuatedCandidate) {
    InputAction stickLook("StickLook", InputActionType::Value, "Vector2");
    stickLook.AddBinding("<Gamepad>/rightStick");
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    InputRebinding rebinding(stickLook, 0);
    rebinding.WithExpectedControlType("Vector2")
        .WithControlsHavingToMatchPath("<Gamepad>")
        .OnMatchWaitForAnother(0.75f);
    rebinding.Start();

    ScriptedInput::Set(pad.Control("rightStick"), Vector2{0.6f, 0.0f});
    ScriptedInput::PressButton(pad, "buttonEast");
    Frame(0.25);
    EXPECT_TRUE(rebinding.IsStarted()) << "buttons are not vectors; the stick waits for a better one";
    ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.0f, 0.9f});
    Frame(0.25);
    EXPECT_EQ(rebinding.SelectedControl(), &pad.Control("leftStick"));
    Frame(0.25);
    EXPECT_TRUE(rebinding.IsStarted());
    Frame(0.25);
    EXPECT_TRUE(rebinding.IsCompleted()) << "0.75 s after the first candidate";
    EXPECT_EQ(stickLook.Bindings()[0].EffectivePath(), "<Gamepad>/leftStick");
}

TEST_F(InputRebindingTest, HandsTheControlToTheCallerWhenAskedAndMayBeDestroyedInACallback) {
    auto rebinding = std::make_unique<InputRebinding>(jump, 1);
    std::string captured;
    rebinding->WithControlsHavingToMatchPath("<Gamepad>")
        .OnApplyBinding([&](InputRebinding&, engine::InputControl& control) {
            captured = control.Path();
            rebinding.reset();
        });
    rebinding->Start();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("DualSenseGamepad");
    ScriptedInput::PressButton(pad, "buttonNorth");
    Frame();
    EXPECT_EQ(captured, "/DualSenseGamepad/buttonNorth");
    EXPECT_EQ(rebinding, nullptr);
    EXPECT_FALSE(jump.Bindings()[1].OverridePath.has_value()) << "the caller decides what to apply";
}

TEST_F(InputRebindingTest, ComputedControlsAreNeverCandidates) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    InputRebinding rebinding(jump, 1);
    rebinding.WithExpectedControlType("Button").WithControlsHavingToMatchPath("<Gamepad>");
    rebinding.Start();
    ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.0f, 1.0f});
    Frame();
    EXPECT_TRUE(rebinding.IsStarted()) << "leftStick/up is a button, but computed from the stick";
    ScriptedInput::PressButton(pad, "dpad/up");
    Frame();
    EXPECT_EQ(jump.Bindings()[1].EffectivePath(), "<Gamepad>/dpad/up");
}

TEST_F(InputRebindingTest, DestroyingARunningOperationStopsItWithoutCallbacks) {
    {
        InputRebinding rebinding(jump, 0);
        ConfigureKeyboardCapture(rebinding);
        rebinding.Start();
    }
    ScriptedInput::PressKey("f");
    Frame();
    EXPECT_EQ(completions + cancellations, 0);
    EXPECT_EQ(jump.Bindings()[0].EffectivePath(), "<Keyboard>/space");
}

TEST_F(InputRebindingTest, MisuseThrows) {
    EXPECT_THROW(InputRebinding(jump, 2), std::out_of_range);
    InputRebinding rebinding(jump, 0);
    rebinding.Start();
    EXPECT_THROW(rebinding.Start(), std::logic_error);
}

} // namespace
} // namespace velmora::test
