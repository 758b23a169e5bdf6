#include "HudTestFixture.h"

#include "screens/hud/ProficiencyStatsPage.h"

namespace velmora::test {
namespace {

/// Draws the page on a 1120 × 800 canvas.
class PageHost final : public engine::Component {
public:
    void OnGUI() override { page.Draw(*run, 1120.0f, 800.0f); }
    ProficiencyStatsPage page;
    GameProgressManager* run = nullptr;
};

TEST(ProficiencyStatsLayoutTest, CardsStandThreeToARowOnTheCanvas) {
    const ProficiencyStatsPage::CardLayout layout = ProficiencyStatsPage::Layout(1120.0f, 800.0f);
    EXPECT_FLOAT_EQ(layout.left, 32.0f);
    EXPECT_NEAR(layout.width, 341.33f, 0.01f);
    EXPECT_FLOAT_EQ(layout.height, 178.0f);
    EXPECT_FLOAT_EQ(layout.Card(0).y, 200.0f);
    EXPECT_FLOAT_EQ(layout.Card(3).y, 394.0f);
    EXPECT_FLOAT_EQ(layout.Card(8).y, 588.0f);
    EXPECT_NEAR(layout.Card(2).x, 32.0f + 2.0f * (341.333f + 16.0f), 0.01f);
    EXPECT_EQ(ProficiencyStatsPage::ValueSize(std::string(18, '9')), 26);
    EXPECT_EQ(ProficiencyStatsPage::ValueSize(std::string(17, '9')), 32);
}

class ProficiencyStatsPageTest : public HudTest {
protected:
    PageHost* Open() {
        PageHost* host = nullptr;
        Wire = [this, &host](engine::Scene& scene) {
            hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
            host = &scene.CreateGameObject("Page").AddComponent<PageHost>();
            host->run = run;
        };
        OpenLevel();
        Frame();
        return host;
    }
};

TEST_F(ProficiencyStatsPageTest, TheCardsShowTheCapturedRowsForTheHands) {
    PageHost* host = Open();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->page.Stats());
    const auto& rows = host->page.Stats()->Rows;
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_NE(Drawn("Your build  /  Hands"), nullptr);
    EXPECT_NE(Drawn("Your upgrades so far. Short-lived boosts are not included."), nullptr);
    const auto* first = Drawn(rows.front().Name);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->rect.x, 52.0f);
    // The name's label is (52, 212, 301.33, 30); the text sits inside it.
    EXPECT_GE(first->rect.y, 212.0f);
    EXPECT_LE(first->rect.YMax(), 242.0f);
}

TEST_F(ProficiencyStatsPageTest, AChangeOfTheRunRecapturesTheCards) {
    PageHost* host = Open();
    ASSERT_NE(host, nullptr);
    std::vector<SkillId> way = run->SkillLearningQueue(ToSkillId(1500));
    run->RestoreSkills(way, true, true);
    ASSERT_TRUE(run->TryEquipTool(ToolId::Magnet));
    Frame();
    EXPECT_NE(Drawn("Your build  /  Hands"), nullptr);
    host->page.Invalidate();
    Frame();
    EXPECT_NE(Drawn("Your build  /  Magnet"), nullptr);
    EXPECT_EQ(host->page.Stats()->SelectedTool.id, ToolId::Magnet);
}

} // namespace
} // namespace velmora::test
