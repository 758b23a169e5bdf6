#include "GameInputTestFixture.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::PlayerPrefs;
using engine::ScriptedInput;

class GameInputRebindingTest : public GameInputTest {
protected:
    /// Captures `key` for a keyboard slot: pressed, the short wait for a better candidate, released.
    static void CaptureKey(const GameInput::BindingSlot& slot, std::string_view key) {
        GameInput::BeginRebind(slot);
        ScriptedInput::PressKey(key);
        Frame();
        Frame(0.125);
        ScriptedInput::ReleaseKey(key);
        Frame();
    }
    static std::vector<std::string> PendingConflictIds() {
        std::vector<std::string> ids;
        for (const GameInput::BindingSlot* slot : GameInput::PendingConflicts()) {
            ids.push_back(slot->Id);
        }
        return ids;
    }
};

struct ConflictCase {
    const char* action;
    const char* part; // null for none
    const char* key;
    std::vector<std::string> conflicts;
    bool canSwap;
    bool canUse;
};

TEST_F(GameInputRebindingTest, CapturedKeysConflictOnlyWithShownSlotsOfASharedContext) {
    const ConflictCase cases[] = {
        {"Jump", nullptr, "f", {"Relocate||<Keyboard>/f"}, true, true},
        {"Interact", nullptr, "p", {}, false, false}, // Prerequisite is menu-only: applied at once
        {"Pause", nullptr, "enter", {"Submit||<Keyboard>/enter"}, true, false},
        {"Move", "Up", "s", {"Move|Down|<Keyboard>/s"}, true, false},
        {"QuickBuy", "Button", "e", {}, false, false},                       // QuickBuy never conflicts
        {"Interact", nullptr, "g", {}, false, false},                        // the hidden Grenade slot does not count
        {"NextTool", nullptr, "e", {"Interact||<Keyboard>/e"}, false, true}, // no path of its own to swap
        // Proficiencies could not take the left button, so no swap is offered.
        {"Primary", nullptr, "q", {"Proficiencies||<Keyboard>/q"}, false, true},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.key);
        GameInput::ResetBindings();
        Frames(2);
        const GameInput::BindingSlot& slot = c.part != nullptr ? Slot(c.action, false, c.part) : Slot(c.action, false);
        CaptureKey(slot, c.key);
        EXPECT_FALSE(GameInput::IsRebinding());
        const std::string path = std::string("<Keyboard>/") + c.key;
        if (c.conflicts.empty()) {
            EXPECT_EQ(GameInput::PendingBinding(), nullptr);
            EXPECT_EQ(slot.Path(), path) << "applied at once";
            EXPECT_EQ(GameInput::BindingMessage(), slot.Label + " updated.");
            continue;
        }
        EXPECT_EQ(GameInput::PendingBinding(), &slot);
        EXPECT_EQ(GameInput::PendingPath(), path);
        EXPECT_EQ(PendingConflictIds(), c.conflicts);
        EXPECT_EQ(GameInput::CanSwapPending(), c.canSwap);
        EXPECT_EQ(GameInput::CanUsePending(), c.canUse);
        EXPECT_EQ(slot.Path(), slot.DefaultPath) << "waits for the dialog";
    }
}

TEST_F(GameInputRebindingTest, CapturingPForInteractReportsTheLabelUpdated) {
    CaptureKey(Slot("Interact", false), "p");
    EXPECT_EQ(GameInput::BindingMessage(), "Interact / Deposit updated.");
}

TEST_F(GameInputRebindingTest, KeepingBothStoresOnlyTheChangedSlot) {
    CaptureKey(Slot("Jump", false), "f");
    GameInput::AcceptPendingBinding(false);
    EXPECT_EQ(Slot("Jump", false).Path(), "<Keyboard>/f");
    EXPECT_EQ(Slot("Relocate", false).Path(), "<Keyboard>/f");
    EXPECT_EQ(GameInput::BindingMessage(), "Jump / Hover updated.");
    EXPECT_EQ(GameInput::PendingBinding(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString(GameInput::BindingSaveKey),
              R"({"bindings":[{"id":"Jump||<Keyboard>/space","path":"<Keyboard>/f"}]})");
}

TEST_F(GameInputRebindingTest, ASwapStoresBothSlotsAndTheDocumentReadsBack) {
    CaptureKey(Slot("Jump", false), "f");
    GameInput::AcceptPendingBinding(true);
    EXPECT_EQ(Slot("Jump", false).Path(), "<Keyboard>/f");
    EXPECT_EQ(Slot("Relocate", false).Path(), "<Keyboard>/space");
    const std::string stored = PlayerPrefs::GetString(GameInput::BindingSaveKey);
    EXPECT_EQ(stored, R"({"bindings":[{"id":"Jump||<Keyboard>/space","path":"<Keyboard>/f"},)"
                      R"({"id":"Relocate||<Keyboard>/f","path":"<Keyboard>/space"}]})");
    GameInput::Reset();
    GameInput::Ensure();
    EXPECT_EQ(Slot("Relocate", false).Path(), "<Keyboard>/space");
    EXPECT_EQ(GameInput::SaveBindings(), stored);
}

TEST_F(GameInputRebindingTest, ARefusedResolutionChangesNothing) {
    CaptureKey(Slot("Primary", false), "q");
    GameInput::AcceptPendingBinding(true);
    EXPECT_EQ(Slot("Primary", false).Path(), "<Mouse>/leftButton");
    EXPECT_EQ(Slot("Proficiencies", false).Path(), "<Keyboard>/q");
    EXPECT_NE(GameInput::PendingBinding(), nullptr) << "the dialog stays open";
    GameInput::CancelPendingBinding();
    EXPECT_EQ(GameInput::PendingBinding(), nullptr);
    EXPECT_TRUE(GameInput::PendingConflicts().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(GameInput::BindingSaveKey));
}

TEST_F(GameInputRebindingTest, TheSecondsRemainingCountDownToOneBeforeTheTimeOut) {
    GameInput::BeginRebind(Slot("Jump", false));
    EXPECT_EQ(GameInput::RebindSecondsRemaining(), 10);
    EXPECT_EQ(GameInput::CaptureCancelPath(), "<Keyboard>/escape");
    EXPECT_EQ(GameInput::CapturingBinding(), &Slot("Jump", false));
    Frame(0.5);
    EXPECT_EQ(GameInput::RebindSecondsRemaining(), 10);
    for (int expected = 9; expected >= 1; --expected) {
        Frame(1.0);
        EXPECT_EQ(GameInput::RebindSecondsRemaining(), expected);
    }
    Frame(0.5);
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_EQ(GameInput::RebindSecondsRemaining(), 0);
    EXPECT_EQ(GameInput::BindingMessage(), "Rebinding cancelled.");
    EXPECT_EQ(GameInput::CapturingBinding(), nullptr);
    EXPECT_EQ(GameInput::CaptureCancelPath(), "");
}

TEST_F(GameInputRebindingTest, EscapeCancelsAPadCaptureAndBlocksUntilItIsLetGo) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    GameInput::BeginRebind(Slot("Jump", true));
    EXPECT_EQ(GameInput::CaptureCancelPath(), "<Gamepad>/buttonEast");
    ScriptedInput::PressKey("escape");
    Frame();
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_EQ(GameInput::BindingMessage(), "Rebinding cancelled.");
    Frames(3);
    EXPECT_TRUE(GameInput::InputBlocked()) << "Escape is still held";
    EXPECT_FALSE(GameInput::Held("Pause"));
    ScriptedInput::ReleaseKey("escape");
    Frame();
    EXPECT_FALSE(GameInput::InputBlocked());
    EXPECT_FALSE(GameInput::Pressed("Pause"));
    EXPECT_EQ(Slot("Jump", true).Path(), "<Gamepad>/buttonSouth");
    EXPECT_EQ(GameInput::ActiveGamepad(), nullptr) << "the pad was never used";
    EXPECT_EQ(pad.Control("buttonEast").ReadValue(), 0.0f);
}

TEST_F(GameInputRebindingTest, HoldingStartForSixTenthsOfASecondCancelsAPadCapture) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    GameInput::BeginRebind(Slot("Jump", true));
    ScriptedInput::PressButton(pad, "start");
    Frame();
    Frame(0.25);
    Frame(0.25);
    EXPECT_TRUE(GameInput::IsRebinding()) << "held 0.5 s";
    Frame(0.125);
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_EQ(GameInput::BindingMessage(), "Rebinding cancelled.");
    EXPECT_EQ(Slot("Jump", true).Path(), "<Gamepad>/buttonSouth");
    Frame();
    EXPECT_TRUE(GameInput::InputBlocked()) << "until start is let go";
    ScriptedInput::ReleaseButton(pad, "start");
    Frame();
    EXPECT_FALSE(GameInput::InputBlocked());
    EXPECT_FALSE(GameInput::Pressed("Pause"));
}

TEST_F(GameInputRebindingTest, APadCaptureEndedWithTheEastButtonGatesInputUntilItIsReleased) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    GameInput::BeginRebind(Slot("Jump", true));
    EXPECT_TRUE(GameInput::InputBlocked()) << "while the capture runs";
    ScriptedInput::PressButton(pad, "buttonEast");
    Frame();
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_TRUE(GameInput::InputBlocked()) << "through the next snapshot";
    Frames(4);
    EXPECT_TRUE(GameInput::InputBlocked()) << "while the east button is held";
    EXPECT_FALSE(GameInput::Held("Cancel"));
    ScriptedInput::ReleaseButton(pad, "buttonEast");
    Frame();
    EXPECT_FALSE(GameInput::InputBlocked());
    EXPECT_FALSE(GameInput::Pressed("Cancel"));
    TapButton(pad, "buttonSouth");
    EXPECT_EQ(Slot("Jump", true).Path(), "<Gamepad>/buttonSouth");
}

TEST_F(GameInputRebindingTest, APadCaptureTakesTheGenericPathOfAnyPadModel) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("DualSenseGamepad");
    GameInput::BeginRebind(Slot("Interact", true));
    ScriptedInput::PressButton(pad, "rightStickPress");
    Frame();
    Frame(0.5);
    Frame(0.5);
    ASSERT_FALSE(GameInput::IsRebinding());
    ASSERT_NE(GameInput::PendingBinding(), nullptr) << "Relocate uses the right stick press";
    EXPECT_EQ(GameInput::PendingPath(), "<Gamepad>/rightStickPress");
    EXPECT_TRUE(GameInput::UsesController());
    EXPECT_EQ(GameInput::ActiveGamepad(), &pad);
}

TEST_F(GameInputRebindingTest, ExcludedControlsAreNeverCaptured) {
    GameInput::BeginRebind(Slot("Jump", false));
    ScriptedInput::Scroll(engine::Vector2{0.0f, 1.0f});
    ScriptedInput::MoveMouse(engine::Vector2{30.0f, 4.0f});
    Frame();
    Frame(0.125);
    EXPECT_TRUE(GameInput::IsRebinding()) << "the wheel and mouse motion are excluded";
    GameInput::CancelRebind();
    Frames(2);

    GameInput::BeginRebind(Slot("Submit", false));
    ScriptedInput::PressMouseButton("rightButton");
    Frame();
    Frame(0.125);
    EXPECT_TRUE(GameInput::IsRebinding()) << "Submit takes no mouse button";
    ScriptedInput::ReleaseMouseButton("rightButton");
    GameInput::CancelRebind();
    Frames(2);

    GameInput::BeginRebind(Slot("Cancel", false));
    ScriptedInput::PressMouseButton("leftButton");
    Frame();
    Frame(0.125);
    EXPECT_TRUE(GameInput::IsRebinding()) << "Cancel never takes the left button";
    ScriptedInput::PressMouseButton("middleButton");
    Frame();
    Frame(0.125);
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_EQ(Slot("Cancel", false).Path(), "<Mouse>/middleButton");
}

TEST_F(GameInputRebindingTest, RemovingThePadInUseCancelsTheCapture) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    TapButton(pad, "buttonNorth");
    GameInput::BeginRebind(Slot("Jump", true));
    ScriptedInput::Disconnect(pad);
    EXPECT_FALSE(GameInput::IsRebinding());
    EXPECT_EQ(GameInput::BindingMessage(), "Rebinding cancelled.");
    EXPECT_FALSE(GameInput::UsesController());
}

TEST_F(GameInputRebindingTest, LosingFocusDuringACaptureKeepsInputBlockedInOrder) {
    GameInput::BeginRebind(Slot("Jump", false));
    engine::Application::NotifyFocus(false);
    EXPECT_TRUE(GameInput::InputBlocked());
    GameInput::CancelRebind();
    engine::Application::NotifyFocus(true);
    EXPECT_TRUE(GameInput::InputBlocked()) << "through the next snapshot";
    Frame();
    EXPECT_TRUE(GameInput::InputBlocked());
    Frame();
    EXPECT_FALSE(GameInput::InputBlocked());
}

} // namespace
} // namespace velmora::test
