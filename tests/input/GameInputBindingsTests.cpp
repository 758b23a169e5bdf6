#include "GameInputTestFixture.h"

#include "engine/input/InputAction.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::PlayerPrefs;
using engine::ScriptedInput;

struct SlotRow {
    const char* id;
    const char* label;
    int context;
    bool controller;
    bool vector;
    bool shown;
};

// Every slot in slot order, as the controls screen lists them.
const SlotRow ExpectedSlots[] = {
    {"Move||<Gamepad>/leftStick", "Move", 1, true, true, true},
    {"Move|Up|<Keyboard>/w", "Move · Up", 1, false, false, true},
    {"Move|Down|<Keyboard>/s", "Move · Down", 1, false, false, true},
    {"Move|Left|<Keyboard>/a", "Move · Left", 1, false, false, true},
    {"Move|Right|<Keyboard>/d", "Move · Right", 1, false, false, true},
    {"StickLook||<Gamepad>/rightStick", "Look stick", 1, true, true, true},
    {"Jump||<Keyboard>/space", "Jump / Hover", 1, false, false, true},
    {"Jump||<Gamepad>/buttonSouth", "Jump / Hover", 1, true, false, true},
    {"Primary||<Mouse>/leftButton", "Primary tool", 1, false, false, true},
    {"Primary||<Gamepad>/rightTrigger", "Primary tool", 1, true, false, true},
    {"Secondary||<Mouse>/rightButton", "Secondary tool", 1, false, false, true},
    {"Secondary||<Gamepad>/leftTrigger", "Secondary tool", 1, true, false, true},
    {"Interact||<Keyboard>/e", "Interact / Deposit", 1, false, false, true},
    {"Interact||<Gamepad>/buttonWest", "Interact / Deposit", 1, true, false, true},
    {"Relocate||<Keyboard>/f", "Pack Pocket Bank", 1, false, false, true},
    {"Relocate||<Gamepad>/rightStickPress", "Pack Pocket Bank", 1, true, false, true},
    {"Grenade||<Keyboard>/g", "Throw grenade", 1, false, false, false},
    {"Grenade||<Gamepad>/buttonNorth", "Throw grenade", 1, true, false, false},
    {"Proficiencies||<Keyboard>/q", "Open skill tree", 3, false, false, true},
    {"Proficiencies||<Gamepad>/select", "Open skill tree", 3, true, false, true},
    {"Pause||<Keyboard>/escape", "Pause", 3, false, false, true},
    {"Pause||<Gamepad>/start", "Pause", 3, true, false, true},
    {"NextTool||<Gamepad>/rightShoulder", "Next tool", 1, true, false, true},
    {"NextTool||", "Next tool", 1, false, false, true},
    {"PreviousTool||<Gamepad>/leftShoulder", "Previous tool", 1, true, false, true},
    {"PreviousTool||", "Previous tool", 1, false, false, true},
    {"Overdrive||<Keyboard>/r", "Chute overdrive", 1, false, false, true},
    {"Overdrive||<Gamepad>/dpad/up", "Chute overdrive", 1, true, false, true},
    {"QuickBuy||<Gamepad>/dpad/down", "Learn pinned upgrade", 1, true, false, true},
    {"QuickBuy|Modifier|<Keyboard>/shift", "Learn pinned upgrade · Modifier", 1, false, false, true},
    {"QuickBuy|Button|<Keyboard>/r", "Learn pinned upgrade · Button", 1, false, false, true},
    {"Tool1||<Keyboard>/1", "Equip Hands", 1, false, false, true},
    {"Tool2||<Keyboard>/2", "Equip Shovel", 1, false, false, true},
    {"Tool3||<Keyboard>/3", "Equip Magnet", 1, false, false, true},
    {"Tool4||<Keyboard>/4", "Equip Pocket Bank", 1, false, false, true},
    {"Tool5||<Keyboard>/5", "Equip Vacuum", 1, false, false, false},
    {"Tool6||<Keyboard>/6", "Equip Tiny Magnet", 1, false, false, false},
    {"Navigate||<Gamepad>/dpad", "Menu navigation · D-pad", 2, true, true, true},
    {"Navigate||<Gamepad>/leftStick", "Menu navigation · Stick", 2, true, true, true},
    {"Navigate|Up|<Keyboard>/upArrow", "Menu navigation · Up", 2, false, false, true},
    {"Navigate|Down|<Keyboard>/downArrow", "Menu navigation · Down", 2, false, false, true},
    {"Navigate|Left|<Keyboard>/leftArrow", "Menu navigation · Left", 2, false, false, true},
    {"Navigate|Right|<Keyboard>/rightArrow", "Menu navigation · Right", 2, false, false, true},
    {"Submit||<Keyboard>/enter", "Confirm / Learn", 2, false, false, true},
    {"Submit||<Keyboard>/numpadEnter", "Confirm / Learn · Numpad", 2, false, false, true},
    {"Submit||<Gamepad>/buttonSouth", "Confirm / Learn", 2, true, false, true},
    {"Cancel||<Keyboard>/escape", "Back / Cancel", 2, false, false, true},
    {"Cancel||<Gamepad>/buttonEast", "Back / Cancel", 2, true, false, true},
    {"Pin||<Gamepad>/buttonWest", "Pin upgrade", 2, true, false, true},
    {"Pin||<Mouse>/rightButton", "Pin upgrade", 2, false, false, true},
    {"Prerequisite||<Keyboard>/p", "Inspect prerequisite", 2, false, false, true},
    {"Prerequisite||<Gamepad>/buttonNorth", "Inspect prerequisite", 2, true, false, true},
    {"MenuFocus||<Keyboard>/tab", "Focus tree header", 2, false, false, true},
    {"MenuFocus||<Gamepad>/rightShoulder", "Focus tree header", 2, true, false, true},
    {"TreeFocus||<Gamepad>/leftShoulder", "Focus tree nodes", 2, true, false, true},
    {"TreeFocus||<Keyboard>/backquote", "Focus tree nodes", 2, false, false, true},
    {"ResetTree||<Keyboard>/home", "Reset tree view", 2, false, false, true},
    {"ResetTree||<Gamepad>/leftStickPress", "Reset tree view", 2, true, false, true},
    {"DetailScroll||<Gamepad>/rightStick", "Scroll details / Lists", 2, true, true, true},
    {"DetailScroll|Up|<Keyboard>/pageUp", "Scroll details / Lists · Up", 2, false, false, true},
    {"DetailScroll|Down|<Keyboard>/pageDown", "Scroll details / Lists · Down", 2, false, false, true},
};

TEST_F(GameInputTest, SixtyOneSlotsOfWhichFiftySevenAreShownWithTheirIdsAndLabels) {
    const std::vector<GameInput::BindingSlot>& slots = GameInput::Bindings();
    ASSERT_EQ(slots.size(), std::size(ExpectedSlots));
    ASSERT_EQ(slots.size(), 61u);
    int shown = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotRow& row = ExpectedSlots[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(slots[i].Id, row.id);
        EXPECT_EQ(slots[i].Label, row.label);
        EXPECT_EQ(slots[i].Context, row.context);
        EXPECT_EQ(slots[i].Controller, row.controller);
        EXPECT_EQ(slots[i].Vector, row.vector);
        EXPECT_EQ(slots[i].AvailableInControls(), row.shown);
        EXPECT_EQ(slots[i].Path(), slots[i].DefaultPath);
        shown += slots[i].AvailableInControls() ? 1 : 0;
    }
    EXPECT_EQ(shown, 57);
    EXPECT_TRUE(Slot("Pin", true).Menu);
    EXPECT_FALSE(Slot("Pause", false).Menu);
}

TEST_F(GameInputTest, BindingQueriesFindTheFirstSlotOfADeviceClassAndPart) {
    EXPECT_EQ(GameInput::BindingPath("Submit", false), "<Keyboard>/enter");
    EXPECT_EQ(GameInput::BindingPath("Navigate", true), "<Gamepad>/dpad");
    EXPECT_EQ(GameInput::BindingPath("QuickBuy", false, "modifier"), "<Keyboard>/shift");
    EXPECT_EQ(GameInput::BindingPath("QuickBuy", false, "Button"), "<Keyboard>/r");
    EXPECT_EQ(GameInput::BindingPath("StickLook", false), std::nullopt);
    EXPECT_TRUE(GameInput::MatchesMouseButton("Primary", 0));
    EXPECT_TRUE(GameInput::MatchesMouseButton("Secondary", 1));
    EXPECT_FALSE(GameInput::MatchesMouseButton("Primary", 1));
    EXPECT_FALSE(GameInput::MatchesMouseButton("Primary", 3));
}

TEST_F(GameInputTest, SetBindingRefusesAnUnusablePathWithAMessageAndChangesNothing) {
    const int revision = GameInput::BindingRevision();
    const struct {
        const char* action;
        bool controller;
        const char* path;
    } refused[] = {
        {"Jump", false, "<Gamepad>/buttonSouth"}, // wrong device class
        {"Jump", true, "<Keyboard>/space"},
        {"Cancel", false, "<Mouse>/leftButton"}, // Back never takes the left button
        {"Pause", false, "<Mouse>/leftButton"},
        {"Jump", false, "<Mouse>/scroll"},       // two-dimensional for a button slot
        {"Move", true, "<Gamepad>/buttonSouth"}, // a button for a stick slot
        {"Jump", false, "<Keyboard>/notAKey"},
        {"Jump", false, ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(GameInput::SetBinding(&Slot(c.action, c.controller), c.path, true));
        EXPECT_EQ(GameInput::BindingMessage(), "Unsupported input for this binding.");
        EXPECT_EQ(Slot(c.action, c.controller).Path(), Slot(c.action, c.controller).DefaultPath);
    }
    EXPECT_FALSE(GameInput::SetBinding(nullptr, "<Keyboard>/j", true));
    EXPECT_EQ(GameInput::BindingRevision(), revision);
    EXPECT_FALSE(PlayerPrefs::HasKey(GameInput::BindingSaveKey));

    EXPECT_TRUE(GameInput::SetBinding(&Slot("Jump", false), "<Keyboard>/j", false));
    EXPECT_EQ(GameInput::BindingRevision(), revision + 1);
    EXPECT_TRUE(GameInput::SetBinding(&Slot("Move", true), "<Gamepad>/rightStick", false));
}

TEST_F(GameInputTest, AStoredDocumentIsAppliedWhenTheActionsAreBuilt) {
    PlayerPrefs::SetString(GameInput::BindingSaveKey,
                           R"({"bindings":[{"id":"Jump||<Keyboard>/space","path":"<Keyboard>/j"},)"
                           R"({"id":"Primary||<Mouse>/leftButton","path":"<Gamepad>/buttonSouth"},)"
                           R"({"id":"Cancel||<Keyboard>/escape","path":"<Mouse>/leftButton"},)"
                           R"({"id":"Nothing||","path":"<Keyboard>/k"},)"
                           R"({"id":"Jump||<Keyboard>/space","path":"<Keyboard>/h"}]})");
    GameInput::Reset();
    GameInput::Ensure();
    EXPECT_EQ(Slot("Jump", false).Path(), "<Keyboard>/h") << "a later entry replaces an earlier one";
    EXPECT_EQ(Slot("Primary", false).Path(), "<Mouse>/leftButton") << "a wrong-class entry is ignored";
    EXPECT_EQ(Slot("Cancel", false).Path(), "<Keyboard>/escape");
    EXPECT_EQ(GameInput::BindingMessage(), std::nullopt);
    ScriptedInput::PressKey("h");
    Frame();
    EXPECT_TRUE(GameInput::Pressed("Jump"));
}

TEST_F(GameInputTest, AnUnreadableDocumentGivesTheDefaultsAndKeepsTheStoredText) {
    const char* unreadable = R"({"bindings":[{"id":"Jump||<Keyboard>/space")";
    PlayerPrefs::SetString(GameInput::BindingSaveKey, unreadable);
    GameInput::Reset();
    GameInput::Ensure();
    for (const GameInput::BindingSlot& slot : GameInput::Bindings()) {
        EXPECT_FALSE(slot.HasOverride()) << slot.Id;
    }
    EXPECT_EQ(GameInput::BindingMessage(), "Saved controls could not be read. Defaults restored.");
    EXPECT_EQ(PlayerPrefs::GetString(GameInput::BindingSaveKey), unreadable);
}

TEST_F(GameInputTest, ResettingTheBindingsRestoresTheDefaultsAndDeletesTheStoredDocument) {
    ASSERT_TRUE(GameInput::SetBinding(&Slot("Interact", false), "<Keyboard>/t", true));
    ASSERT_TRUE(PlayerPrefs::HasKey(GameInput::BindingSaveKey));
    GameInput::ResetBindings();
    EXPECT_EQ(Slot("Interact", false).Path(), "<Keyboard>/e");
    EXPECT_FALSE(PlayerPrefs::HasKey(GameInput::BindingSaveKey));
    EXPECT_EQ(GameInput::BindingMessage(), "Default controls restored.");
    EXPECT_EQ(GameInput::SaveBindings(), R"({"bindings":[]})");
}

} // namespace
} // namespace velmora::test
