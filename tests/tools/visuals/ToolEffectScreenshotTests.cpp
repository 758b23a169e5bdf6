// Draws the special tools' effects in the tool sandbox through OpenGL in a real window (under Xvfb with Mesa's
// software renderer in CI) from the player's eye and checks the screenshot: the thumper's shock ring and its debris,
// the winch cable, the stormfork's lightning and target rings, the transmitter's rifts and pulse, a flying orb with
// its trail and a spill marker each show their tint near the points they project to, and none of the tints shows
// where nothing was drawn. The receiving rift sits at the held tool's intake, at the eye when the tool has no model.
#include "tools/ToolsTestLevel.h"
#include "tools/visuals/SandboxScreenshotTest.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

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
    tools->ResolveThumperImpact(0.0f);
    body.SetPosition(feet);
    // The winch cable hangs high on the right; it is drawn after the tools' own frame, which hides an idle cable.
    const Vector3 cableFrom = feet + Vector3{1.2f, 2.6f, 2.0f};
    const Vector3 cableTo = feet + Vector3{2.0f, 1.7f, 2.6f};
    _late = PlayerLoop::AddHook(FramePhase::AfterAllUpdates, [&] { tools->ShowWinchCable(cableFrom, cableTo); });
    // An orb flying away high in the middle.
    tools->LaunchRicochet(Ray(feet + Vector3{0.0f, 2.9f, 1.0f}, Vector3{0.0f, 0.0f, 1.0f}),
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
    ASSERT_FALSE(tools->RicochetShots().empty());
    EXPECT_GT(TintAround(*shot, eye->WorldToScreenPoint(tools->RicochetShots()[0].Position), equipment, 8), 3)
        << "the orb";
    // The debris tints the equipment colour with its own orange.
    const Color debris{0.25f, 0.585f, 0.18f, 1.0f};
    EXPECT_GT(TintAround(*shot, eye->WorldToScreenPoint(landing), debris, 80), 3) << "the landing's debris";
    // The spill's lit discs on the bare floor left of the pile.
    const Vector3 marker = eye->WorldToScreenPoint(spill);
    const auto mx = static_cast<int>(marker.x);
    const auto my = static_cast<int>(marker.y);
    const int gold = Count(*shot, mx - 14, mx + 14, my - 14, my + 14, IsGold);
    EXPECT_GT(gold, 20) << "the spill marker";
    // Nothing was drawn high on the left, against the far wall.
    for (const Effect& effect : lines) {
        EXPECT_EQ(Count(*shot, 0, 80, Height - 60, Height, [&](const Color32& c) { return Near(c, effect.tint, 20); }),
                  0)
            << effect.name;
    }
}

} // namespace
} // namespace velmora::test
