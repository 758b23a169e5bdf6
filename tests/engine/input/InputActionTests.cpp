#include "InputTestFixture.h"

#include "engine/input/InputAction.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::InputAction;
using engine::InputActionType;
using engine::ScriptedInput;
using engine::Vector2;

/// Records every performed notification of an action as "control path of the performing control".
class PerformedLog {
public:
    explicit PerformedLog(InputAction& action)
        : _listening(action.Performed().Subscribe([this](const engine::InputActionContext& context) {
              entries.push_back(context.Control.Path());
              devices.push_back(&context.Device());
          })) {}

    std::vector<std::string> entries;
    std::vector<engine::InputDevice*> devices;

private:
    engine::Subscription _listening;
};

using InputActionTest = InputTest;

TEST_F(InputActionTest, AButtonActionIsPressedOnceHeldAfterAndReleasedOnce) {
    InputAction jump("Jump", InputActionType::Button, "Button");
    jump.AddBinding("<Keyboard>/space");
    jump.AddBinding("<Gamepad>/buttonSouth");
    jump.Enable();
    PerformedLog log(jump);

    ScriptedInput::PressKey("space");
    Frame();
    EXPECT_TRUE(jump.WasPressedThisFrame());
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_EQ(jump.ActiveControl(), &Keyboard().Control("space"));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"/Keyboard/space"}));
    EXPECT_EQ(log.devices, (std::vector<engine::InputDevice*>{&Keyboard()}));

    Frame();
    EXPECT_FALSE(jump.WasPressedThisFrame());
    EXPECT_TRUE(jump.IsPressed());

    ScriptedInput::ReleaseKey("space");
    Frame();
    EXPECT_TRUE(jump.WasReleasedThisFrame());
    EXPECT_FALSE(jump.IsPressed());
    EXPECT_EQ(log.entries.size(), 1u) << "a button action performs on the press only";
}

TEST_F(InputActionTest, APressAndReleaseWithinOneUpdateIsHeldThroughItAndReleasedInTheNext) {
    InputAction interact("Interact", InputActionType::Button, "Button");
    interact.AddBinding("<Keyboard>/e");
    interact.Enable();
    ScriptedInput::PressKey("e");
    ScriptedInput::ReleaseKey("e");
    Frame();
    EXPECT_TRUE(interact.WasPressedThisFrame());
    EXPECT_FALSE(interact.WasReleasedThisFrame());
    EXPECT_TRUE(interact.IsPressed());
    Frame();
    EXPECT_TRUE(interact.WasReleasedThisFrame());
    EXPECT_FALSE(interact.IsPressed());
}

TEST_F(InputActionTest, AKeyAlreadyHeldWhenEnablingIsHeldButNotPressed) {
    ScriptedInput::PressKey("e");
    Frame();
    InputAction interact("Interact", InputActionType::Button, "Button");
    interact.AddBinding("<Keyboard>/e");
    PerformedLog log(interact);
    interact.Enable();
    Frame();
    EXPECT_TRUE(interact.IsPressed());
    EXPECT_FALSE(interact.WasPressedThisFrame());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(InputActionTest, AValueActionCarriesItsMostActuatedControlAndPerformsOnEachChange) {
    InputAction look("StickLook", InputActionType::Value, "Vector2");
    look.AddBinding("<Gamepad>/rightStick");
    look.AddBinding("<Gamepad>/leftStick");
    look.Enable();
    PerformedLog log(look);
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();

    ScriptedInput::Set(pad.Control("rightStick"), Vector2{0.3f, 0.0f});
    ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.0f, -0.8f});
    Frame();
    EXPECT_EQ(look.ReadValueVector2(), (Vector2{0.0f, -0.8f}));
    EXPECT_EQ(look.ActiveControl(), &pad.Control("leftStick"));

    ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.0f, 0.0f});
    Frame();
    EXPECT_EQ(look.ReadValueVector2(), (Vector2{0.3f, 0.0f})) << "the weaker stick takes over";
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"/Gamepad/rightStick", "/Gamepad/leftStick", "/Gamepad/rightStick"}));

    ScriptedInput::Set(pad.Control("rightStick"), Vector2{0.0f, 0.0f});
    Frame();
    EXPECT_EQ(look.ReadValueVector2(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(look.ActiveControl(), nullptr);
    EXPECT_EQ(log.entries.size(), 3u) << "falling back to zero is not a performance";
}

TEST_F(InputActionTest, APassThroughActionReportsEveryChangeZeroIncluded) {
    InputAction mouseLook("MouseLook", InputActionType::PassThrough, "Vector2");
    mouseLook.AddBinding("<Mouse>/delta");
    mouseLook.Enable();
    std::vector<Vector2> reported;
    engine::Subscription listening = mouseLook.Performed().Subscribe(
        [&](const engine::InputActionContext& context) { reported.push_back(context.Control.ReadVector2()); });

    ScriptedInput::MoveMouse(Vector2{1.0f, 0.0f});
    ScriptedInput::MoveMouse(Vector2{2.0f, 1.0f});
    Frame();
    Frame();
    EXPECT_EQ(reported, (std::vector<Vector2>{{1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}}))
        << "the delta grows within a frame and goes back to zero in the next";
    EXPECT_EQ(mouseLook.ReadValueVector2(), (Vector2{0.0f, 0.0f}));
}

TEST_F(InputActionTest, AnyActionTypeTracksPressesAgainstThePressPoint) {
    InputAction move("Move", InputActionType::Value, "Vector2");
    move.AddBinding("<Gamepad>/leftStick");
    move.Enable();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.3f, 0.3f});
    Frame();
    EXPECT_FALSE(move.IsPressed()) << "length 0.42 is short of the press point 0.5";
    ScriptedInput::Set(pad.Control("leftStick"), Vector2{0.6f, 0.0f});
    Frame();
    EXPECT_TRUE(move.WasPressedThisFrame());
    EXPECT_FLOAT_EQ(move.Magnitude(), 0.6f);
}

TEST_F(InputActionTest, ADisabledActionForgetsItsStateAndIgnoresInput) {
    InputAction primary("Primary", InputActionType::Button, "Button");
    primary.AddBinding("<Mouse>/leftButton");
    primary.Enable();
    ScriptedInput::PressMouseButton("leftButton");
    Frame();
    primary.Disable();
    EXPECT_FALSE(primary.IsPressed());
    EXPECT_FALSE(primary.WasPressedThisFrame());
    ScriptedInput::ReleaseMouseButton("leftButton");
    Frame();
    EXPECT_FALSE(primary.WasReleasedThisFrame());
}

TEST_F(InputActionTest, AnEmptyPathMatchesNothing) {
    InputAction next("NextTool", InputActionType::Button, "Button");
    next.AddBinding("<Gamepad>/rightShoulder");
    next.AddBinding("");
    next.Enable();
    ScriptedInput::PressKey("t");
    Frame();
    EXPECT_FALSE(next.IsPressed());
}

TEST_F(InputActionTest, AHandlerMayDestroyItsActionWhileItIsNotified) {
    auto action = std::make_unique<InputAction>("Pause", InputActionType::Button, "Button");
    action->AddBinding("<Keyboard>/escape");
    action->AddBinding("<Keyboard>/p");
    action->Enable();
    int calls = 0;
    engine::Subscription listening = action->Performed().Subscribe([&](const engine::InputActionContext&) {
        ++calls;
        action.reset();
    });
    ScriptedInput::PressKey("escape");
    ScriptedInput::PressKey("p");
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(action, nullptr);
}

} // namespace
} // namespace velmora::test
