#include "screens/hud/ProficiencyTreeView.h"

#include "progression/SkillTreeLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

class ProficiencyTreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SkillTreeLayout::Reset();
        tree.id = "vault-1.2";
        tree.useVaultCatalog = true;
        view.SetCanvas(1120.0f, 800.0f, false);
    }
    void TearDown() override { SkillTreeLayout::Reset(); }

    SkillTreeDefinition tree;
    ProficiencyTreeView view;
};

TEST_F(ProficiencyTreeViewTest, TheViewportLeavesRoomForTheHeaderAndOnPhonesForTheToolbar) {
    EXPECT_EQ(view.TreeViewport(), (engine::Rect{12.0f, 90.0f, 1096.0f, 672.0f}));
    EXPECT_EQ(view.TreeCenter(), engine::Vector2(560.0f, 426.0f));
    EXPECT_FLOAT_EQ(view.BrowserLeft(), 24.0f);
    view.SetCanvas(1120.0f, 800.0f, true);
    EXPECT_FLOAT_EQ(view.TreeViewport().height, 564.0f);
    view.SetCanvas(1422.2f, 800.0f, false);
    EXPECT_NEAR(view.BrowserLeft(), 101.1f, 1e-3f);
}

TEST_F(ProficiencyTreeViewTest, TheTouchToolbarCentresSixButtons) {
    view.SetCanvas(1120.0f, 800.0f, true);
    EXPECT_EQ(view.MobileTreeToolbarRect(), (engine::Rect{103.0f, 672.0f, 914.0f, 120.0f}));
    const std::vector<float> lefts{115.0f, 265.0f, 415.0f, 565.0f, 715.0f, 865.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view.MobileTreeButtonRect(i),
                  (engine::Rect{lefts[static_cast<std::size_t>(i)], 684.0f, 140.0f, 96.0f}))
            << "button " << i;
    }
}

TEST_F(ProficiencyTreeViewTest, TheStepPicksByDistancePlusTwiceTheSidewaysOffset) {
    const std::vector<engine::Vector2> nodes{{100.0f, 50.0f}, {0.5f, 0.0f}, {136.0f, 0.0f}, {-300.0f, 0.0f}};
    // (136, 0) scores 136 and beats (100, 50) at 111.8 + 100; (0.5, 0) is not a unit ahead.
    EXPECT_EQ(ProficiencyTreeView::PickAhead({1.0f, 0.0f}, {0.0f, 0.0f}, nodes), 2u);
    const std::vector<engine::Vector2> near{{0.5f, 0.0f}, {-5.0f, 0.0f}};
    EXPECT_EQ(ProficiencyTreeView::PickAhead({1.0f, 0.0f}, {0.0f, 0.0f}, near), std::nullopt);
    const std::vector<engine::Vector2> tie{{0.0f, 10.0f}, {0.0f, 10.0f}};
    EXPECT_EQ(ProficiencyTreeView::PickAhead({0.0f, 1.0f}, {0.0f, 0.0f}, tie), 0u);
}

TEST_F(ProficiencyTreeViewTest, AFitShowsTheWholeTreeWithoutZoomingIn) {
    view.Reset();
    view.Fit(tree);
    EXPECT_LE(view.Zoom(), 1.0f);
    EXPECT_GE(view.WidthScale(), 1.0f);
    EXPECT_FALSE(view.NeedsFit(tree));
    const engine::Rect viewport = view.TreeViewport();
    for (const SkillDefinition& node : tree.All()) {
        const engine::Vector2 at = view.SkillScreenPosition(node.Id());
        ASSERT_TRUE(viewport.Contains(at)) << ToInt(node.Id()) << " at " << at.x << ", " << at.y;
    }
    const SkillDefinition& root = *tree.Get(ToSkillId(1000));
    EXPECT_EQ(view.SkillAt(view.SkillScreenPosition(root.Id()) + engine::Vector2{0.0f, 2.0f}), root.Id());
    EXPECT_EQ(view.SkillAt({2.0f, 400.0f}), std::nullopt);

    view.SetCanvas(8000.0f, 6000.0f, false);
    EXPECT_TRUE(view.NeedsFit(tree));
    view.Fit(tree);
    EXPECT_FLOAT_EQ(view.Zoom(), 1.0f);
}

TEST_F(ProficiencyTreeViewTest, ColumnsFollowTheBranchOrderAndHoldTheirRoots) {
    view.Fit(tree);
    float previous = -1e9f;
    for (const int branch : SkillTreeMap::BranchOrder) {
        const engine::Rect column = view.TreeColumnRect(branch);
        EXPECT_GT(column.x, previous) << "branch " << branch;
        previous = column.x;
        EXPECT_TRUE(column.Contains(view.SkillScreenPosition(ToSkillId(1000 + 100 * branch)))) << "branch " << branch;
        const engine::Rect header = view.TreeColumnHeaderRect(branch);
        EXPECT_GE(header.y, view.TreeViewport().y + 3.0f);
        EXPECT_FLOAT_EQ(header.height, 29.0f);
    }
}

TEST_F(ProficiencyTreeViewTest, PinchAndToolbarZoomStayWithinTheirLimits) {
    view.Fit(tree);
    const float fitted = view.Zoom();
    view.Gesture({0.0f, 0.0f}, 0.8f, 1120.0f, 800.0f);
    EXPECT_FLOAT_EQ(view.Zoom(), fitted * 0.8f);
    view.Gesture({0.0f, 0.0f}, 1.25f, 1120.0f, 800.0f);
    EXPECT_FLOAT_EQ(view.Zoom(), fitted);
    view.Gesture({0.0f, 0.0f}, 0.001f, 1120.0f, 800.0f);
    EXPECT_FLOAT_EQ(view.Zoom(), 0.1f);
    view.Gesture({0.0f, 0.0f}, 1000.0f, 1120.0f, 800.0f);
    EXPECT_FLOAT_EQ(view.Zoom(), 2.5f);
    // Screen pixels count upward; at twice the canvas size a 40-pixel move pans 20 units.
    const engine::Vector2 before = view.Pan();
    view.Gesture({40.0f, 40.0f}, 1.0f, 2240.0f, 1600.0f);
    EXPECT_FLOAT_EQ(view.Pan().x, before.x + 20.0f);
    EXPECT_FLOAT_EQ(view.Pan().y, before.y - 20.0f);
    view.Gesture({1e7f, 0.0f}, 1.0f, 1120.0f, 800.0f);
    EXPECT_FLOAT_EQ(view.Pan().x, 2.5f * (3160.0f * 0.5f * view.WidthScale() + 400.0f));
}

} // namespace
} // namespace velmora
