#include "InputTestFixture.h"

#include "engine/input/InputAction.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::InputDeviceChange;
using engine::ScriptedInput;

struct Notice {
    std::string device;
    InputDeviceChange change;
    bool operator==(const Notice&) const = default;
};

class DeviceChangeTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        _listening = engine::InputSystem::DeviceChanged().Subscribe(
            [this](engine::InputDevice& device, InputDeviceChange change) {
                notices.push_back(Notice{device.Name(), change});
            });
    }

    std::vector<Notice> notices;

private:
    engine::Subscription _listening;
};

TEST_F(DeviceChangeTest, ADeviceRemovalIsReportedOnce) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad", "Xbox One Controller");
    ScriptedInput::Disconnect(pad);
    ScriptedInput::Disconnect(pad);
    Frame();
    EXPECT_EQ(notices, (std::vector<Notice>{{"XboxGamepad", InputDeviceChange::Added},
                                            {"XboxGamepad", InputDeviceChange::Removed}}));
    EXPECT_FALSE(pad.IsConnected());
    EXPECT_TRUE(engine::InputSystem::Devices().size() == 2) << "keyboard and mouse remain";
}

TEST_F(DeviceChangeTest, DevicesOfOneLayoutAreNumberedFromTheSecondOn) {
    engine::InputDevice& first = ScriptedInput::ConnectGamepad();
    engine::InputDevice& second = ScriptedInput::ConnectGamepad();
    ScriptedInput::Disconnect(first);
    engine::InputDevice& third = ScriptedInput::ConnectGamepad();
    EXPECT_EQ(first.Name(), "Gamepad");
    EXPECT_EQ(second.Name(), "Gamepad1");
    EXPECT_EQ(third.Name(), "Gamepad2") << "a name is never reused, so stored paths never mean another pad";
    EXPECT_NE(first.DeviceId(), third.DeviceId());
}

TEST_F(DeviceChangeTest, ARemovedPadLetsGoOfWhatItHeld) {
    engine::InputAction primary("Primary", engine::InputActionType::Button, "Button");
    primary.AddBinding("<Gamepad>/rightTrigger");
    primary.Enable();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::Set(pad.Control("rightTrigger"), 1.0f);
    Frame();
    ASSERT_TRUE(primary.IsPressed());

    ScriptedInput::Disconnect(pad);
    EXPECT_FALSE(primary.IsPressed());
    EXPECT_EQ(primary.ActiveControl(), nullptr);
}

TEST_F(DeviceChangeTest, TheCurrentPadIsTheOneUsedLastAndFallsBackWhenItGoes) {
    engine::InputDevice& first = ScriptedInput::ConnectGamepad();
    engine::InputDevice& second = ScriptedInput::ConnectGamepad("DualSenseGamepad");
    EXPECT_EQ(engine::InputSystem::CurrentGamepad(), &second) << "a new pad becomes current";

    ScriptedInput::PressButton(first, "buttonSouth");
    Frame();
    EXPECT_EQ(engine::InputSystem::CurrentGamepad(), &first);

    ScriptedInput::Disconnect(first);
    EXPECT_EQ(engine::InputSystem::CurrentGamepad(), &second);
    ScriptedInput::Disconnect(second);
    EXPECT_EQ(engine::InputSystem::CurrentGamepad(), nullptr);
}

TEST_F(DeviceChangeTest, EventsQueuedForARemovedDeviceAreDropped) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::PressButton(pad, "start");
    ScriptedInput::Disconnect(pad);
    Frame();
    EXPECT_FALSE(pad.Control("start").IsPressed());
}

TEST_F(DeviceChangeTest, ActionsPickUpAPadConnectedAfterTheyWereEnabled) {
    engine::InputAction jump("Jump", engine::InputActionType::Button, "Button");
    jump.AddBinding("<Gamepad>/buttonSouth");
    jump.Enable();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("SwitchProController");
    ScriptedInput::PressButton(pad, "buttonSouth");
    Frame();
    EXPECT_TRUE(jump.WasPressedThisFrame());
}

TEST_F(DeviceChangeTest, AnUnknownLayoutIsRefused) {
    EXPECT_THROW(engine::InputSystem::AddDevice("Joystick"), std::invalid_argument);
    EXPECT_THROW(ScriptedInput::ConnectGamepad("Keyboard"), std::invalid_argument);
    EXPECT_TRUE(notices.empty());
}

} // namespace
} // namespace velmora::test
