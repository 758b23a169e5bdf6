// The input service under presses shorter than a frame, through SDL events: the menu step counts every press of a
// direction within one frame, and the readers of held state (walking, holding E) see one frame of it.
#include "GameInputTestFixture.h"

#include "engine/input/SdlInputTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Vector2;

class GameInputShortPressTest : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        StartGameInput();
    }
    void TearDown() override {
        StopGameInput();
        SdlInputTest::TearDown();
    }
};

/// One frame's menu step.
struct Step {
    Vector2 pulse;
    int steps;
};

struct NavigationCase {
    const char* name;
    /// Down (true) and up (false) events of the direction within one frame.
    std::vector<bool> events;
    /// The direction is already held (and has stepped) before that frame.
    bool heldBefore;
    Step frame;
    Step next;
};

constexpr Vector2 Down{0.0f, 1.0f};
constexpr Vector2 None{0.0f, 0.0f};

const std::vector<NavigationCase>& NavigationCases() {
    static const std::vector<NavigationCase> cases{
        {"down-up", {true, false}, false, {Down, 1}, {None, 0}},
        {"down-up-down-up", {true, false, true, false}, false, {Down, 2}, {None, 0}},
        {"down-up-down", {true, false, true}, false, {Down, 2}, {None, 0}},
        {"up-down-up of a held direction", {false, true, false}, true, {Down, 1}, {None, 0}},
    };
    return cases;
}

TEST_F(GameInputShortPressTest, TheMenuStepCountsEveryArrowKeyAndDpadPressWithinOneFrame) {
    const SDL_JoystickID pad = AttachPad();
    ASSERT_GE(pad, 0) << SDL_GetError();
    const std::vector<std::pair<const char*, std::function<void(bool)>>> sources{
        {"arrow key", [](bool down) { PushKey(SDL_SCANCODE_DOWN, down); }},
        {"D-pad", [pad](bool down) { PushPadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, down); }},
    };
    for (const auto& [label, push] : sources) {
        for (const NavigationCase& row : NavigationCases()) {
            SCOPED_TRACE(std::string(label) + ": " + row.name);
            if (row.heldBefore) {
                push(true);
                PollAndFrame();
                ASSERT_EQ(GameInput::NavigationPulse(), Down);
            }
            for (const bool down : row.events) {
                push(down);
            }
            PollAndFrame();
            EXPECT_EQ(GameInput::NavigationPulse(), row.frame.pulse);
            EXPECT_EQ(GameInput::NavigationSteps(), row.frame.steps);
            PollAndFrame();
            EXPECT_EQ(GameInput::NavigationPulse(), row.next.pulse);
            EXPECT_EQ(GameInput::NavigationSteps(), row.next.steps);
            push(false);
            PollAndFrame();
            PollAndFrame();
        }
    }
    DetachPad();
}

TEST_F(GameInputShortPressTest, HeldReadersSeeATapShorterThanAFrameForThatFrame) {
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_W, false);
    PushKey(SDL_SCANCODE_E, true);
    PushKey(SDL_SCANCODE_E, false);
    PushMouseButton(SDL_BUTTON_LEFT, true);
    PushMouseButton(SDL_BUTTON_LEFT, false);
    PollAndFrame();
    EXPECT_EQ(GameInput::Move(), (Vector2{0.0f, 1.0f}));
    EXPECT_TRUE(GameInput::Pressed("Interact"));
    EXPECT_TRUE(GameInput::Held("Interact"));
    EXPECT_TRUE(GameInput::Held("Primary"));
    EXPECT_FALSE(GameInput::Released("Primary"));
    PollAndFrame();
    EXPECT_EQ(GameInput::Move(), (Vector2{0.0f, 0.0f}));
    EXPECT_FALSE(GameInput::Held("Interact"));
    EXPECT_TRUE(GameInput::Released("Interact"));
    EXPECT_TRUE(GameInput::Released("Primary"));
}

TEST_F(GameInputShortPressTest, TwoSubmitPressesInOneFrameArePressedOnce) {
    for (int i = 0; i < 2; ++i) {
        PushKey(SDL_SCANCODE_RETURN, true);
        PushKey(SDL_SCANCODE_RETURN, false);
    }
    PollAndFrame();
    EXPECT_TRUE(GameInput::Pressed("Submit"));
    PollAndFrame();
    EXPECT_FALSE(GameInput::Pressed("Submit"));
}

} // namespace
} // namespace velmora::test
