#include "GameInputTestFixture.h"

#include "engine/core/Application.h"
#include "engine/input/InputAction.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora::test {
namespace {

using engine::ScriptedInput;
using engine::Vector2;

struct KeyCase {
    const char* key;
    const char* action;
};

TEST_F(GameInputTest, APressIsReportedForExactlyOneSnapshotWhileTheHoldReadsLiveState) {
    const KeyCase cases[] = {{"space", "Jump"},   {"e", "Interact"}, {"q", "Proficiencies"}, {"escape", "Pause"},
                             {"enter", "Submit"}, {"3", "Tool3"},    {"home", "ResetTree"}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        ScriptedInput::PressKey(c.key);
        Frame();
        EXPECT_TRUE(GameInput::Pressed(c.action));
        EXPECT_TRUE(GameInput::Held(c.action));
        Frame();
        EXPECT_FALSE(GameInput::Pressed(c.action)) << "the press belongs to one snapshot";
        EXPECT_TRUE(GameInput::Held(c.action));
        ScriptedInput::ReleaseKey(c.key);
        Frame();
        EXPECT_TRUE(GameInput::Released(c.action));
        EXPECT_FALSE(GameInput::Held(c.action));
        Frame();
        EXPECT_FALSE(GameInput::Released(c.action));
    }
}

TEST_F(GameInputTest, HoldingTheLeftButtonOrTheRightTriggerIsPrimary) {
    ScriptedInput::PressMouseButton("leftButton");
    Frame();
    EXPECT_TRUE(GameInput::Pressed("Primary"));
    EXPECT_TRUE(GameInput::PerformedWithMouse("Primary"));
    ScriptedInput::ReleaseMouseButton("leftButton");
    Frame();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad");
    ScriptedInput::Set(pad.Control("rightTrigger"), 1.0f);
    Frame();
    EXPECT_TRUE(GameInput::Pressed("Primary"));
    EXPECT_TRUE(GameInput::Held("Primary"));
    EXPECT_FALSE(GameInput::PerformedWithMouse("Primary"));
}

TEST_F(GameInputTest, WAndDTogetherMoveAlongTheDiagonalAtLengthOne) {
    ScriptedInput::PressKey("w");
    ScriptedInput::PressKey("d");
    Frame();
    const Vector2 move = GameInput::Move();
    EXPECT_NEAR(glm::length(move), 1.0f, 1e-5f);
    EXPECT_NEAR(move.x, move.y, 1e-5f);
    EXPECT_GT(move.x, 0.0f);
}

TEST_F(GameInputTest, SticksGoThroughTheRadialDeadZone) {
    struct StickCase {
        float length;
        float expected;
    };
    const StickCase cases[] = {{0.2f, 0.0f}, {0.575f, 0.5f}, {0.95f, 1.0f}, {1.0f, 1.0f}};
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.length);
        // Along a diagonal, so the direction is kept as well as the length scaled.
        const Vector2 raw = Vector2{0.6f, 0.8f} * c.length;
        ScriptedInput::Set(pad.Control("leftStick"), raw);
        ScriptedInput::Set(pad.Control("rightStick"), raw);
        Frame();
        EXPECT_NEAR(glm::length(GameInput::Move()), c.expected, 1e-4f);
        EXPECT_NEAR(glm::length(GameInput::LookDelta(0.11f, 1.0f)), c.expected * 180.0f, 0.05f);
        if (c.expected > 0.0f) {
            EXPECT_NEAR(GameInput::Move().y / GameInput::Move().x, 0.8f / 0.6f, 1e-4f);
        }
    }
}

TEST_F(GameInputTest, StickNoiseInsideTheDeadZoneNeverSwitchesToThePad) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    const Vector2 noise[] = {{0.15f, 0.0f}, {0.1f, 0.11f}, {-0.15f, 0.0f}, {0.0f, 0.149f}};
    for (const Vector2& value : noise) {
        ScriptedInput::Set(pad.Control("leftStick"), value);
        ScriptedInput::Set(pad.Control("rightStick"), value);
        Frame();
    }
    EXPECT_FALSE(GameInput::UsesController());
    EXPECT_EQ(GameInput::DeviceRevision(), 0);
}

TEST_F(GameInputTest, ADpadPressSwitchesToThatPad) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    EXPECT_FALSE(GameInput::UsesController()) << "connecting alone does not switch";
    ScriptedInput::PressButton(pad, "dpad/up");
    Frame();
    EXPECT_TRUE(GameInput::UsesController());
    EXPECT_EQ(GameInput::ActiveGamepad(), &pad);
    EXPECT_EQ(GameInput::DeviceRevision(), 1);
}

TEST_F(GameInputTest, MouseJitterKeepsThePadWhileALargerMoveTakesOver) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    TapButton(pad, "buttonSouth");
    ASSERT_TRUE(GameInput::UsesController());

    ScriptedInput::MoveMouse(Vector2{1.0f, 0.0f});
    Frame();
    ScriptedInput::MoveMouse(Vector2{-1.0f, 0.5f});
    Frame();
    EXPECT_TRUE(GameInput::UsesController()) << "back and forth within 2 units";
    Frame(0.3);
    ScriptedInput::MoveMouse(Vector2{1.5f, 0.0f});
    Frame();
    Frame(0.3);
    ScriptedInput::MoveMouse(Vector2{1.5f, 0.0f});
    Frame();
    EXPECT_TRUE(GameInput::UsesController()) << "3 units, but not within 0.25 s";

    ScriptedInput::MoveMouse(Vector2{2.5f, 0.0f});
    Frame();
    EXPECT_FALSE(GameInput::UsesController());
    EXPECT_TRUE(GameInput::MouseWasLastInput());
    EXPECT_EQ(GameInput::ActiveGamepad(), nullptr);
}

TEST_F(GameInputTest, RemovingThePadInUseReturnsToKeyboardMode) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    TapButton(pad, "buttonNorth");
    ASSERT_TRUE(GameInput::UsesController());
    ScriptedInput::Disconnect(pad);
    EXPECT_FALSE(GameInput::UsesController());
    EXPECT_FALSE(GameInput::MouseWasLastInput());
}

TEST_F(GameInputTest, WithAltHeldEnterReportsNoSubmitAndNothingIsHeld) {
    ScriptedInput::PressKey("space");
    ScriptedInput::PressKey("leftAlt");
    Frame();
    ScriptedInput::PressKey("enter");
    Frame();
    EXPECT_TRUE(GameInput::DisplayModeShortcutActive());
    EXPECT_FALSE(GameInput::Pressed("Submit"));
    for (const GameInput::BindingSlot& slot : GameInput::Bindings()) {
        EXPECT_FALSE(GameInput::Held(slot.Action)) << slot.Action;
    }
    ScriptedInput::ReleaseKey("enter");
    Frame();
    EXPECT_FALSE(GameInput::DisplayModeShortcutActive());
    EXPECT_TRUE(GameInput::Held("Jump"));
}

TEST_F(GameInputTest, NavigationStepsAtOnceAfterAPauseAndThenEveryTenthOfASecond) {
    engine::Time::setTimeScale(0.0f); // the repeat runs in unscaled time, also while the game is paused
    ScriptedInput::PressKey("upArrow");
    Frame(0.0625);
    const Vector2 up{0.0f, -1.0f};
    EXPECT_EQ(GameInput::NavigationPulse(), up);
    EXPECT_EQ(GameInput::NavigationPulse(), up) << "the same step for every caller of the snapshot";
    // Seconds after the first step, and the step expected then.
    const std::pair<double, Vector2> steps[] = {
        {0.25, Vector2{0.0f}},
        {0.3125, Vector2{0.0f}},
        {0.375, up},
        {0.4375, Vector2{0.0f}},
        {0.5, up},
        {0.5625, Vector2{0.0f}},
        {0.625, up},
    };
    double elapsed = 0.0;
    for (const auto& [at, expected] : steps) {
        Frame(at - elapsed);
        elapsed = at;
        EXPECT_EQ(GameInput::NavigationPulse(), expected) << at;
    }
    ScriptedInput::ReleaseKey("upArrow");
    Frame();
    EXPECT_EQ(GameInput::NavigationPulse(), Vector2{0.0f});
}

TEST_F(GameInputTest, ADiagonalWithEqualAxesCountsAsVerticalAndSidewaysStepsAreHorizontal) {
    ScriptedInput::PressKey("downArrow");
    ScriptedInput::PressKey("leftArrow");
    Frame();
    EXPECT_EQ(GameInput::NavigationPulse(), (Vector2{0.0f, 1.0f}));
    ScriptedInput::ReleaseKey("downArrow");
    Frame();
    EXPECT_EQ(GameInput::NavigationPulse(), (Vector2{-1.0f, 0.0f})) << "a new direction steps at once";
}

TEST_F(GameInputTest, OneWheelNotchCyclesToolsForOneFrame) {
    ScriptedInput::Scroll(Vector2{0.0f, 1.0f});
    Frame();
    EXPECT_EQ(GameInput::ToolCycle(), 1);
    Frame();
    EXPECT_EQ(GameInput::ToolCycle(), 0);
    ScriptedInput::Scroll(Vector2{0.0f, -1.0f});
    Frame();
    EXPECT_EQ(GameInput::ToolCycle(), -1);
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::PressButton(pad, "rightShoulder");
    Frame();
    EXPECT_EQ(GameInput::ToolCycle(), 1);
}

TEST_F(GameInputTest, PageKeysScrollDetailsAndShiftWithRDrivesQuickBuyOverOverdrive) {
    ScriptedInput::PressKey("pageDown");
    Frame();
    EXPECT_EQ(GameInput::DetailScroll(), (Vector2{0.0f, -1.0f}));
    ScriptedInput::ReleaseKey("pageDown");
    ScriptedInput::PressKey("r");
    Frame();
    EXPECT_TRUE(GameInput::Pressed("Overdrive"));
    EXPECT_FALSE(GameInput::QuickBuyConsumesOverdrive());
    ScriptedInput::ReleaseKey("r");
    Frame();
    ScriptedInput::PressKey("leftShift");
    ScriptedInput::PressKey("r");
    Frame();
    EXPECT_TRUE(GameInput::Pressed("QuickBuy"));
    EXPECT_TRUE(GameInput::QuickBuyConsumesOverdrive());
}

TEST_F(GameInputTest, AnUnfocusedWindowBlocksEveryQuery) {
    engine::Application::NotifyFocus(false);
    ScriptedInput::PressKey("space");
    ScriptedInput::PressKey("pageUp");
    Frame();
    EXPECT_TRUE(GameInput::InputBlocked());
    EXPECT_FALSE(GameInput::Pressed("Jump"));
    EXPECT_FALSE(GameInput::Held("Jump"));
    EXPECT_EQ(GameInput::DetailScroll(), Vector2{0.0f});
    engine::Application::NotifyFocus(true);
    Frame();
    EXPECT_TRUE(GameInput::Held("Jump"));
}

TEST_F(GameInputTest, AnUnknownActionIsNeitherPressedNorHeldAndCannotBeFetched) {
    ScriptedInput::PressKey("space");
    Frame();
    EXPECT_FALSE(GameInput::Pressed("jump")) << "names are compared exactly";
    EXPECT_FALSE(GameInput::Held("Jumping"));
    EXPECT_FALSE(GameInput::Released("Jumping"));
    EXPECT_FALSE(GameInput::PerformedWithMouse("Jumping"));
    EXPECT_THROW(GameInput::GetAction("Jumping"), std::invalid_argument);
    EXPECT_EQ(GameInput::GetAction("Jump").Name(), "Jump");
}

TEST_F(GameInputTest, EachRenderedFrameTakesOneSnapshot) {
    Frames(3);
    EXPECT_EQ(GameInput::FrameStamp(), 3);
    engine::InputSystem::Update(engine::InputUpdateType::Fixed);
    EXPECT_EQ(GameInput::FrameStamp(), 3) << "only the per-frame update counts";
}

TEST_F(GameInputTest, ActionLabelsAreTheEnglishTextsAndActionsWithoutOneGiveTheirName) {
    EXPECT_EQ(GameInput::ActionLabel("Jump"), "Jump / Hover");
    EXPECT_EQ(GameInput::ActionLabel("Tool4"), "Equip Pocket Bank");
    EXPECT_EQ(GameInput::ActionLabel("DetailScroll"), "Scroll details / Lists");
    EXPECT_EQ(GameInput::ActionLabel("MouseLook"), "MouseLook");
    EXPECT_EQ(GameInput::ActionLabel("KeyboardActivity"), "KeyboardActivity");
}

} // namespace
} // namespace velmora::test
