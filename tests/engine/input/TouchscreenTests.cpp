#include "InputTestFixture.h"

#include "engine/input/ScriptedInput.h"
#include "engine/input/Touchscreen.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vector2;

using TouchscreenTest = InputTest;

TEST_F(TouchscreenTest, ATouchBeginsMovesStaysEndsAndIsGone) {
    engine::Touchscreen& screen = ScriptedInput::ConnectTouchscreen();
    EXPECT_EQ(screen.Kind(), engine::InputDeviceKind::Touchscreen);
    const int touch = ScriptedInput::BeginTouch(Vector2{10.0f, 20.0f});
    Frame();
    ASSERT_EQ(screen.Touches().size(), 1u);
    EXPECT_EQ(screen.Touches()[0].TouchId, touch);
    EXPECT_EQ(screen.Touches()[0].Phase, TouchPhase::Began);

    ScriptedInput::MoveTouch(touch, Vector2{15.0f, 18.0f});
    Frame();
    EXPECT_EQ(screen.Touches()[0].Phase, TouchPhase::Moved);
    EXPECT_EQ(screen.Touches()[0].Delta, (Vector2{5.0f, -2.0f}));
    EXPECT_EQ(screen.Touches()[0].StartPosition, (Vector2{10.0f, 20.0f}));

    Frame();
    EXPECT_EQ(screen.Touches()[0].Phase, TouchPhase::Stationary);
    EXPECT_EQ(screen.Touches()[0].Delta, (Vector2{0.0f, 0.0f}));

    ScriptedInput::EndTouch(touch, Vector2{15.0f, 18.0f});
    Frame();
    EXPECT_EQ(screen.Touches()[0].Phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(screen.Touches().empty());
}

TEST_F(TouchscreenTest, SeveralFingersKeepTheirOwnIdsAndOrder) {
    engine::Touchscreen& screen = ScriptedInput::ConnectTouchscreen();
    const int first = ScriptedInput::BeginTouch(Vector2{1.0f, 1.0f});
    const int second = ScriptedInput::BeginTouch(Vector2{2.0f, 2.0f});
    Frame();
    ScriptedInput::CancelTouch(first, Vector2{1.0f, 1.0f});
    const int third = ScriptedInput::BeginTouch(Vector2{3.0f, 3.0f});
    Frame();
    ASSERT_EQ(screen.Touches().size(), 3u);
    EXPECT_EQ(screen.Touches()[0].Phase, TouchPhase::Canceled);
    EXPECT_EQ(screen.Touches()[1].TouchId, second);
    EXPECT_EQ(screen.Touches()[2].TouchId, third);
    EXPECT_NE(third, first) << "ids are never reused";
    Frame();
    EXPECT_EQ(screen.Touches().size(), 2u);
}

} // namespace
} // namespace velmora::test
