#include "HudTestFixture.h"

#include "screens/hud/LevelSkillTreePanel.h"

namespace velmora::test {
namespace {

/// Draws the panel over the whole 1280 × 800 screen.
class PanelHost final : public engine::Component {
public:
    void OnGUI() override { panel.Draw(engine::Rect{0.0f, 0.0f, 1280.0f, 800.0f}, *run); }
    LevelSkillTreePanel panel;
    GameProgressManager* run = nullptr;
};

AuthoredSkill Card(std::int32_t id, std::int32_t branch, std::int32_t tier, std::int32_t parent, std::int32_t cost) {
    AuthoredSkill node;
    node.id = id;
    node.name = "Card " + std::to_string(id);
    node.description = "Text of card " + std::to_string(id);
    node.branch = branch;
    node.tier = tier;
    node.parentId = parent;
    node.cost = cost;
    return node;
}

// "DIGGING": a root (1 point) and a second card (2 points) behind it; "HAULING": a root (1 point).
std::shared_ptr<const LevelDefinition> MineLevel(bool withNodes) {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = withNodes ? "panel-mine" : "panel-empty";
    tree->pointThresholds = {1, 2, 3};
    if (withNodes) {
        tree->branches = {{"DIGGING", 1000000}, {"HAULING", 1000100}};
        tree->nodes = {Card(1000001, 0, 1, 1000000, 2), Card(1000000, 0, 0, -1, 1), Card(1000100, 1, 0, -1, 1)};
    }
    return AuthoredLevel("panel-mine", "Test Mine", "Scenes/PanelMine", tree);
}

class LevelSkillTreePanelTest : public HudTest {
protected:
    void Open(bool withNodes, std::int32_t coins) {
        Wire = [this, withNodes, coins](engine::Scene& scene) {
            run->ConfigureLevel(MineLevel(withNodes));
            run->BankWorldCoins(coins);
            scene.CreateGameObject("Panel").AddComponent<PanelHost>().run = run;
        };
        OpenLevel();
        Frame();
    }
};

TEST_F(LevelSkillTreePanelTest, AnEmptyTreeShowsOnlyTheTitleAndANotice) {
    Open(false, 0);
    EXPECT_NE(Drawn("Test Mine · Proficiencies"), nullptr);
    EXPECT_NE(Drawn("No proficiencies available yet."), nullptr);
    EXPECT_EQ(Drawn("0 points available"), nullptr);
}

TEST_F(LevelSkillTreePanelTest, CardsStandInBranchColumnsByTier) {
    Open(true, 1);
    EXPECT_NE(Drawn("1 points available"), nullptr);
    const auto* digging = Drawn("DIGGING");
    const auto* hauling = Drawn("HAULING");
    const auto* root = Drawn("Card 1000000");
    const auto* second = Drawn("Card 1000001");
    ASSERT_TRUE(digging && hauling && root && second);
    // Columns 300 apart; cards 184 apart, the root first although the table lists it second.
    EXPECT_FLOAT_EQ(hauling->rect.x - digging->rect.x, 300.0f);
    EXPECT_FLOAT_EQ(second->rect.y - root->rect.y, 184.0f);
    EXPECT_NE(Drawn("Text of card 1000001"), nullptr);
}

TEST_F(LevelSkillTreePanelTest, ALearnButtonLearnsAndThenReadsLearned) {
    Open(true, 1);
    int learned = 0;
    const auto subscription = run->SkillLearned().Subscribe([&](SkillId) { ++learned; });
    // The second card is locked behind the root: shown with its cost, but it cannot be pressed.
    ClickText("Learn · 2 points");
    EXPECT_FALSE(run->HasSkill(ToSkillId(1000001)));

    const auto* root = Drawn("Card 1000000");
    ASSERT_NE(root, nullptr);
    const engine::Vector2 button{root->rect.x + 130.0f, root->rect.y + 131.0f};
    Click(button);
    EXPECT_TRUE(run->HasSkill(ToSkillId(1000000)));
    EXPECT_EQ(learned, 1);
    EXPECT_EQ(run->AvailableSkillPoints(), 0);
    Frame();
    EXPECT_NE(Drawn("Learned"), nullptr);
    EXPECT_NE(Drawn("0 points available"), nullptr);

    Click(button);
    EXPECT_EQ(learned, 1);
}

} // namespace
} // namespace velmora::test
