#include "HudTestFixture.h"

#include "screens/hud/ToolReadoutStack.h"

#include "input/GameInput.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace velmora::test {
namespace {

/// The readouts below the crosshair painted once on a 1120 x 800 canvas, with the game's bindings as a case sets
/// them.
class ToolReadoutPrompts : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        OpenLevel();
    }
    void Paint(const ToolReadoutSnapshot& tools) {
        const auto draw = [&] {
            stack.Begin(1120.0f, 800.0f);
            stack.DrawStack(tools, run, false);
            stack.DrawAimAids(tools);
        };
        painted.Clear();
        engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
        engine::gui::GuiSystem::RunPass(repaint, draw, &painted);
    }
    bool Shows(std::string_view text) const {
        for (const auto& item : painted.Items()) {
            if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
                return true;
            }
        }
        return false;
    }
    /// The fills painted with their left edge at `x` (GUI units), in painting order.
    std::vector<engine::Rect> FillsAt(float x) const {
        std::vector<engine::Rect> found;
        for (const auto& item : painted.Items()) {
            if (item.kind != engine::gui::GuiDrawnKind::Text && std::abs(item.guiRect.x - x) < 0.01f) {
                found.push_back(item.guiRect);
            }
        }
        return found;
    }
    /// The pocket bank's line after a press with the bank already placed, over its second line.
    static ToolReadoutSnapshot PackUpMessage() {
        ToolReadoutSnapshot tools;
        auto& readout = tools.Readout.emplace();
        readout.Item = ItemId::Cyclone;
        readout.Label = "Hold F beside the mini-bank to pack it up";
        readout.Warning = true;
        readout.SecondaryKey = "F";
        readout.SecondaryLabel = "Hold to pack up";
        return tools;
    }

    ToolReadoutStack stack;
    engine::gui::GuiDrawList painted;
};

TEST_F(ToolReadoutPrompts, TheEquipmentMessageNamesTheKeyRelocateIsBoundTo) {
    Paint(PackUpMessage());
    EXPECT_TRUE(Shows("Hold F beside the mini-bank to pack it up")) << "the default binding";
    EXPECT_TRUE(Shows("Hold to pack up"));
    ASSERT_TRUE(GameInput::SetBinding(GameInput::FindBinding("Relocate", false), "<Keyboard>/h", false));
    Paint(PackUpMessage());
    EXPECT_TRUE(Shows("Hold H beside the mini-bank to pack it up"));
    EXPECT_FALSE(Shows("Hold F beside the mini-bank to pack it up"));
    EXPECT_TRUE(Shows("Hold to pack up"));
}

TEST_F(ToolReadoutPrompts, TheGripsTimingBarShowsWhileTheGripIsHeldAndFollowsItsNeedle) {
    ToolReadoutSnapshot tools;
    tools.Readout.emplace().Key = "mouse_right";
    Paint(tools);
    // The track starts 14 units into a plate centred 178 units left of the middle.
    const float track = 1120.0f / 2.0f - 178.0f + 14.0f;
    EXPECT_TRUE(FillsAt(track).empty()) << "no grip, no bar";
    tools.TwoHanded = ToolReadoutSnapshot::Timing{0.25f, 0.5f, 0.75f};
    Paint(tools);
    ASSERT_EQ(FillsAt(track).size(), 1u) << "the track";
    EXPECT_FLOAT_EQ(FillsAt(track)[0].width, ToolReadoutStack::TimingTrackWidth);
    const float sweetStart = track + ToolReadoutStack::TimingTrackWidth * 0.5f;
    EXPECT_FALSE(FillsAt(sweetStart).empty()) << "the sweet window";
    const float needle = track + ToolReadoutStack::TimingTrackWidth * 0.25f;
    EXPECT_FALSE(FillsAt(needle - 2.0f).empty()) << "the needle a quarter along";
    tools.TwoHanded->Needle = 1.0f;
    Paint(tools);
    EXPECT_TRUE(FillsAt(needle - 2.0f).empty());
    EXPECT_FALSE(FillsAt(track + ToolReadoutStack::TimingTrackWidth - 2.0f).empty()) << "resting at the end";
}

} // namespace
} // namespace velmora::test
