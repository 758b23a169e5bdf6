// Draws the special tools' effects in the tool sandbox through OpenGL in a real window (under Xvfb with Mesa's
// software renderer in CI) from the player's eye and checks the screenshot: the thumper's shock ring and its debris,
// the winch cable, the stormfork's lightning and target rings, the transmitter's rifts and pulse, a flying orb with
// its trail and a spill marker each show their tint near the points they project to, and none of the tints shows
// where nothing was drawn. The receiving rift sits at the held tool's intake, at the eye when the tool has no model.
// A second picture holds the techniques' and pickup effects' feedback and the authored models: an excavation, a
// plain and an empowered lightning arc, a "HEAVY STRIKE" label, a drillvac at full heat, a ghost glove mid-swoop and
// the singularity's near-black core in its bright ring, each found by its tint where it is drawn and not before.
#include "tools/GhostGloveVisual.h"
#include "tools/ToolsTestLevel.h"
#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/GhostGloveModel.h"
#include "tools/visuals/ProficiencyParticles.h"
#include "tools/visuals/SandboxScreenshotTest.h"
#include "tools/visuals/models/AuthoredToolModels.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <vector>

namespace velmora::test {
namespace {

using namespace engine;

/// A pixel within `tolerance` per channel of `tint`.
bool Near(const Color32& c, const Color& tint, int tolerance = 45) {
    const Color32 t = Color32::FromColor(tint);
    return std::abs(c.r - t.r) <= tolerance && std::abs(c.g - t.g) <= tolerance && std::abs(c.b - t.b) <= tolerance;
}

class ToolEffectScreenshotTest : public SandboxScreenshotTest {
protected:
    void SetUp() override {
        SandboxScreenshotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        run = SceneManager::FindObjectOfType<GameProgressManager>();
        ASSERT_NE(run, nullptr);
        run->ConfigureLevel(ToolsTestLevel());
        LearnToolItems(
            *run, {ItemId::TeslaFork, ItemId::GravityAnchor, ItemId::SeismicThumper, ItemId::Pouch, ItemId::Backpack});
        PlayerLoop::RunFrames(5, FrameSeconds);
        eye = Camera::Main();
        ASSERT_NE(eye, nullptr);
    }
    void TearDown() override {
        _late.Reset();
        SandboxScreenshotTest::TearDown();
    }

    /// Aims the eye at `target` and uses the held tool `id` once through its trigger.
    void UseAt(ToolId id, const Vector3& target) {
        eye->GetTransform().LookAt(target);
        tools->Select(id);
        tools->HandleDistinctInput(true, true, false);
    }
    /// Pixels of `tint` within `radius` pixels of where the line's points project.
    int TintNear(const Texture2D& image, const LineRenderer& line, const Color& tint, int radius = 5) const {
        int found = 0;
        for (int i = 0; i < line.PositionCount(); ++i) {
            found += TintAround(image, eye->WorldToScreenPoint(line.GetPosition(i)), tint, radius);
        }
        return found;
    }
    static int TintAround(const Texture2D& image, const Vector3& screen, const Color& tint, int radius) {
        const auto x = static_cast<int>(screen.x);
        const auto y = static_cast<int>(screen.y);
        return Count(image, x - radius, x + radius, y - radius, y + radius,
                     [&](const Color32& c) { return Near(c, tint); });
    }
    static LineRenderer* Line(const std::string& name) {
        for (LineRenderer* line : SceneManager::FindObjectsOfType<LineRenderer>()) {
            if (line->GetGameObject().Name() == name && line->Enabled()) {
                return line;
            }
        }
        return nullptr;
    }

    GameProgressManager* run = nullptr;
    Camera* eye = nullptr;
    Subscription _late;
};

TEST_F(ToolEffectScreenshotTest, EveryEffectShowsItsTintWhereItsPointsProjectAndNowhereElse) {
    const Vector3 pile = SceneManager::FindObjectOfType<CoinFieldManager>()->GetTransform().Position();
    const Vector3 feet = tools->GetTransform().Position();
    // The storm on the pile's right, the rift on its left, a spill on the floor to the left and the thumper's
    // landing on the floor ahead of it.
    UseAt(ToolId::TeslaFork, pile + Vector3{1.2f, 0.0f, -0.6f});
    PlayerLoop::RunFrame(FrameSeconds);
    UseAt(ToolId::GravityAnchor, pile + Vector3{-1.4f, 0.0f, -0.4f});
    eye->GetTransform().LookAt(pile + Vector3{0.0f, 0.3f, -1.0f});
    run->PumpCarriedCoins(run->CarriedCoins());
    run->CollectCoinsImmediately(40);
    const Vector3 spill = feet + Vector3{-3.1f, 0.06f, 4.2f};
    run->SpillCarriedCoins(spill);
    // The landing happens where the player stood a moment.
    const Vector3 landing = feet + Vector3{-2.6f, 0.0f, 2.6f};
    Transform& body = tools->GetTransform();
    body.SetPosition(landing);
    tools->UseSpecialTool(tools->GetEffectiveTool(ToolId::SeismicThumper));
    tools->ThumperPrism().ResolveThumperImpact(0.0f);
    body.SetPosition(feet);
    // The winch cable hangs high on the right; it is drawn after the tools' own frame, which hides an idle cable.
    const Vector3 cableFrom = feet + Vector3{1.2f, 2.6f, 2.0f};
    const Vector3 cableTo = feet + Vector3{2.0f, 1.7f, 2.6f};
    _late =
        PlayerLoop::AddHook(FramePhase::AfterAllUpdates, [&] { tools->Winch().ShowWinchCable(cableFrom, cableTo); });
    // An orb flying away high in the middle.
    tools->ThumperPrism().LaunchRicochet(Ray(feet + Vector3{0.0f, 2.9f, 1.0f}, Vector3{0.0f, 0.0f, 1.0f}),
                                         tools->GetEffectiveTool(ToolId::PrismRail));
    PlayerLoop::RunFrames(4, FrameSeconds);
    const auto shot = Capture("tool-effects.png");
    ASSERT_TRUE(shot);

    struct Effect {
        const char* name;
        Color tint;
    };
    const Effect lines[] = {
        {"Thumper ground wave", {1.0f, 0.69f, 0.25f, 1.0f}},
        {"Taut gold winch cable", {0.85f, 0.58f, 0.22f, 1.0f}},
        {"Stormfork chain lightning", {0.3f, 0.85f, 1.0f, 1.0f}},
        {"Storm target", {0.2f, 0.9f, 1.0f, 1.0f}},
        {"Gold source rift", {0.2f, 1.0f, 0.8f, 1.0f}},
        {"Gold transmission pulse", {1.0f, 0.72f, 0.18f, 1.0f}},
    };
    for (const Effect& effect : lines) {
        const LineRenderer* line = Line(effect.name);
        ASSERT_NE(line, nullptr) << effect.name;
        EXPECT_GT(TintNear(*shot, *line, effect.tint), 3) << effect.name;
    }
    const Color equipment{0.25f, 0.9f, 1.0f, 1.0f};
    ASSERT_FALSE(tools->ThumperPrism().RicochetShots().empty());
    EXPECT_GT(
        TintAround(*shot, eye->WorldToScreenPoint(tools->ThumperPrism().RicochetShots()[0].Position), equipment, 8), 3)
        << "the orb";
    // The debris tints the equipment colour with its own orange.
    const Color debris{0.25f, 0.585f, 0.18f, 1.0f};
    EXPECT_GT(TintAround(*shot, eye->WorldToScreenPoint(landing), debris, 80), 3) << "the landing's debris";
    // The spill's lit discs on the bare floor left of the pile.
    const Vector3 marker = eye->WorldToScreenPoint(spill);
    const auto mx = static_cast<int>(marker.x);
    const auto my = static_cast<int>(marker.y);
    const int gold = Count(*shot, mx - 14, mx + 14, my - 14, my + 14, IsCoinGold);
    EXPECT_GT(gold, 20) << "the spill marker";
    // Nothing was drawn high on the left, against the far wall.
    for (const Effect& effect : lines) {
        EXPECT_EQ(Count(*shot, 0, 80, Height - 60, Height, [&](const Color32& c) { return Near(c, effect.tint, 20); }),
                  0)
            << effect.name;
    }
}

/// Pixels within `radius` of the screen point `centre` that pass `test` in `after` but did not in `before`.
int Appeared(const Texture2D& before, const Texture2D& after, const Vector3& centre, int radius,
             const std::function<bool(const Color32&)>& test) {
    int found = 0;
    const auto cx = static_cast<int>(centre.x);
    const auto cy = static_cast<int>(centre.y);
    for (int y = std::max(0, cy - radius); y < std::min(after.Height(), cy + radius); ++y) {
        for (int x = std::max(0, cx - radius); x < std::min(after.Width(), cx + radius); ++x) {
            const bool now = test(Color32::FromColor(after.GetPixel(x, y)));
            found += now && !test(Color32::FromColor(before.GetPixel(x, y))) ? 1 : 0;
        }
    }
    return found;
}

bool IsCyan(const Color32& c) {
    return c.b > 180 && c.g > 170 && c.r < 150;
}
bool IsViolet(const Color32& c) {
    return c.r > 170 && c.b > 180 && c.g < 150;
}
bool IsEmber(const Color32& c) {
    return c.r > 200 && c.g > 90 && c.b < 140 && c.r > c.b + 100;
}
bool IsRedHot(const Color32& c) {
    return c.r > 200 && c.g * 2 < c.r && c.b * 3 < c.r;
}
bool IsGhostly(const Color32& c) {
    return c.b > 150 && c.b > c.r + 40 && c.g > c.r + 25;
}
bool IsNearBlack(const Color32& c) {
    return std::max({c.r, c.g, c.b}) < 28;
}
bool IsBright(const Color32& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 175.0f;
}

TEST_F(ToolEffectScreenshotTest, FeedbackEffectsAndAuthoredModelsShowTheirTintsWhereTheyAreDrawn) {
    AuthoredToolModels::Register();
    tools->Select(ToolId::Hands);
    const Transform& view = eye->GetTransform();
    const Vector3 from = view.Position();
    eye->GetTransform().LookAt(from + Vector3{0.0f, -0.05f, 1.0f});
    const auto at = [&](const Vector3& local) { return view.TransformPoint(local); };
    const auto facingEye = [&](const Vector3& point) { return Quat::LookRotation(point - from, Vec3::Up); };
    const auto before = Capture("feedback-before.png");
    ASSERT_TRUE(before);

    // An excavation on the floor low on the left, the two arcs over the floor low in the middle.
    const Vector3 dig{at({-0.9f, -1.2f, 2.4f}).x, from.y - 1.55f, at({-0.9f, -1.2f, 2.4f}).z};
    tools->PickupEffects().MasteryParticles().Excavation(dig, 0.45f, true);
    const Vector3 plainFrom = at({-0.65f, -0.55f, 2.2f});
    const Vector3 plainTo = at({-0.25f, -0.6f, 2.2f});
    const Vector3 empoweredFrom = at({0.25f, -0.6f, 2.2f});
    const Vector3 empoweredTo = at({0.7f, -0.55f, 2.2f});
    tools->PickupEffects().ShowPickupArc(plainFrom, plainTo, false, false);
    tools->PickupEffects().ShowPickupArc(empoweredFrom, empoweredTo, false, true);
    // The label high in the middle, over the far wall.
    const Vector3 strike = at({0.0f, 0.75f, 3.0f});
    tools->PickupEffects().ShowProcWidget("HEAVY STRIKE\n+128", strike, {1.0f, 0.79f, 0.31f, 1.0f},
                                          static_cast<float>(Time::time()), 0);
    const Vector3 pulse = at({-0.6f, 0.45f, 3.0f});
    tools->PickupEffects().ShowProcWidget("MAGNET PULSE\n+64", pulse, {0.85f, 0.45f, 1.0f, 1.0f},
                                          static_cast<float>(Time::time()), 0);
    // The drillvac on the right with its bit toward the right, at full heat and working.
    GameObject* drill = SceneManager::Instantiate(AuthoredToolModels::PathOf(ToolId::DrillVac));
    ASSERT_NE(drill, nullptr);
    drill->GetTransform().SetPositionAndRotation(at({0.55f, 0.12f, 1.3f}), Quat::LookRotation(view.Right(), Vec3::Up));
    const ToolMotionState hot{1, true, false, 0.0f, 1.0f, 0.0f, 1.0f, false};
    drill->GetComponent<AuthoredToolVisual>()->AnimateState(0.3f, hot);
    // The singularity on the left at its held size, its core toward the eye, working.
    GameObject* singularity = SceneManager::Instantiate(AuthoredToolModels::PathOf(ToolId::Singularity));
    ASSERT_NE(singularity, nullptr);
    const Vector3 holeAt = at({-0.45f, 0.25f, 1.2f});
    singularity->GetTransform().SetPositionAndRotation(holeAt, facingEye(holeAt));
    singularity->GetTransform().SetLocalScale(Vector3{0.44f});
    const ToolMotionState working{1, true, false, 0.0f, 0.0f, 0.0f, 1.0f, false};
    for (int step = 0; step < 10; ++step) {
        singularity->GetComponent<AuthoredToolVisual>()->AnimateState(0.05f, working);
    }
    GameObject* anchor = singularity->FindDescendant("ANIM_Singularity");
    ASSERT_NE(anchor, nullptr);
    // A glove 0.2 s into its swoop in the middle, in front of the far wall.
    GameObject& gloveObject = GameObject::Create("Ghost grab 1");
    auto& glove = gloveObject.AddComponent<GhostGloveVisual>();
    glove.Build(GhostGloveModel::GlovePath);
    const Vector3 glovePoint = at({-0.06f, 0.2f, 1.1f});
    glove.Appear(glovePoint - Vec3::Up * GhostGloveVisual::Height(0.2f), glovePoint - from, 0, 0.0f);
    glove.Pose(0.2f);
    ASSERT_GT(glove.Opacity(), 0.7f);

    const auto shot = Capture("feedback-effects.png");
    ASSERT_TRUE(shot);

    const auto screen = [&](const Vector3& point) { return eye->WorldToScreenPoint(point); };
    EXPECT_GT(Appeared(*before, *shot, screen(dig), 45, IsEmber), 30) << "the excavation";
    EXPECT_GT(Appeared(*before, *shot, screen((plainFrom + plainTo) * 0.5f), 60, IsCyan), 20) << "the plain arc";
    EXPECT_GT(Appeared(*before, *shot, screen((empoweredFrom + empoweredTo) * 0.5f), 60, IsViolet), 20)
        << "the empowered arc";
    EXPECT_LT(Appeared(*before, *shot, screen((plainFrom + plainTo) * 0.5f), 60, IsViolet), 10)
        << "the plain arc is not violet";
    EXPECT_GT(Appeared(*before, *shot, screen(strike), 90,
                       [](const Color32& c) { return c.r > 200 && c.g > 150 && c.g < 235 && c.b < 140; }),
              40)
        << "the heavy-strike label";
    EXPECT_GT(
        Appeared(*before, *shot,
                 screen(drill->FindDescendant("ANIM_DrillAuger")->GetTransform().Position() + view.Right() * 0.25f), 40,
                 IsRedHot),
        30)
        << "the drillvac's glowing bit";
    EXPECT_GT(Appeared(*before, *shot, screen(gloveObject.GetTransform().Position()), 45, IsGhostly), 40)
        << "the ghost glove";
    const Vector3 hole = screen(anchor->GetTransform().Position());
    EXPECT_GT(Appeared(*before, *shot, hole, 8, IsNearBlack), 150) << "the singularity's core";
    EXPECT_GT(Appeared(*before, *shot, hole, 70, IsBright), 60) << "the singularity's bright ring";
}

} // namespace
} // namespace velmora::test
