#include "HudTestFixture.h"

#include "screens/hud/ToolReadoutStack.h"

#include "run/RunSkillNodes.h"
#include "run/ToolSkills.h"

namespace velmora::test {
namespace {

class ToolReadoutStackTests : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        OpenLevel();
    }
    /// One painted pass of the stack and its aim aids for `tools` on a 1120 × 800 canvas.
    const engine::gui::GuiDrawList& Paint(const ToolReadoutSnapshot& tools, bool shopPreview) {
        const auto draw = [&] {
            stack.Begin(1120.0f, 800.0f);
            stack.DrawStack(tools, run, shopPreview);
            stack.DrawAimAids(tools);
        };
        painted.Clear();
        engine::gui::Event repaint = engine::gui::Event::Repaint(engine::Vector2{-1.0f, -1.0f});
        engine::gui::GuiSystem::RunPass(repaint, draw, &painted);
        return painted;
    }
    bool Shows(std::string_view text) const {
        for (const auto& item : painted.Items()) {
            if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
                return true;
            }
        }
        return false;
    }
    static ToolReadoutSnapshot Held(std::string label, std::string key, float progress = -1.0f) {
        ToolReadoutSnapshot tools;
        auto& readout = tools.Readout.emplace();
        readout.Item = ItemId::Shovel;
        readout.Label = std::move(label);
        readout.Key = std::move(key);
        readout.Progress = progress;
        return tools;
    }

    ToolReadoutStack stack;
    engine::gui::GuiDrawList painted;
};

TEST(ToolReadoutCells, FiveSegmentsAtFiftyNinePercentLightTwo) {
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
        lit += ToolReadoutStack::SegmentLit(0.59f, 5, i) ? 1 : 0;
    }
    EXPECT_EQ(lit, 2);
    EXPECT_TRUE(ToolReadoutStack::SegmentLit(1.0f, 5, 4));
}

TEST(ToolReadoutTiming, ASweetWindowNarrowerThanEightUnitsIsDrawnEightWide) {
    float a = 0.0f;
    float b = 0.0f;
    ToolReadoutStack::SweetZone(100.0f, 0.5f, 0.5f + 4.0f / 328.0f, a, b);
    EXPECT_FLOAT_EQ(a, 264.0f);
    EXPECT_FLOAT_EQ(b - a, 8.0f);
    ToolReadoutStack::SweetZone(100.0f, 0.25f, 0.75f, a, b);
    EXPECT_FLOAT_EQ(b - a, 164.0f);
}

TEST_F(ToolReadoutStackTests, AReadoutWithoutMeterOrKeysShowsNothingUnlessItWarns) {
    Paint(Held("Quiet", ""), false);
    EXPECT_FALSE(Shows("Quiet"));
    EXPECT_FLOAT_EQ(stack.Cursor(), 446.0f);
    ToolReadoutSnapshot warning = Held("Bag full", "");
    warning.Readout->Warning = true;
    Paint(warning, false);
    EXPECT_TRUE(Shows("Bag full"));
    EXPECT_FLOAT_EQ(stack.Cursor(), 446.0f + 28.0f);
}

TEST_F(ToolReadoutStackTests, AMeterAndTwoActionRowsStackBelowTheCrosshair) {
    ToolReadoutSnapshot tools = Held("Charge", "mouse_right", 0.4f);
    tools.Readout->SecondaryKey = "F";
    tools.Readout->SecondaryLabel = "Slam";
    Paint(tools, false);
    EXPECT_TRUE(Shows("Charge"));
    EXPECT_TRUE(Shows("Slam"));
    EXPECT_FLOAT_EQ(stack.Cursor(), 446.0f + 22.0f + 28.0f + 28.0f);
}

TEST_F(ToolReadoutStackTests, ThreeLiveOrbsStackThreeRowsOfCells) {
    ToolReadoutSnapshot tools = Held("Scoop", "mouse_left", 0.5f);
    tools.Orbs = {{1, 0}, {2, 3}, {3, 4}};
    Paint(tools, false);
    EXPECT_FLOAT_EQ(stack.Cursor(), 446.0f + 22.0f * 4.0f);
}

TEST_F(ToolReadoutStackTests, AShopPreviewHidesANonWarningReadoutButNotTheFlowPlate) {
    std::vector<SkillId> skills = run->CaptureSkills();
    const std::vector<SkillId> way = run->SkillLearningQueue(ToSkillId(RunSkillNodes::FlowState));
    skills.insert(skills.end(), way.begin(), way.end());
    run->RestoreSkills(skills, true, true);
    ASSERT_TRUE(run->Tools().FlowStateUnlocked());
    Paint(Held("Dig", "E", 0.5f), true);
    EXPECT_FALSE(Shows("Dig"));
    EXPECT_FLOAT_EQ(stack.Cursor(), 446.0f);
    EXPECT_TRUE(Shows("FLOW"));
    Paint(Held("Dig", "E", 0.5f), false);
    EXPECT_TRUE(Shows("Dig"));
}

} // namespace
} // namespace velmora::test
