// The proficiency tree played by scripted input on the recording back end: a 1120 × 800 screen, so canvas units are
// pixels; keys through the scripted devices, pointer events queued to the interface, whole frames of the loop.
#include "HudTestFixture.h"

#include "screens/hud/ProficiencyScreens.h"

#include "presentation/audio/MenuAudio.h"
#include "presentation/audio/SoundAssets.h"
#include "presentation/audio/SoundPaths.h"
#include "progression/SkillCatalog.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace velmora::test {
namespace {

using engine::Vector2;
using engine::gui::Event;
using engine::gui::GuiSystem;

const SkillId HandsRoot = SkillCatalog::RootId(0);

/// A vault-1.2 run with `points` proficiency points to spend and nothing learned.
GameSaveData PointsRun(int points) {
    GameSaveData data;
    data.vaultRulesetId = "vault-1.2";
    data.skillTreeId = VaultRulesets::TreeId("vault-1.2");
    data.legacySkillPointCredit = points;
    return data;
}

class ProficiencyScreensTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::Window::SetResolution(1120, 800, engine::FullScreenMode::Windowed);
        engine::AudioSystem::Initialize(engine::AudioDeviceKind::Null);
        SoundAssets::Register();
        engine::GameObject& sounds = engine::GameObject::Create(MenuAudio::ObjectName);
        sounds.AddComponent<MenuAudio>();
        _hoverVoice = sounds.GetComponents<engine::AudioSource>().at(0);
        _clickVoice = sounds.GetComponents<engine::AudioSource>().at(1);
        Wire = [this](engine::Scene&) {
            hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
            screens = &ProficiencyScreens::AttachTo(*hud, run, nullptr);
        };
    }
    void TearDown() override {
        screens = nullptr;
        engine::SceneManager::Reset();
        MenuAudio::ResetStatics();
        engine::AudioSystem::Reset();
        HudTest::TearDown();
    }

    /// Opens the level on `data` and the tree with Q.
    ProficiencyTreeScreen& OpenTree(const GameSaveData& data) {
        restore = data;
        OpenLevel();
        Tap("q");
        EXPECT_TRUE(hud->Screens().State().upgradeTreeOpen);
        Frame();
        return screens->Tree();
    }
    Vector2 At(SkillId id) const { return screens->Tree().View().SkillScreenPosition(id); }
    static void Press(Vector2 point, int button) {
        GuiSystem::QueueEvent(Event::MouseDown(point, button));
        Frame();
    }
    static void Release(Vector2 point, int button) {
        GuiSystem::QueueEvent(Event::MouseUp(point, button));
        Frame();
    }
    static void Hover(Vector2 point) {
        GuiSystem::QueueEvent(Event::MouseMove(point, Vector2{1.0f, 0.0f}));
        Frame();
    }
    /// The clip the shared click voice played last ("" when none).
    std::string ClickVoiceClip() const {
        return _clickVoice->IsPlaying() && _clickVoice->Clip() ? _clickVoice->Clip()->Name() : std::string();
    }
    bool HoverSounded() const { return _hoverVoice->IsPlaying(); }
    void StopSounds() {
        _hoverVoice->Stop();
        _clickVoice->Stop();
    }
    std::string ErrorClip() const { return engine::Resources::Load<engine::AudioClip>(SoundPaths::Error)->Name(); }
    std::string ClickClip() const {
        return engine::Resources::Load<engine::AudioClip>(SoundPaths::CoinPickedUp)->Name();
    }

    ProficiencyScreens* screens = nullptr;

private:
    engine::AudioSource* _hoverVoice = nullptr;
    engine::AudioSource* _clickVoice = nullptr;
};

TEST_F(ProficiencyScreensTest, QOpensTheTreeWithItsHeaderAndBackClosesIt) {
    OpenTree(PointsRun(12));
    EXPECT_TRUE(hud->BlocksGameplay());
    EXPECT_FALSE(hud->BlocksSimulation());
    ASSERT_NE(Drawn("Proficiencies"), nullptr);
    EXPECT_NE(Drawn("12 POINTS"), nullptr);
    EXPECT_NE(Drawn("Hands (Tool)"), nullptr) << "the branch header with its rich-text suffix";
    Tap("escape");
    EXPECT_FALSE(hud->Screens().State().upgradeTreeOpen);
}

TEST_F(ProficiencyScreensTest, OnePointReadsInTheSingular) {
    OpenTree(PointsRun(1));
    EXPECT_NE(Drawn("1 POINT"), nullptr);
    EXPECT_EQ(Drawn("1 POINTS"), nullptr);
}

TEST_F(ProficiencyScreensTest, ALeftClickOnANodeLearnsItOnDesktop) {
    OpenTree(PointsRun(3));
    const int before = run->AvailableSkillPoints();
    std::vector<SkillId> learned;
    const auto subscription = run->SkillLearned().Subscribe([&learned](SkillId id) { learned.push_back(id); });
    StopSounds();
    Press(At(HandsRoot), 0);
    Release(At(HandsRoot) + Vector2{3.0f, 0.0f}, 0);
    EXPECT_TRUE(run->HasSkill(HandsRoot));
    EXPECT_EQ(learned, std::vector<SkillId>{HandsRoot});
    EXPECT_LT(run->AvailableSkillPoints(), before);
    EXPECT_EQ(ClickVoiceClip(), ClickClip());
}

TEST_F(ProficiencyScreensTest, OnThePhoneALeftClickOnlySelects) {
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    EXPECT_FLOAT_EQ(tree.View().TreeViewport().height, 564.0f);
    Press(At(HandsRoot), 0);
    Release(At(HandsRoot), 0);
    EXPECT_FALSE(run->HasSkill(HandsRoot));
    EXPECT_EQ(tree.Selected(), HandsRoot);
    EXPECT_NE(Drawn("习得"), nullptr) << "the toolbar's learn button";
}

TEST_F(ProficiencyScreensTest, ThePhoneToolbarLearnsTheTappedNodeAndStepsTheZoom) {
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    // The toolbar's top edge at canvas y 672 is screen y 128 counted from the bottom: on it, and just above it not.
    EXPECT_TRUE(screens->TreeToolbarContains({200.0f, 128.0f}));
    EXPECT_FALSE(screens->TreeToolbarContains({200.0f, 128.5f}));

    Press(At(HandsRoot), 0);
    Release(At(HandsRoot), 0);
    ClickText("习得");
    EXPECT_TRUE(run->HasSkill(HandsRoot));

    const float zoom = tree.View().Zoom();
    ClickText("缩小");
    EXPECT_FLOAT_EQ(tree.View().Zoom(), zoom * 0.8f);
    ClickText("放大");
    ClickText("放大");
    EXPECT_FLOAT_EQ(tree.View().Zoom(), zoom * 0.8f * 1.25f * 1.25f);
}

TEST_F(ProficiencyScreensTest, AKeystoneIsADiamondAndAPlainNodeADisc) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(0));
    const SkillDefinition* keystone = nullptr;
    const SkillDefinition* plain = nullptr;
    for (const SkillDefinition& node : run->SkillTree().All()) {
        if (keystone == nullptr && node.IsKeystone() && node.Branch() == 0) {
            keystone = &node;
        }
        if (plain == nullptr && !node.IsMilestone() && node.Tier() > 0 && node.Branch() == 0) {
            plain = &node;
        }
    }
    ASSERT_TRUE(keystone != nullptr && plain != nullptr);
    // The drawn shape whose own square is the node's rim, and its bounds on the screen.
    const auto rim = [&](const SkillDefinition& node, float half) -> const engine::gui::GuiDrawnItem* {
        const Vector2 c = At(node.Id());
        for (const auto& item : GuiSystem::Recorder()->LastFrame().Items()) {
            if (std::abs(item.guiRect.x - (c.x - half)) < 0.01f && std::abs(item.guiRect.width - 2.0f * half) < 0.01f &&
                std::abs(item.guiRect.y - (c.y - half)) < 0.01f) {
                return &item;
            }
        }
        return nullptr;
    };
    const float r = tree.View().TreeNodeRadius(*keystone);
    const auto* diamond = rim(*keystone, 0.8f * r);
    ASSERT_NE(diamond, nullptr) << "a square of side 1.6 r";
    EXPECT_NEAR(diamond->rect.width, 1.6f * r * std::sqrt(2.0f), 0.5f) << "turned by 45 degrees";
    const float p = tree.View().TreeNodeRadius(*plain);
    const auto* disc = rim(*plain, p);
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(disc->rect.width, 2.0f * p, 0.01f) << "upright";
}

TEST_F(ProficiencyScreensTest, ADragAMiddleClickAndTheWheelLearnNothing) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    const Vector2 root = At(HandsRoot);
    const Vector2 pan = tree.View().Pan();
    Press(root, 0);
    GuiSystem::QueueEvent(Event::MouseDrag(root + Vector2{12.0f, 0.0f}, Vector2{12.0f, 0.0f}, 0));
    Frame();
    Release(root, 0);
    EXPECT_FALSE(run->HasSkill(HandsRoot)) << "a press that became a drag";
    EXPECT_EQ(tree.Selected(), std::nullopt) << "the drag dismisses the selection";
    EXPECT_EQ(tree.View().Pan(), pan) << "a desktop drag never pans";

    Press(root, 2);
    Release(root, 2);
    EXPECT_FALSE(run->HasSkill(HandsRoot)) << "a middle click";

    const float zoom = tree.View().Zoom();
    GuiSystem::QueueEvent(Event::ScrollWheel(root, Vector2{0.0f, 3.0f}));
    Frame();
    EXPECT_FALSE(run->HasSkill(HandsRoot));
    EXPECT_FLOAT_EQ(tree.View().Zoom(), zoom) << "the desktop view has no wheel zoom";
}

TEST_F(ProficiencyScreensTest, PinOnTheRightMouseButtonSetsTheQuickBuy) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(0));
    Press(At(HandsRoot), 1);
    Release(At(HandsRoot), 1);
    EXPECT_EQ(run->PinnedSkill(), HandsRoot);
    EXPECT_EQ(tree.Selected(), HandsRoot);
    Frame();
    EXPECT_NE(Drawn("QUICK BUY"), nullptr);
}

TEST_F(ProficiencyScreensTest, ArrowsMoveTheSelectionWithTheHoverSoundAndSubmitLearns) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    tree.InspectTreePrerequisite(HandsRoot);
    StopSounds();
    Tap("rightArrow");
    ASSERT_TRUE(tree.Selected().has_value());
    EXPECT_NE(*tree.Selected(), HandsRoot);
    EXPECT_GT(tree.View().TreeLayoutPosition(*tree.Selected()).x, tree.View().TreeLayoutPosition(HandsRoot).x);
    EXPECT_TRUE(HoverSounded());

    tree.InspectTreePrerequisite(HandsRoot);
    Tap("enter");
    EXPECT_TRUE(run->HasSkill(HandsRoot));
    EXPECT_EQ(run->AvailableSkillPoints(), 3 - run->SkillTree().Get(HandsRoot)->Cost());
}

TEST_F(ProficiencyScreensTest, APrerequisiteJumpSelectsTheBlockingNodeAndKeepsTheDetailsInPlace) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    const SkillDefinition* child = nullptr;
    for (const SkillDefinition& node : run->SkillTree().All()) {
        if (node.Parent() == HandsRoot) {
            child = &node;
            break;
        }
    }
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(run->MissingPrerequisite(child->Id()), HandsRoot);
    Hover(At(child->Id()));
    ASSERT_EQ(tree.Focused(), child->Id());
    const engine::Rect panel = tree.TooltipRect();
    ASSERT_GT(panel.width, 0.0f);
    EXPECT_NE(Drawn("Requires " + run->SkillTree().Get(HandsRoot)->Name() + "  →"), nullptr);

    Tap("p");
    EXPECT_EQ(tree.Selected(), HandsRoot);
    Frame();
    EXPECT_FLOAT_EQ(tree.TooltipRect().x, panel.x);
    EXPECT_FLOAT_EQ(tree.TooltipRect().y, panel.y);
    EXPECT_NE(Drawn(run->SkillTree().Get(HandsRoot)->Name()), nullptr) << "the prerequisite's details";
}

TEST_F(ProficiencyScreensTest, ARefusedLearnShakesForAboutHalfASecondWithTheErrorSound) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(0));
    StopSounds();
    Press(At(HandsRoot), 0);
    Release(At(HandsRoot), 0);
    EXPECT_FALSE(run->HasSkill(HandsRoot));
    EXPECT_EQ(ClickVoiceClip(), ErrorClip());
    const double now = engine::Time::unscaledTime();
    EXPECT_GT(tree.Denial(HandsRoot, now), 0.9f);
    EXPECT_NEAR(tree.Denial(HandsRoot, now + 0.21), 0.5f, 0.1f);
    EXPECT_EQ(tree.Denial(HandsRoot, now + 0.43), 0.0f);
}

TEST_F(ProficiencyScreensTest, TheDetailsOfALockedNodeSayWhatIsMissing) {
    OpenTree(PointsRun(0));
    Hover(At(HandsRoot));
    const int cost = run->SkillTree().Get(HandsRoot)->Cost();
    const std::string points = std::to_string(cost) + (cost == 1 ? " point · " : " points · ");
    const std::string shortfall = "Need " + std::to_string(cost) + " more proficiency points";
    EXPECT_NE(Drawn(points + shortfall), nullptr);
}

TEST_F(ProficiencyScreensTest, AnAffordableNodeInvitesAClick) {
    OpenTree(PointsRun(5));
    Hover(At(HandsRoot));
    const int cost = run->SkillTree().Get(HandsRoot)->Cost();
    EXPECT_NE(Drawn(std::to_string(cost) + (cost == 1 ? " point · " : " points · ") + "Click node to learn"), nullptr);
}

TEST_F(ProficiencyScreensTest, TheNodeUnderThePointerWinsOverTheDetailsPanelAboveIt) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(0));
    Hover(At(HandsRoot));
    ASSERT_EQ(tree.Focused(), HandsRoot);
    const engine::Rect panel = tree.TooltipRect();
    ASSERT_GT(panel.width, 0.0f);
    // A node the open panel covers: moving onto it shows its own details.
    std::optional<SkillId> covered;
    for (const SkillDefinition& node : run->SkillTree().All()) {
        if (!covered && node.Id() != HandsRoot && panel.Contains(At(node.Id()))) {
            covered = node.Id();
        }
    }
    ASSERT_TRUE(covered.has_value()) << "the root's panel covers some node";
    Hover(At(*covered));
    EXPECT_EQ(tree.Focused(), *covered);
    // Resting on the panel where no node lies keeps the details.
    Hover(At(HandsRoot));
    const engine::Rect again = tree.TooltipRect();
    const engine::Vector2 empty{again.XMax() - 2.0f, again.YMax() - 2.0f};
    bool onNode = false;
    for (const SkillDefinition& node : run->SkillTree().All()) {
        onNode = onNode || engine::Vec2::Distance(At(node.Id()), empty) < 40.0f;
    }
    if (!onNode) {
        Hover(empty);
        EXPECT_EQ(tree.Focused(), HandsRoot);
    }
}

TEST_F(ProficiencyScreensTest, TheDetailsFlipToTheLeftNearTheRightEdge) {
    ProficiencyTreeScreen& tree = OpenTree(PointsRun(0));
    const SkillId chutes = SkillCatalog::RootId(6);
    Hover(At(chutes));
    ASSERT_EQ(tree.Focused(), chutes);
    EXPECT_LT(tree.TooltipRect().XMax(), At(chutes).x) << "the panel stands left of the rightmost root";
    const SkillId hands = HandsRoot;
    Hover(At(hands));
    EXPECT_GT(tree.TooltipRect().x, At(hands).x) << "and right of the leftmost one";
}

TEST_F(ProficiencyScreensTest, StatsShowsTheNineCardsAndALearnRefreshesThem) {
    OpenTree(PointsRun(3));
    ClickText("Stats");
    ASSERT_TRUE(hud->Screens().State().proficiencyStatsOpen);
    Frame();
    ASSERT_TRUE(screens->StatsPage().Stats().has_value());
    EXPECT_EQ(screens->StatsPage().Stats()->Rows.size(), 9u);
    EXPECT_NE(Drawn("Your build  /  Hands"), nullptr);
    ASSERT_TRUE(run->TryLearnSkill(HandsRoot));
    EXPECT_FALSE(screens->StatsPage().Stats().has_value()) << "the learn dropped the captured statistics";
    Frame();
    EXPECT_TRUE(screens->StatsPage().Stats().has_value());
    ClickText("Back");
    EXPECT_FALSE(hud->Screens().State().proficiencyStatsOpen);
    EXPECT_TRUE(hud->Screens().State().upgradeTreeOpen);
}

TEST_F(ProficiencyScreensTest, TheFinalBuildLearnsNothingAndCountsTheSpentPoints) {
    GameSaveData data = CompletedRun(3600.0);
    data.learnedSkills = {HandsRoot};
    data.legacySkillPointCredit = 7;
    restore = data;
    OpenLevel();
    ASSERT_TRUE(hud->Screens().State().completionOpen);
    Tap("q");
    ASSERT_TRUE(hud->Screens().State().finalBuildTreeOpen);
    Frame();
    EXPECT_NE(Drawn(std::to_string(run->SpentSkillPoints()) + " POINTS SPENT"), nullptr);
    const int available = run->AvailableSkillPoints();
    const SkillId next = SkillCatalog::RootId(1);
    Press(At(next), 0);
    Release(At(next), 0);
    Tap("enter");
    EXPECT_FALSE(run->HasSkill(next));
    EXPECT_EQ(run->AvailableSkillPoints(), available);
}

TEST_F(ProficiencyScreensTest, AnAuthoredTreeShowsThePlainCardPanel) {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "screens-mine";
    tree->pointThresholds = {1, 2};
    const auto level = AuthoredLevel("screens-mine", "Test Mine", "Scenes/ScreensMine", tree);
    Wire = [this, level](engine::Scene&) {
        run->ConfigureLevel(level);
        hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
        screens = &ProficiencyScreens::AttachTo(*hud, run, nullptr);
    };
    OpenLevel();
    Tap("q");
    Frame();
    EXPECT_NE(Drawn("No proficiencies available yet."), nullptr);
    ClickText("Close");
    EXPECT_FALSE(hud->Screens().State().upgradeTreeOpen);
}

TEST_F(ProficiencyScreensTest, TheTouchLayersPinchReachesTheOpenTreeThroughTheDisplay) {
    const ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    const float zoom = tree.View().Zoom();
    hud->MobileTreeGesture({0.0f, 0.0f}, 1.25f);
    EXPECT_NEAR(tree.View().Zoom(), std::min(zoom * 1.25f, 2.5f), 1e-4f);
    // Screen y grows upwards and the canvas's downwards; on a 1120 × 800 screen one canvas unit is one pixel.
    const Vector2 pan = tree.View().Pan();
    hud->MobileTreeGesture({6.0f, 4.0f}, 1.0f);
    EXPECT_NEAR(tree.View().Pan().x, pan.x + 6.0f, 1e-3f);
    EXPECT_NEAR(tree.View().Pan().y, pan.y - 4.0f, 1e-3f);

    Tap("escape");
    const float closedZoom = tree.View().Zoom();
    hud->MobileTreeGesture({0.0f, 0.0f}, 2.0f);
    EXPECT_FLOAT_EQ(tree.View().Zoom(), closedZoom) << "a closed tree takes no pinch";
}

TEST_F(ProficiencyScreensTest, TheTreesPhoneToolbarCountsAsATouchControlOnlyWhileTheTreeIsOpen) {
    const ProficiencyTreeScreen& tree = OpenTree(PointsRun(3));
    const engine::Rect toolbar = tree.View().MobileTreeToolbarRect();
    const Vector2 onToolbar{toolbar.Center().x, 800.0f - toolbar.Center().y};
    EXPECT_TRUE(hud->MobileMenuContainsScreenPoint(onToolbar));
    EXPECT_FALSE(hud->MobileMenuContainsScreenPoint({560.0f, 400.0f})) << "the middle of the tree is no control";
    Tap("escape");
    EXPECT_FALSE(hud->MobileMenuContainsScreenPoint(onToolbar));
}

} // namespace
} // namespace velmora::test
