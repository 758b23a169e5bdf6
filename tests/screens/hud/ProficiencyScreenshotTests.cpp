// Draws the proficiency screens through the OpenGL back ends in a real window (under Xvfb in CI) at 1920 × 1080:
// the level skill panel over an authored mine tree, the build-stats page, the vault tree through the display with
// a focused node's details in three languages, and the locker on the phone.
#include "HudTestFixture.h"

#include "screens/hud/HudAssets.h"
#include "screens/hud/LevelSkillTreePanel.h"
#include "screens/hud/ProficiencyIcons.h"
#include "screens/hud/ProficiencyScreens.h"
#include "screens/hud/ProficiencyStatsPage.h"
#include "screens/hud/ProficiencyTreePalette.h"
#include "screens/support/RecordedInterfaceShot.h"
#include "screens/support/WindowScreenTest.h"

#include "progression/SkillCatalog.h"
#include "tools/ToolController.h"

#include "presentation/ui/VaultTheme.h"

#include "engine/render/Texture2D.h"
#include "support/ScreenshotPixels.h"

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;

AuthoredSkill Card(std::int32_t id, std::int32_t branch, std::int32_t tier, std::int32_t parent, const char* name) {
    AuthoredSkill node;
    node.id = id;
    node.name = name;
    node.description = "Dig a little faster and carry a little more gold out of the mine.";
    node.branch = branch;
    node.tier = tier;
    node.parentId = parent;
    return node;
}

std::shared_ptr<const LevelDefinition> Mine() {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "shot-mine";
    tree->pointThresholds = {1, 2, 3, 4};
    tree->branches = {{"DIGGING", 1000000}, {"HAULING", 1000100}, {"LIGHTS", 1000200}};
    tree->nodes = {Card(1000000, 0, 0, -1, "Dig basics"),    Card(1000001, 0, 1, 1000000, "Sharp spade"),
                   Card(1000002, 0, 2, 1000001, "Deep cut"), Card(1000100, 1, 0, -1, "Haul basics"),
                   Card(1000101, 1, 1, 1000100, "Big sack"), Card(1000200, 2, 0, -1, "Lamp")};
    return AuthoredLevel("shot-mine", "Old Mine", "Scenes/ProficiencyShot", tree);
}

/// Draws the case's screen in the interface pass of the window.
class ShotHost final : public engine::Component {
public:
    void OnGUI() override {
        if (draw) {
            draw();
        }
    }
    std::function<void()> draw;
};

class ProficiencyScreenshotTest : public WindowScreenTest {
protected:
    void SetUp() override {
        OpenWindow("Velmora proficiency test", 1920, 1080);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        HudAssets::Register();
        ProficiencyIcons::Register();
    }
    void TearDown() override {
        run = nullptr;
        host = nullptr;
        WindowScreenTest::TearDown();
    }

    void OpenRun(std::shared_ptr<const LevelDefinition> level, std::int32_t coins) {
        engine::SceneManager::RegisterScene("Scenes/ProficiencyShot", [this, level, coins](engine::Scene& scene) {
            run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
            run->ConfigureLevel(level);
            run->BankWorldCoins(coins);
            host = &scene.CreateGameObject("Screen").AddComponent<ShotHost>();
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/ProficiencyShot"));
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }

    /// Records `draw`'s passes, then draws them in the window into "<name>.png" and reads it back.
    std::unique_ptr<engine::Texture2D> Shot(const std::string& name, const std::function<void()>& draw) {
        host->draw = draw;
        return _shot.Take(name, draw);
    }
    Rect TextRect(std::string_view text) const { return _shot.TextRect(text); }

    /// A vault-1.2 run with the hands' root learned and 12 points left, its display wired with the proficiency
    /// screens, the tree open and the icon warm-up done.
    void OpenTree() {
        engine::SceneManager::RegisterScene("Scenes/TreeShot", [this](engine::Scene& scene) {
            run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
            run->ConfigureLevel(LevelCatalog::Vault());
            GameSaveData data;
            data.vaultRulesetId = "vault-1.2";
            data.skillTreeId = VaultRulesets::TreeId("vault-1.2");
            data.learnedSkills = {SkillCatalog::RootId(0)};
            data.legacySkillPointCredit = 12 + run->SkillTree().Get(SkillCatalog::RootId(0))->Cost();
            run->Restore(data);
            hud = &scene.CreateGameObject("HUD").AddComponent<VelmoraHUD>();
            hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
            auto& tools = scene.CreateGameObject("Player").AddComponent<ToolController>();
            tools.Initialize(nullptr, nullptr, run, nullptr, hud);
            hud->SetTools(&tools);
            screens = &ProficiencyScreens::AttachTo(*hud, run, &tools);
            host = &scene.CreateGameObject("Screen").AddComponent<ShotHost>();
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/TreeShot"));
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
        hud->OpenUpgradeTree();
        for (int i = 0; i < 600 && screens->Icons().WarmupRunning(); ++i) {
            engine::PlayerLoop::RunFrame(1.0 / 60.0);
        }
    }
    /// The first node of the tree hanging under the hands' learned root.
    std::optional<SkillId> FirstChildOfTheHandsRoot() const {
        for (const SkillDefinition& skill : run->SkillTree().All()) {
            if (skill.Parent() == SkillCatalog::RootId(0)) {
                return skill.Id();
            }
        }
        return std::nullopt;
    }
    /// The display's pass over the whole 1920 × 1080 window.
    std::function<void()> Display() {
        return [this] { hud->DrawGameplayInterface(1920.0f, 1080.0f); };
    }
    /// The pixel of the window under canvas point `p` (canvas scale 1.35 at 1920 × 1080).
    static Color Pixel(const engine::Texture2D& shot, engine::Vector2 p) {
        const float s = 1080.0f / 800.0f;
        return TopDownPixel(shot, p.x * s, p.y * s);
    }

    GameProgressManager* run = nullptr;
    ShotHost* host = nullptr;
    VelmoraHUD* hud = nullptr;
    ProficiencyScreens* screens = nullptr;

private:
    RecordedInterfaceShot _shot;
};

TEST_F(ProficiencyScreenshotTest, TheLevelPanelShowsTheMineTreeInCardColumns) {
    OpenRun(Mine(), 2);
    ASSERT_TRUE(run->TryLearnSkill(ToSkillId(1000000)));
    LevelSkillTreePanel panel;
    const auto shot = Shot("proficiency-level-panel", [&] { panel.Draw(Rect{160.0f, 90.0f, 1600.0f, 900.0f}, *run); });
    ExpectGlyphsNear(*shot, TextRect("Old Mine · Proficiencies"), VaultTheme::Text, "the title");
    ExpectGlyphsNear(*shot, TextRect("Sharp spade"), VaultTheme::Text, "a card's name");
    ExpectGlyphsNear(*shot, TextRect("1 points available"), VaultTheme::Text, "the points");
}

TEST_F(ProficiencyScreenshotTest, TheStatsPageShowsNineCards) {
    OpenRun(LevelCatalog::Vault(), 0);
    ProficiencyStatsPage page;
    const auto shot = Shot("proficiency-stats", [&] { page.Draw(*run, 1920.0f, 1080.0f); });
    ASSERT_TRUE(page.Stats());
    ASSERT_EQ(page.Stats()->Rows.size(), 9u);
    ExpectGlyphsNear(*shot, TextRect("Your build  /  Hands"), VaultTheme::Text, "the heading");
    ExpectGlyphsNear(*shot, TextRect(page.Stats()->Rows[4].Name), VaultTheme::Text, "the middle card's name");
}

TEST_F(ProficiencyScreenshotTest, TheVaultTreeShowsItsColumnsPointsAndALearnedRim) {
    OpenTree();
    const auto shot = Shot("proficiency-tree", Display());
    ExpectGlyphsNear(*shot, TextRect("Proficiencies"), VaultTheme::Text, "the title");
    ExpectGlyphsNear(*shot, TextRect("12 POINTS"), VaultTheme::Text, "the points");

    const ProficiencyTreeView& view = screens->Tree().View();
    const Rect column = view.TreeColumnRect(0);
    const Rect viewport = view.TreeViewport();
    // Low in the first column, left of its nodes: only the column's inner fill.
    const engine::Vector2 free{column.x + 8.0f, std::min(column.YMax(), viewport.YMax()) - 8.0f};
    const Color inner = Color::Lerp(ProficiencyTreePalette::Ink, ProficiencyTreeScreen::BranchAccents[0], 0.075f);
    EXPECT_TRUE(Near(Pixel(*shot, free), inner, 0.03f)) << "column 0's inner fill";

    const SkillId root = SkillCatalog::RootId(0);
    const SkillDefinition& node = *run->SkillTree().Get(root);
    const float radius = view.TreeNodeRadius(node);
    const engine::Vector2 rim = view.SkillScreenPosition(root) + engine::Vector2{0.0f, radius - 1.5f};
    EXPECT_TRUE(Near(Pixel(*shot, rim), ProficiencyTreePalette::Brass, 0.12f)) << "the learned root's brass rim";
}

TEST_F(ProficiencyScreenshotTest, AFocusedNodeShowsItsDetailsInEveryLanguage) {
    OpenTree();
    // The first node behind the learned root: affordable, with a longer text.
    const std::optional<SkillId> node = FirstChildOfTheHandsRoot();
    ASSERT_TRUE(node.has_value());
    screens->Tree().InspectTreePrerequisite(*node);
    for (const char* language : {"en", "de", "zh-Hans"}) {
        GameLocalization::SetLanguage(language);
        const auto shot = Shot(std::string("proficiency-details-") + language, Display());
        const Rect panel = screens->Tree().TooltipRect();
        ASSERT_GT(panel.width, 0.0f) << language;
        EXPECT_TRUE(Near(Pixel(*shot, {panel.x + panel.width / 2.0f, panel.y + 3.0f}), VaultTheme::Text, 1.0f));
    }
    GameLocalization::SetLanguage("en");
}

TEST_F(ProficiencyScreenshotTest, TheQuickBuyLabelStandsOnItsPlateClearOfItsNode) {
    OpenTree();
    const std::optional<SkillId> node = FirstChildOfTheHandsRoot();
    ASSERT_TRUE(node.has_value());
    run->SelectQuickBuy(*node);
    const auto shot = Shot("proficiency-quick-buy", Display());
    // The label's line on the canvas (the window shows the canvas at 1.35 times).
    const float scale = 1080.0f / 800.0f;
    const Rect drawn = TextRect("QUICK BUY");
    const Rect label{drawn.x / scale, drawn.y / scale, drawn.width / scale, drawn.height / scale};
    ASSERT_GT(label.width, 0.0f);
    // Clear of its own node's ring and halo (the node's radius and 6 units more), and on its dark plate, which
    // no node is drawn over: the pinned node's neighbours can sit closer than the label is tall.
    const ProficiencyTreeView& view = screens->Tree().View();
    const SkillDefinition& pinned = *run->SkillTree().Get(*node);
    const engine::Vector2 centre = view.SkillScreenPosition(*node);
    const float nearestX = std::clamp(centre.x, label.XMin(), label.XMax());
    const float nearestY = std::clamp(centre.y, label.YMin(), label.YMax());
    EXPECT_GE(std::hypot(centre.x - nearestX, centre.y - nearestY), view.TreeNodeRadius(pinned) + 5.5f);
    const engine::Vector2 middle{(label.x + label.width / 2.0f) * scale, (label.y + label.height / 2.0f) * scale};
    const engine::Vector2 plate{(label.x - 3.0f) * scale, middle.y};
    EXPECT_TRUE(Near(TopDownPixel(*shot, plate.x, plate.y), VaultTheme::Ink, 0.12f)) << "the label's plate";
}

TEST_F(ProficiencyScreenshotTest, TheStatsPageOverTheTreeKeepsTheHeader) {
    OpenTree();
    hud->EditScreens().Edit().proficiencyStatsOpen = true;
    const auto shot = Shot("proficiency-tree-stats", Display());
    ExpectGlyphsNear(*shot, TextRect("Your build  /  Hands"), VaultTheme::Text, "the heading");
    ExpectGlyphsNear(*shot, TextRect("12 POINTS"), VaultTheme::Text, "the points above the cards");
    for (const char* language : {"de", "zh-Hans"}) {
        GameLocalization::SetLanguage(language);
        Shot(std::string("proficiency-tree-stats-") + language, Display());
    }
    GameLocalization::SetLanguage("en");
}

TEST_F(ProficiencyScreenshotTest, TheLockerShowsTheOwnedToolsOnThePhone) {
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    OpenTree();
    hud->EditScreens().CloseProficiency();
    hud->OpenInventory();
    ASSERT_TRUE(hud->Screens().State().inventoryOpen);
    const auto shot = Shot("proficiency-locker", Display());
    ExpectGlyphsNear(*shot, TextRect("Your equipment"), VaultTheme::Text, "the title");
    ExpectGlyphsNear(*shot, TextRect("CURRENTLY EQUIPPED"), VaultTheme::Gold, "the equipped slot");
}

} // namespace
} // namespace velmora::test
