#include "screens/menu/MenuTestFixture.h"

#include <algorithm>

namespace velmora::test {
namespace {

class ControlsPanelTest : public MenuTest {
protected:
    /// The menu with the controls screen open on the keyboard's gameplay rows.
    void OpenControls() {
        OpenMenu();
        ClickText("Settings");
        Frame();
        ClickText("Controls");
        Frame();
        ASSERT_TRUE(SettingsPanel::ControlsOpen());
    }
    /// Clicks the Change button of the row labelled `label`.
    void Change(const std::string& label) {
        const auto* row = Drawn(label);
        ASSERT_NE(row, nullptr) << label;
        const auto changes = TextsReading("Change");
        const auto button = std::find_if(changes.begin(), changes.end(), [&](const auto& change) {
            return std::abs(Centre(change).y - Centre(*row).y) < 6.0f;
        });
        ASSERT_NE(button, changes.end()) << label;
        Click(Centre(*button));
        Frame();
    }
    /// A key held long enough for a capture to take it, then released.
    static void Press(std::string_view key) {
        engine::ScriptedInput::PressKey(key);
        Frame();
        engine::PlayerLoop::RunFrame(0.125);
        engine::ScriptedInput::ReleaseKey(key);
        Frame();
    }
    static const GameInput::BindingSlot& Slot(std::string_view action, bool controller) {
        return *GameInput::FindBinding(action, controller);
    }
};

TEST_F(ControlsPanelTest, TheListLeavesOutGrenadeAndTheLastTwoToolsAndSplitsTheMenuActions) {
    OpenControls();
    EXPECT_FALSE(ControlsPanel::ShowsController());
    EXPECT_EQ(SettingsPanel::NavigationScope(), "bindings-False-False");
    ASSERT_FALSE(ControlsPanel::Rows().empty());
    for (const auto* slot : ControlsPanel::Rows()) {
        EXPECT_NE(slot->Action, "Grenade");
        EXPECT_NE(slot->Action, "Tool5");
        EXPECT_NE(slot->Action, "Tool6");
        EXPECT_FALSE(slot->Controller);
        EXPECT_FALSE(slot->Menu);
    }
    ClickText("Menus & skill tree");
    Frame();
    for (const auto* slot : ControlsPanel::Rows()) {
        EXPECT_TRUE(slot->Menu) << slot->Label;
    }
    ClickText("Controller");
    Frame();
    EXPECT_EQ(SettingsPanel::NavigationScope(), "bindings-True-True");
    ClickText("Gameplay");
    EXPECT_EQ(SettingsPanel::NavigationScope(), "bindings-True-False");
}

TEST_F(ControlsPanelTest, ChangeThenAPressedKeyAppliesIt) {
    OpenControls();
    const std::string label = Slot("Interact", false).Label;
    Change(label);
    ASSERT_TRUE(GameInput::IsRebinding());
    EXPECT_EQ(SettingsPanel::NavigationScope(), "binding-capture");
    EXPECT_NE(Drawn("Press a key or mouse button"), nullptr);
    EXPECT_NE(Drawn("Cancel [10s]"), nullptr);
    Frames(90);
    EXPECT_NE(Drawn("Cancel [9s]"), nullptr) << "counting down";
    Press("k");
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_EQ(Slot("Interact", false).Path(), "<Keyboard>/k");
    Frame();
    EXPECT_NE(Drawn(label + " updated."), nullptr);
}

TEST_F(ControlsPanelTest, AKeyUsedByTwoSlotsOffersNoSwap) {
    OpenControls();
    ASSERT_TRUE(GameInput::SetBinding(&Slot("Tool1", false), "<Keyboard>/k", true));
    ASSERT_TRUE(GameInput::SetBinding(&Slot("Tool2", false), "<Keyboard>/k", true));
    Frame();
    Change(Slot("Interact", false).Label);
    Press("k");
    ASSERT_NE(GameInput::PendingBinding(), nullptr);
    ASSERT_EQ(GameInput::PendingConflicts().size(), 2u);
    Frame();
    EXPECT_EQ(SettingsPanel::NavigationScope(), "binding-conflict");
    EXPECT_NE(Drawn("Input already used"), nullptr);
    EXPECT_FALSE(GameInput::CanSwapPending());
    const std::string both = Slot("Tool1", false).Label + ", " + Slot("Tool2", false).Label + ".";
    const auto texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(both) != std::string::npos;
    })) << both;
    // Swap is disabled: a click on it changes nothing.
    ClickText("Swap");
    EXPECT_NE(GameInput::PendingBinding(), nullptr);
    Back();
    EXPECT_EQ(GameInput::PendingBinding(), nullptr) << "Back drops the pending binding";
    EXPECT_TRUE(SettingsPanel::ControlsOpen()) << "and leaves the screen open";
}

TEST_F(ControlsPanelTest, SubmitOntoAKeyABackActionUsesDisablesUseAnyway) {
    OpenControls();
    ClickText("Menus & skill tree");
    Frame();
    Change(Slot("Submit", false).Label);
    EXPECT_NE(Drawn("Press a key"), nullptr);
    Press("q");
    ASSERT_NE(GameInput::PendingBinding(), nullptr);
    Frame();
    EXPECT_FALSE(GameInput::CanUsePending());
    const auto texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("These controls need different inputs. Swap them or cancel.") != std::string::npos;
    }));
    ClickText("Use anyway");
    EXPECT_NE(GameInput::PendingBinding(), nullptr) << "disabled";
    ClickText("Cancel  [Esc]");
    EXPECT_EQ(GameInput::PendingBinding(), nullptr);
}

TEST_F(ControlsPanelTest, ResetRestoresTheDefaultControls) {
    OpenControls();
    ASSERT_TRUE(GameInput::SetBinding(&Slot("Interact", false), "<Keyboard>/k", true));
    ClickText("Reset all bindings");
    Frame();
    EXPECT_EQ(SettingsPanel::NavigationScope(), "binding-reset");
    // Its Cancel carries the Back prompt (the pad's B) as every other dialog's Cancel does.
    EXPECT_NE(Drawn("Cancel  [Esc]"), nullptr);
    ClickText("Reset");
    EXPECT_FALSE(ControlsPanel::ResetOpen());
    EXPECT_EQ(Slot("Interact", false).Path(), Slot("Interact", false).DefaultPath);
    Frame();
    EXPECT_NE(Drawn("Default controls restored."), nullptr);
}

TEST_F(ControlsPanelTest, ClosingTheDialogCancelsARunningCapture) {
    OpenControls();
    Change(Slot("Interact", false).Label);
    ASSERT_TRUE(GameInput::IsRebinding());
    SettingsPanel::Flush();
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_FALSE(SettingsPanel::ControlsOpen());
}

} // namespace
} // namespace velmora::test
