#include "PromptDrawingTestFixture.h"

#include "input/GameMenuInput.h"
#include "presentation/PresentationServices.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultUI.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::ScriptedInput;

/// A screen of three kit buttons driven through the real input: each step is one frame of input with its
/// snapshot, then the screen's interface passes (an input event, layout and drawing).
class GameMenuInputTest : public PromptDrawingTest {
protected:
    void SetUp() override {
        PromptDrawingTest::SetUp();
        MenuNavigation::Reset();
        GameMenuInput::Register();
    }
    void TearDown() override {
        PresentationServices::Reset();
        MenuNavigation::Reset();
        PromptDrawingTest::TearDown();
    }

    void Step() {
        Frame();
        const auto screen = [this] {
            MenuNavigation::Begin("menu");
            for (int i = 0; i < 3; ++i) {
                const Rect rect{500.0f, 200.0f + 80.0f * static_cast<float>(i), 280.0f, 56.0f};
                if (VaultUI::ActionButton(rect, "Button", VaultUI::Button(), false, false)) {
                    Activations.push_back(i);
                }
            }
            MenuNavigation::End();
        };
        Pass(engine::gui::Event::MouseMove(engine::Vector2{-1.0f, -1.0f}, engine::Vector2{0.0f, 0.0f}), screen);
        Paint(screen);
    }
    void TapKey(std::string_view key) {
        ScriptedInput::PressKey(key);
        Step();
        Step();
        ScriptedInput::ReleaseKey(key);
        Step();
    }
    void TapPad(engine::InputDevice& pad, std::string_view control) {
        ScriptedInput::PressButton(pad, control);
        Step();
        Step();
        ScriptedInput::ReleaseButton(pad, control);
        Step();
    }

    std::vector<int> Activations;
};

TEST_F(GameMenuInputTest, ArrowsAndTheDpadMoveTheFocusAndEnterAndSouthActivateOnce) {
    Step();
    Step();
    TapKey("downArrow");
    TapKey("enter");
    EXPECT_EQ(Activations, (std::vector<int>{1}));
    TapKey("numpadEnter");
    EXPECT_EQ(Activations, (std::vector<int>{1, 1}));

    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad");
    TapPad(pad, "dpad/down");
    TapPad(pad, "buttonSouth");
    EXPECT_EQ(Activations, (std::vector<int>{1, 1, 2}));
    TapPad(pad, "dpad/up");
    TapPad(pad, "dpad/up");
    TapPad(pad, "buttonSouth");
    EXPECT_EQ(Activations, (std::vector<int>{1, 1, 2, 0}));
}

TEST_F(GameMenuInputTest, AltWithEnterActivatesNothingNeitherByKeyNorByPad) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad");
    Step();
    Step();
    ScriptedInput::PressKey("leftAlt");
    Step();
    TapKey("enter");
    ScriptedInput::PressKey("enter");
    Step();
    TapPad(pad, "buttonSouth");
    EXPECT_TRUE(Activations.empty());
    ScriptedInput::ReleaseKey("enter");
    ScriptedInput::ReleaseKey("leftAlt");
    Step();
    TapPad(pad, "buttonSouth");
    EXPECT_EQ(Activations, (std::vector<int>{0}));
}

} // namespace
} // namespace velmora::test
