// Presses shorter than a frame, through SDL events: whatever goes down and up between two input updates is pressed in
// the first update, held through it and released in the next, for keys, mouse buttons and pad buttons alike.
#include "SdlInputTestFixture.h"

#include "engine/input/InputAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::InputAction;
using engine::InputActionType;

enum class Source { Key, MouseButton, PadButton };

/// What the action reports in one update.
struct Seen {
    bool pressed;
    int presses;
    bool held;
    bool released;
};

struct ShortPressCase {
    const char* name;
    /// Down (true) and up (false) events inside one update.
    std::vector<bool> events;
    /// The control is already held before that update.
    bool heldBefore;
    Seen update;
    Seen next;
    /// Performed notifications raised in the update.
    int performed;
};

const std::vector<ShortPressCase>& Cases() {
    static const std::vector<ShortPressCase> cases{
        {"down-up", {true, false}, false, {true, 1, true, false}, {false, 0, false, true}, 1},
        {"down-up-down-up", {true, false, true, false}, false, {true, 2, true, false}, {false, 0, false, true}, 2},
        {"down-up-down", {true, false, true}, false, {true, 2, true, false}, {false, 0, true, false}, 2},
        {"up-down-up of a held control", {false, true, false}, true, {true, 1, true, true}, {false, 0, false, true}, 1},
    };
    return cases;
}

class ShortPressTest : public SdlInputTest {
protected:
    /// Pushes one down or up event of `source` (the pad's south button on the pad `pad`).
    void Push(Source source, bool down) const {
        switch (source) {
        case Source::Key:
            PushKey(SDL_SCANCODE_E, down);
            break;
        case Source::MouseButton:
            PushMouseButton(SDL_BUTTON_LEFT, down);
            break;
        case Source::PadButton:
            PushPadButton(pad, SDL_CONTROLLER_BUTTON_A, down);
            break;
        }
    }

    static Seen Read(const InputAction& action) {
        return {action.WasPressedThisFrame(), action.PressCountThisFrame(), action.IsPressed(),
                action.WasReleasedThisFrame()};
    }

    void Check(Source source, const char* label) {
        for (const ShortPressCase& row : Cases()) {
            SCOPED_TRACE(std::string(label) + ": " + row.name);
            InputAction action("Interact", InputActionType::Button, "Button");
            action.AddBinding("<Keyboard>/e");
            action.AddBinding("<Mouse>/leftButton");
            action.AddBinding("<Gamepad>/buttonSouth");
            action.Enable();
            if (row.heldBefore) {
                Push(source, true);
                PollAndFrame();
            }
            int performed = 0;
            engine::Subscription counting =
                action.Performed().Subscribe([&performed](const engine::InputActionContext&) { ++performed; });
            for (const bool down : row.events) {
                Push(source, down);
            }
            PollAndFrame();
            const Seen update = Read(action);
            PollAndFrame();
            const Seen next = Read(action);
            EXPECT_EQ(update.pressed, row.update.pressed);
            EXPECT_EQ(update.presses, row.update.presses);
            EXPECT_EQ(update.held, row.update.held);
            EXPECT_EQ(update.released, row.update.released);
            EXPECT_EQ(next.pressed, row.next.pressed);
            EXPECT_EQ(next.held, row.next.held);
            EXPECT_EQ(next.released, row.next.released);
            EXPECT_EQ(performed, row.performed);
            // Let go of whatever the case left held before the next one.
            Push(source, false);
            PollAndFrame();
            PollAndFrame();
        }
    }

    SDL_JoystickID pad = -1;
};

TEST_F(ShortPressTest, AKeyPressedWithinOneUpdate) {
    Check(Source::Key, "key");
}

TEST_F(ShortPressTest, AMouseButtonPressedWithinOneUpdate) {
    Check(Source::MouseButton, "mouse button");
}

TEST_F(ShortPressTest, APadButtonPressedWithinOneUpdate) {
    pad = AttachPad();
    ASSERT_GE(pad, 0) << SDL_GetError();
    Check(Source::PadButton, "pad button");
    DetachPad();
}

TEST_F(ShortPressTest, AValueActionKeepsATappedDirectionForOneUpdate) {
    InputAction navigate("Navigate", InputActionType::Value, "Vector2");
    navigate.AddCompositeBinding(engine::InputCompositeKind::TwoDimensional)
        .With("Up", "<Keyboard>/upArrow")
        .With("Down", "<Keyboard>/downArrow");
    navigate.Enable();
    PushKey(SDL_SCANCODE_DOWN, true);
    PushKey(SDL_SCANCODE_DOWN, false);
    PollAndFrame();
    EXPECT_EQ(navigate.ReadValueVector2(), (engine::Vector2{0.0f, -1.0f}));
    EXPECT_EQ(navigate.PressCountThisFrame(), 1);
    PollAndFrame();
    EXPECT_EQ(navigate.ReadValueVector2(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_TRUE(navigate.WasReleasedThisFrame());
}

} // namespace
} // namespace velmora::test
