#include "InputTestFixture.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::InputControlLayouts;
using engine::InputControlPath;

using InputControlPathTest = InputTest;

struct MatchCase {
    const char* path;
    const char* control; // on the DualSense pad
    bool matches;
    bool matchesPrefix;
};

TEST_F(InputControlPathTest, PathsNameControlsByLayoutOrDeviceIgnoringCase) {
    engine::InputDevice& pad = engine::ScriptedInput::ConnectGamepad("DualSenseGamepad");
    const std::vector<MatchCase> cases{
        {"<Gamepad>/buttonSouth", "buttonSouth", true, true},
        {"<gamepad>/BUTTONSOUTH", "buttonSouth", true, true},
        {"<DualShockGamepad>/buttonSouth", "buttonSouth", true, true},
        {"<XboxGamepad>/buttonSouth", "buttonSouth", false, false},
        {"/DualSenseGamepad/dpad/up", "dpad/up", true, true},
        {"<Gamepad>/dpad", "dpad/up", false, true},
        {"<Gamepad>/dp", "dpad/up", false, false},
        {"<Gamepad>", "leftStick", false, true},
        {"<Keyboard>/buttonSouth", "buttonSouth", false, false},
        {"Gamepad/buttonSouth", "buttonSouth", false, false},
        {"", "buttonSouth", false, false},
    };
    for (const MatchCase& match : cases) {
        SCOPED_TRACE(match.path);
        const engine::InputControl& control = pad.Control(match.control);
        EXPECT_EQ(InputControlPath::Matches(match.path, control), match.matches);
        EXPECT_EQ(InputControlPath::MatchesPrefix(match.path, control), match.matchesPrefix);
    }
}

TEST_F(InputControlPathTest, ResolvingAPathFindsItsControlOnEveryMatchingDevice) {
    engine::InputDevice& xbox = engine::ScriptedInput::ConnectGamepad("XboxGamepad");
    engine::InputDevice& switchPad = engine::ScriptedInput::ConnectGamepad("SwitchProController");
    EXPECT_EQ(InputControlPath::Resolve("<Gamepad>/start"),
              (std::vector<engine::InputControl*>{&xbox.Control("start"), &switchPad.Control("start")}));
    EXPECT_TRUE(InputControlPath::Resolve("<Gamepad>").empty());
    EXPECT_TRUE(InputControlPath::Resolve("<Gamepad>/noSuchControl").empty());
}

struct LayoutCase {
    const char* path;
    std::optional<std::string> layout;
    bool button;
    bool vector;
};

TEST_F(InputControlPathTest, TheLayoutRegistryTellsWhatKindOfControlAPathNames) {
    const std::vector<LayoutCase> cases{
        {"<Keyboard>/e", "Key", true, false},
        {"<Keyboard>/anyKey", "AnyKey", true, false},
        {"<Keyboard>/shift", "Button", true, false},
        {"<Mouse>/leftButton", "Button", true, false},
        {"<Mouse>/scroll", "Delta", false, true},
        {"<Mouse>/scroll/up", "Button", true, false},
        {"<Gamepad>/rightTrigger", "Button", true, false},
        {"<Gamepad>/leftStick", "Stick", false, true},
        {"<Gamepad>/dpad", "Dpad", false, true},
        {"<Gamepad>/dpad/up", "Button", true, false},
        {"<XboxGamepad>/buttonSouth", "Button", true, false},
        {"<Gamepad>/noSuchControl", std::nullopt, false, false},
        {"<Joystick>/trigger", std::nullopt, false, false},
    };
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.path);
        const std::optional<std::string> found = InputControlLayouts::ControlLayoutOfPath(layout.path);
        EXPECT_EQ(found, layout.layout);
        EXPECT_EQ(found && InputControlLayouts::IsBasedOn(*found, "Button"), layout.button);
        EXPECT_EQ(found && InputControlLayouts::IsBasedOn(*found, "Vector2"), layout.vector);
    }
    EXPECT_TRUE(InputControlLayouts::IsBasedOn("DualSenseGamepad", "Gamepad"));
    EXPECT_FALSE(InputControlLayouts::IsBasedOn("Gamepad", "DualSenseGamepad"));
    EXPECT_EQ(InputControlLayouts::BaseLayout("Key"), "Button");
}

TEST_F(InputControlPathTest, ReadableNamesComeFromTheLayouts) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"<Keyboard>/tab", "Tab [Keyboard]"},
        {"<Keyboard>/backquote", "` [Keyboard]"},
        {"<Mouse>/middleButton", "Middle Button [Mouse]"},
        {"<Gamepad>/dpad/up", "D-Pad Up [Gamepad]"},
        {"<Gamepad>/unknownThing", "unknownThing [Gamepad]"},
        {"", ""},
    };
    for (const auto& [path, readable] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(InputControlPath::ToHumanReadableString(path), readable);
    }
    EXPECT_EQ(InputControlPath::ToHumanReadableString("<Keyboard>/pageUp", true), "Page Up");
    EXPECT_EQ(InputControlPath::ToHumanReadableString("/Mouse/leftButton", true), "Left Button");
}

} // namespace
} // namespace velmora::test
