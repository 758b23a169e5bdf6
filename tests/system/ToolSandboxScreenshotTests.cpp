// Draws the tool sandbox through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) from the
// player's eye after a scripted walk up to the pile and a dig, and checks the screenshot: the pile fills the lower
// view in gold, and the dig left a hollow that changed the picture where the player looks.
#include "tools/visuals/SandboxScreenshotTest.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "support/ScenePixels.h"

#include <cstdlib>
#include <memory>

namespace velmora::test {
namespace {

using namespace engine;

using ToolSandboxScreenshotTest = SandboxScreenshotTest;

TEST_F(ToolSandboxScreenshotTest, AfterAWalkAndADigThePileShowsAHollowWhereTheCoinsLeft) {
    auto* body = SceneManager::FindObjectOfType<FirstPersonController>();
    auto* run = SceneManager::FindObjectOfType<GameProgressManager>();
    auto* field = SceneManager::FindObjectOfType<CoinFieldManager>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(tools, nullptr);

    ScriptedInput::PressKey("w");
    for (int frame = 0; frame < 120 && body->GetTransform().Position().z < -3.2f; ++frame) {
        PlayerLoop::RunFrame(FrameSeconds);
    }
    ScriptedInput::ReleaseKey("w");
    ScriptedInput::MoveMouse({0.0f, -30.0f / FirstPersonController::LookSensitivity});
    PlayerLoop::RunFrames(3, FrameSeconds);
    const std::shared_ptr<Texture2D> before = Capture("tool-sandbox-before.png");
    ASSERT_NE(before, nullptr);

    // The dig: the hands held for a few uses, then a deeper scoop where they aim, the bag banked between scoops.
    ScriptedInput::PressMouseButton("leftButton");
    PlayerLoop::RunFrames(70, FrameSeconds);
    ScriptedInput::ReleaseMouseButton("leftButton");
    ASSERT_GT(run->CarriedCoins(), 0);
    const Camera& eye = *Camera::Main();
    ToolDefinition scoop = tools->GetEffectiveTool(ToolId::Hands);
    scoop.strength = 25;
    scoop.radius = 0.8f;
    const int start = field->TotalRemaining();
    for (int use = 0; use < 80; ++use) {
        run->PumpCarriedCoins(run->CarriedCoins());
        tools->Collection().CollectGranularFromRay(Ray(eye.GetTransform().Position(), eye.GetTransform().Forward()),
                                                   scoop);
        PlayerLoop::RunFrame(FrameSeconds);
    }
    ASSERT_GT(start - field->TotalRemaining(), 500);
    PlayerLoop::RunFrames(20, FrameSeconds);
    const std::shared_ptr<Texture2D> after = Capture("tool-sandbox.png");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->Width(), Width);
    ASSERT_EQ(after->Height(), Height);

    int goldBelow = 0;
    int changedMiddle = 0;
    int middle = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Color32 now = Color32::FromColor(after->GetPixel(x, y));
            goldBelow += y < Height / 2 && IsCoinGold(now) ? 1 : 0;
            if (std::abs(x - Width / 2) < Width / 6 && std::abs(y - Height / 2) < Height / 6) {
                ++middle;
                const Color32 then = Color32::FromColor(before->GetPixel(x, y));
                changedMiddle += std::abs(now.r - then.r) + std::abs(now.g - then.g) + std::abs(now.b - then.b) > 60;
            }
        }
    }
    EXPECT_GT(goldBelow, Width * Height / 2 / 3) << "the pile fills the lower view";
    EXPECT_GT(changedMiddle, middle / 10) << "the hollow shows where the player looks";
}

} // namespace
} // namespace velmora::test
