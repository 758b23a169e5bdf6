// Draws the tool sandbox through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) from the
// player's eye with each held tool, and checks the screenshots: the shovel's steel and wood, the magnet's red and
// the vacuum's blue each show low in the view where they are held, the hands show nothing there, and coins flying
// from the pile to the eye add gold above the pile.
#include "scenes/ToolSandbox.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "input/GameInput.h"
#include "presentation/audio/SoundAssets.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "engine/audio/AudioSystem.h"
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

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 640;
constexpr int Height = 400;
constexpr double FrameSeconds = 1.0 / 60.0;

bool IsGold(const Color32& c) {
    return c.r > 90 && c.r >= c.g && c.g > c.b + 25 && c.r > c.b + 60;
}
bool IsRed(const Color32& c) {
    return c.r > 110 && c.g < 70 && c.b < 70;
}
bool IsBlue(const Color32& c) {
    return c.b > 70 && c.b > c.r + 40 && c.b > c.g + 10;
}
bool IsWoodOrSteel(const Color32& c) {
    const bool wood = c.r > 70 && c.r > c.g + 15 && c.g > c.b + 10 && c.r < 230;
    const bool steel = c.r > 100 && std::abs(c.r - c.g) < 18 && std::abs(c.g - c.b) < 22;
    return wood || steel;
}

class HeldToolScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || !Window::Open("Velmora held tool test", Width, Height)) {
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
        Random::InitState(3);
        ASSERT_TRUE(SceneManager::LoadScene(std::string(ToolSandbox::Path)));
        tools = SceneManager::FindObjectOfType<ToolController>();
        ASSERT_NE(tools, nullptr);
        ASSERT_NE(tools->Display(), nullptr);
        PlayerLoop::RunFrames(5, FrameSeconds);
    }
    void TearDown() override {
        _present.Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        GameInput::Reset();
        InputSystem::Reset();
        Physics::Reset();
        AudioSystem::Reset();
        RenderSystem::Reset();
        Window::Close();
    }

    /// Shows `tool`, lets the equip tilt settle and reads back the next frame, kept as `name` among the artefacts.
    std::shared_ptr<Texture2D> Holding(ToolId tool, const std::string& name) {
        tools->Display()->Show(tool);
        PlayerLoop::RunFrames(40, FrameSeconds);
        return Capture(name);
    }
    static std::shared_ptr<Texture2D> Capture(const std::string& name) {
        TempDir folder;
        const std::filesystem::path file = folder / name;
        PlayerLoop::RunFrame(FrameSeconds);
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
    /// Pixels matching `test` inside the rectangle [x0, x1) x [y0, y1), with y counted from the bottom.
    static int Count(const Texture2D& image, int x0, int x1, int y0, int y1,
                     const std::function<bool(const Color32&)>& test) {
        int found = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                found += test(Color32::FromColor(image.GetPixel(x, y))) ? 1 : 0;
            }
        }
        return found;
    }

    ToolController* tools = nullptr;
    Subscription _present;
};

TEST_F(HeldToolScreenshotTest, EachToolShowsInItsRegionInItsColours) {
    const auto hands = Holding(ToolId::Hands, "held-hands.png");
    const auto shovel = Holding(ToolId::Shovel, "held-shovel.png");
    const auto magnet = Holding(ToolId::Magnet, "held-magnet.png");
    const auto vacuum = Holding(ToolId::Vacuum, "held-vacuum.png");
    ASSERT_TRUE(hands && shovel && magnet && vacuum);
    // The magnet and the vacuum are held low on the right, the shovel low across the view.
    const int right = Width / 2;
    const int low = Height / 2;
    const int area = (Width - right) * low;
    EXPECT_GT(Count(*magnet, right, Width, 0, low, IsRed), area / 40);
    EXPECT_LT(Count(*hands, right, Width, 0, low, IsRed), area / 400);
    EXPECT_GT(Count(*vacuum, right, Width, 0, low, IsBlue), area / 40);
    EXPECT_LT(Count(*hands, right, Width, 0, low, IsBlue), area / 400);
    const int shovelArt = Count(*shovel, 0, Width, 0, low, IsWoodOrSteel);
    const int bareArt = Count(*hands, 0, Width, 0, low, IsWoodOrSteel);
    EXPECT_GT(shovelArt - bareArt, area / 40) << "the shovel's steel and wood";
}

TEST_F(HeldToolScreenshotTest, CoinsInFlightShowGoldBetweenThePileAndTheTool) {
    tools->Display()->Show(ToolId::Hands);
    auto* pool = SceneManager::FindObjectOfType<CosmeticCoinPool>();
    auto* field = SceneManager::FindObjectOfType<CoinFieldManager>();
    ASSERT_NE(pool, nullptr);
    PlayerLoop::RunFrames(10, FrameSeconds);
    const auto before = Capture("flights-before.png");
    const Camera& eye = *Camera::Main();
    const Vector3 pile = field->GetTransform().Position() + Vector3{0.0f, 0.8f, 0.0f};
    for (int k = 0; k < 40; ++k) {
        const float spread = static_cast<float>(k % 8) * 0.2f - 0.7f;
        ASSERT_TRUE(pool->FlyCoin(pile + Vector3{spread, 0.0f, 0.0f}, Quat::Euler(270.0f, 0.0f, 0.0f),
                                  &eye.GetGameObject(), ToolId::Vacuum, 1.6f));
    }
    PlayerLoop::RunFrames(45, FrameSeconds);
    const auto during = Capture("flights.png");
    ASSERT_TRUE(before && during);
    // Gold where the walls, the floor or the sky showed before: only coins in the air can put it there.
    int newGold = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            newGold += IsGold(Color32::FromColor(during->GetPixel(x, y))) &&
                               !IsGold(Color32::FromColor(before->GetPixel(x, y)))
                           ? 1
                           : 0;
        }
    }
    EXPECT_GT(newGold, 300);
}

} // namespace
} // namespace velmora::test
