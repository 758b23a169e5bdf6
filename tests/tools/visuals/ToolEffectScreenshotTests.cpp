// Draws the special tools' effects in the tool sandbox through OpenGL in a real window (under Xvfb with Mesa's
// software renderer in CI) from the player's eye and checks the screenshot: the thumper's shock ring and its debris,
// the winch cable, the stormfork's lightning and target rings, the transmitter's rifts and pulse, a flying orb with
// its trail and a spill marker each show their tint near the points they project to, and none of the tints shows
// where nothing was drawn. The receiving rift sits at the held tool's intake, at the eye when the tool has no model.
#include "tools/ToolsTestLevel.h"

#include "scenes/ToolSandbox.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "input/GameInput.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "tools/ToolController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 640;
constexpr int Height = 400;
constexpr double FrameSeconds = 1.0 / 60.0;

bool IsGold(const Color32& c) {
    return c.r > 90 && c.r >= c.g && c.g > c.b + 25 && c.r > c.b + 60;
}

/// A pixel within `tolerance` per channel of `tint`.
bool Near(const Color32& c, const Color& tint, int tolerance = 45) {
    const Color32 t = Color32::FromColor(tint);
    return std::abs(c.r - t.r) <= tolerance && std::abs(c.g - t.g) <= tolerance && std::abs(c.b - t.b) <= tolerance;
}

class ToolEffectScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || !Window::Open("Velmora tool effects test", Width, Height)) {
            GTEST_SKIP() << "No display with OpenGL 4.5 (the test runs under xvfb-run).";
        }
        ASSERT_TRUE(RenderSystem::Start());
        _present = PlayerLoop::AddHook(FramePhase::Present, [] { Window::SwapBuffers(); });
        SceneManager::Reset();
        Routines::Reset();
        Time::Reset();
        Physics::Reset();
        Resources::Reset();
        RunServices::Reset();
        LevelCatalog::Reset();
        InputSystem::Reset();
        InputSystem::Initialize();
        GameInput::Reset();
        GameInput::Ensure();
        AudioSystem::Initialize();
        CoinAssets::Register();
        SoundAssets::Register();
        ToolSandbox::Register();
        Random::InitState(5);
        ASSERT_TRUE(SceneManager::LoadScene(std::string(ToolSandbox::Path)));
        tools = SceneManager::FindObjectOfType<ToolController>();
        run = SceneManager::FindObjectOfType<GameProgressManager>();
        ASSERT_TRUE(tools != nullptr && run != nullptr);
        run->ConfigureLevel(ToolsTestLevel());
        LearnToolItems(
            *run, {ItemId::TeslaFork, ItemId::GravityAnchor, ItemId::SeismicThumper, ItemId::Pouch, ItemId::Backpack});
        PlayerLoop::RunFrames(5, FrameSeconds);
        eye = Camera::Main();
        ASSERT_NE(eye, nullptr);
    }
    void TearDown() override {
        _present.Reset();
        _late.Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        GameInput::Reset();
        InputSystem::Reset();
        Physics::Reset();
        AudioSystem::Reset();
        RenderSystem::Reset();
        Window::Close();
    }

    static std::shared_ptr<Texture2D> Capture(const std::string& name) {
        TempDir folder;
        const std::filesystem::path file = folder / name;
        ScreenCapture::CaptureScreenshot(file);
        PlayerLoop::RunFrame(FrameSeconds);
        if (!std::filesystem::exists(file)) {
            return nullptr;
        }
        if (const char* artifacts = std::getenv("VELMORA_TEST_ARTIFACTS")) {
            std::filesystem::copy_file(file, std::filesystem::path(artifacts) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return Texture2D::LoadFromFile(file);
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
    int TintAround(const Texture2D& image, const Vector3& screen, const Color& tint, int radius) const {
        int found = 0;
        const auto cx = static_cast<int>(screen.x);
        const auto cy = static_cast<int>(screen.y);
        for (int y = std::max(0, cy - radius); y < std::min(Height, cy + radius); ++y) {
            for (int x = std::max(0, cx - radius); x < std::min(Width, cx + radius); ++x) {
                found += Near(Color32::FromColor(image.GetPixel(x, y)), tint) ? 1 : 0;
            }
        }
        return found;
    }
    static LineRenderer* Line(const std::string& name) {
        for (LineRenderer* line : SceneManager::FindObjectsOfType<LineRenderer>()) {
            if (line->GetGameObject().Name() == name && line->Enabled()) {
                return line;
            }
        }
        return nullptr;
    }

    ToolController* tools = nullptr;
    GameProgressManager* run = nullptr;
    Camera* eye = nullptr;
    Subscription _present;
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
    int gold = 0;
    for (int y = static_cast<int>(marker.y) - 14; y < static_cast<int>(marker.y) + 14; ++y) {
        for (int x = static_cast<int>(marker.x) - 14; x < static_cast<int>(marker.x) + 14; ++x) {
            gold += x >= 0 && x < Width && y >= 0 && y < Height && IsGold(Color32::FromColor(shot->GetPixel(x, y)));
        }
    }
    EXPECT_GT(gold, 20) << "the spill marker";
    // Nothing was drawn high on the left, against the far wall.
    for (const Effect& effect : lines) {
        int stray = 0;
        for (int y = Height - 60; y < Height; ++y) {
            for (int x = 0; x < 80; ++x) {
                stray += Near(Color32::FromColor(shot->GetPixel(x, y)), effect.tint, 20) ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0) << effect.name;
    }
}

} // namespace
} // namespace velmora::test
