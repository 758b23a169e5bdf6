#include "GameInputTestFixture.h"

#include "input/InputPrompts.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

class InputPromptsTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        InputPrompts::ResetCaches();
    }
    void TearDown() override {
        InputPrompts::ResetCaches();
        GameInputTest::TearDown();
    }
    /// Connects a pad and uses it, so it is the pad in use.
    static engine::InputDevice& UsePad(std::string_view layout, std::string product = {}) {
        engine::InputDevice& pad = ScriptedInput::ConnectGamepad(layout, std::move(product));
        TapButton(pad, "buttonNorth");
        return pad;
    }
    static std::string Glyph(std::string_view path) {
        return InputPrompts::BindingResourcePath(path).value_or("(none)");
    }
};

struct PadCase {
    const char* control;
    const char* label;
    const char* glyph;
};

struct FamilyCase {
    const char* layout;
    const char* product;
    const char* family;
    const char* folder;
    std::vector<PadCase> controls;
};

TEST_F(InputPromptsTest, EachPadFamilyHasItsOwnLabelsAndGlyphs) {
    const FamilyCase families[] = {
        {"XboxGamepad",
         "Xbox Wireless Controller",
         "Xbox",
         "Xbox Series",
         {{"buttonSouth", "A", "xbox_button_a"},
          {"buttonWest", "X", "xbox_button_x"},
          {"start", "Menu", "xbox_button_menu"},
          {"select", "View", "xbox_button_view"},
          {"rightTrigger", "RT", "xbox_rt"},
          {"leftShoulder", "LB", "xbox_lb"},
          {"dpad", "D-pad", "xbox_dpad"},
          {"dpad/left", "D-pad left", "xbox_dpad_left"},
          {"leftStick", "LS", "xbox_stick_l"},
          {"rightStickPress", "RS", "xbox_stick_r_press"}}},
        {"DualSenseGamepad",
         "DualSense Wireless Controller",
         "PlayStation",
         "PlayStation Series",
         {{"buttonSouth", "Cross", "playstation_button_cross"},
          {"buttonNorth", "Triangle", "playstation_button_triangle"},
          {"start", "Options", "playstation5_button_options"},
          {"select", "Create", "playstation5_button_create"},
          {"rightTrigger", "R2", "playstation_trigger_r2"},
          {"rightShoulder", "R1", "playstation_trigger_r1"},
          {"leftStickPress", "L3", "playstation_stick_l_press"},
          {"leftStick", "LS", "playstation_stick_l"}}},
        {"DualShockGamepad",
         "Wireless Controller",
         "PlayStation",
         "PlayStation Series",
         {{"start", "Options", "playstation4_button_options"}, {"select", "Share", "playstation4_button_share"}}},
        {"SwitchProController",
         "Pro Controller",
         "Switch",
         "Nintendo Switch",
         {{"buttonSouth", "B", "switch_button_b"},
          {"buttonEast", "A", "switch_button_a"},
          {"start", "Plus", "switch_button_plus"},
          {"select", "Minus", "switch_button_minus"},
          {"rightTrigger", "ZR", "switch_button_zr"},
          {"leftShoulder", "L", "switch_button_l"},
          {"dpad/down", "D-pad down", "switch_dpad_down"}}},
        {"Gamepad",
         "Retro Arcade Pad",
         "Generic",
         "Generic",
         {{"buttonSouth", "South", "generic_button_circle_fill"},
          {"buttonEast", "East", "generic_button_circle_fill"},
          {"start", "Start", "generic_button_square_fill"},
          {"select", "Select", "generic_button_square_fill"},
          {"rightTrigger", "RT", "generic_button_trigger_a_fill"},
          {"leftShoulder", "LB", "generic_button_square_fill"},
          {"dpad", "D-pad", "generic_button_square_fill"},
          {"leftStick", "LS", "generic_button_square_fill"}}},
    };
    for (const FamilyCase& family : families) {
        SCOPED_TRACE(family.layout);
        engine::InputDevice& pad = UsePad(family.layout, family.product);
        EXPECT_EQ(InputPrompts::ControllerFamily(), family.family);
        for (const PadCase& c : family.controls) {
            SCOPED_TRACE(c.control);
            const std::string path = std::string("<Gamepad>/") + c.control;
            EXPECT_EQ(InputPrompts::BindingLabel(path), c.label);
            EXPECT_EQ(Glyph(path), std::string("UI/InputPrompts/") + family.folder + "/Default/" + c.glyph);
        }
        ScriptedInput::Disconnect(pad);
    }
}

TEST_F(InputPromptsTest, APadIsToldApartByItsMakerWhenItsLayoutIsGeneric) {
    engine::InputDevice& pad = UsePad("Gamepad", "Controller (Xbox 360 Wireless Receiver for Windows)");
    EXPECT_EQ(InputPrompts::ControllerFamily(), "Xbox");
    ScriptedInput::Disconnect(pad);
    EXPECT_EQ(InputPrompts::ControllerFamily(), "Generic") << "no pad at all";
}

TEST_F(InputPromptsTest, KeyboardDefaultsReadAsTheirKeysAndTheWheel) {
    EXPECT_EQ(InputPrompts::Label("quick_buy"), "Shift + R");
    EXPECT_EQ(InputPrompts::Label("shift"), "Shift");
    EXPECT_EQ(InputPrompts::Label("navigate"), "Arrows");
    EXPECT_EQ(InputPrompts::Label("tools_next"), "Wheel up");
    EXPECT_EQ(InputPrompts::Label("tools_previous"), "Wheel down");
    EXPECT_EQ(InputPrompts::Label("mouse_left"), "LMB");
    EXPECT_EQ(InputPrompts::Label("mouse_right"), "RMB");
    EXPECT_EQ(InputPrompts::Label("E"), "E");
    EXPECT_EQ(InputPrompts::Label("esc"), "Esc");
    EXPECT_EQ(InputPrompts::Label("Space"), "Space");
    EXPECT_EQ(InputPrompts::Label("submit"), "Enter");
    EXPECT_EQ(InputPrompts::Label("tree_focus"), "`");
    EXPECT_EQ(InputPrompts::Label("menu_focus"), "Tab");
    EXPECT_EQ(InputPrompts::Label("detail_scroll"), "Page Up");
    EXPECT_EQ(InputPrompts::Label("compass"), "compass") << "a key that names no action";
    EXPECT_EQ(InputPrompts::BindingLabel(""), "Unbound");
    EXPECT_EQ(InputPrompts::BindingLabel("<Keyboard>/numpadEnter"), "Numpad Enter");
    EXPECT_EQ(InputPrompts::BindingLabel("<Mouse>/middleButton"), "MMB");

    const std::string folder(InputPrompts::KeyboardFolder);
    EXPECT_EQ(InputPrompts::ResourcePath("tools_next"), folder + "mouse_scroll_up");
    EXPECT_EQ(InputPrompts::ResourcePath("navigate"), folder + "keyboard_arrows");
    EXPECT_EQ(InputPrompts::ResourcePath("e"), folder + "keyboard_e");
    EXPECT_EQ(InputPrompts::ResourcePath("esc"), folder + "keyboard_escape");
    EXPECT_EQ(InputPrompts::ResourcePath("mouse_left"), folder + "mouse_left");
    EXPECT_EQ(InputPrompts::ResourcePath("tree_focus"), folder + "keyboard_tilde");
    EXPECT_EQ(InputPrompts::ResourcePath("detail_scroll"), folder + "keyboard_page_up");
    EXPECT_EQ(InputPrompts::ResourcePath("shift"), folder + "keyboard_shift");
    EXPECT_EQ(Glyph("<Keyboard>/pause"), folder + "keyboard_escape");
    EXPECT_EQ(Glyph("<Keyboard>/rightCtrl"), folder + "keyboard_ctrl");
    EXPECT_EQ(Glyph("<Mouse>/position"), "(none)");
    EXPECT_EQ(Glyph(""), "(none)");
}

TEST_F(InputPromptsTest, BoundKeysChangeTheirLabelsAndGlyphs) {
    ASSERT_TRUE(GameInput::SetBinding(&Slot("NextTool", false), "<Keyboard>/t", false));
    EXPECT_EQ(InputPrompts::Label("tools_next"), "T");
    EXPECT_EQ(InputPrompts::ResourcePath("tools_next"), std::string(InputPrompts::KeyboardFolder) + "keyboard_t");

    ASSERT_TRUE(GameInput::SetBinding(&Slot("Navigate", false, "Up"), "<Keyboard>/w", false));
    EXPECT_EQ(InputPrompts::ResourcePath("navigate"), std::nullopt);
    EXPECT_EQ(InputPrompts::Label("navigate"), "W / Left / Down / Right");
}

TEST_F(InputPromptsTest, OnAPadKeysReadAsTheirPadBindings) {
    UsePad("XboxGamepad");
    EXPECT_EQ(InputPrompts::Label("mouse_left"), "RT");
    EXPECT_EQ(InputPrompts::Label("mouse_right"), "LT");
    EXPECT_EQ(InputPrompts::Label("e"), "X");
    EXPECT_EQ(InputPrompts::Label("navigate"), "D-pad");
    EXPECT_EQ(InputPrompts::Label("tools_next"), "RB");
    EXPECT_EQ(InputPrompts::Label("quick_buy"), "D-pad down");
    EXPECT_EQ(InputPrompts::ResourcePath("navigate"), "UI/InputPrompts/Xbox Series/Default/xbox_dpad");
    EXPECT_EQ(InputPrompts::ResourcePath("1"), std::nullopt) << "the tool keys have no pad binding";
}

} // namespace
} // namespace velmora::test
