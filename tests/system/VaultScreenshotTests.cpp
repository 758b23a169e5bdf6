// Draws the vault through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) and checks the
// screenshots: in the first view gold where the pile lies in the lower view, the top station's lit counter, and the
// heads-up display's texts over the scene; at the top landing the lift's floor display and its call button's name.
#include "scenes/support/LevelWindowTest.h"
#include "scenes/vault/VaultLayout.h"
#include "scenes/vault/VaultScene.h"

#include "tools/player/FirstPersonController.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Texture2D.h"
#include "support/ScenePixels.h"

#include <memory>
#include <string>

namespace velmora::test {
namespace {

using namespace engine;

/// The counter's glowing segments: a saturated orange brighter than any coin in the hall's light.
bool IsLitSegment(const Color32& c) {
    return c.r > 230 && c.g > 110 && c.g < 215 && c.b < 120;
}

/// The display's pale cream texts, brighter than the lit floor and far less saturated than gold.
bool IsText(const Color32& c) {
    return c.r > 200 && c.g > 190 && c.b > 140 && c.r - c.b < 90;
}

class VaultScreenshotTest : public LevelWindowTest {
protected:
    void SetUp() override {
        OpenLevel("Velmora vault test", std::string(VaultScene::Path), [] { VaultScene::Register(); });
    }
};

TEST_F(VaultScreenshotTest, TheFirstViewShowsThePileTheTopStationsCounterAndTheDisplay) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    const std::shared_ptr<Texture2D> shot = Capture("vault-first-view.png", 0);
    ASSERT_NE(shot, nullptr);
    int goldBelow = 0;
    int segments = 0;
    int texts = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Color32 c = Color32::FromColor(shot->GetPixel(x, y));
            goldBelow += y < Height / 2 && IsCoinGold(c) ? 1 : 0;
            segments += IsLitSegment(c) ? 1 : 0;
            texts += IsText(c) ? 1 : 0;
        }
    }
    EXPECT_GT(goldBelow, Width * Height / 2 / 8) << "the pile lies below the gallery";
    EXPECT_GT(segments, 20) << "the top station's counter glows";
    EXPECT_GT(texts, 50) << "the display's texts";
}

TEST_F(VaultScreenshotTest, AtTheTopLandingTheLiftsDisplayAndItsCallButtonsNameAreLit) {
    // The player stands on the top gallery before the lift's landing, facing the shaft.
    auto* body = SceneManager::FindObjectOfType<velmora::FirstPersonController>();
    ASSERT_NE(body, nullptr);
    const float top = VaultLayout::FloorHeights().back();
    body->GetTransform().SetPositionAndRotation(
        {VaultLayout::ShaftX - 0.5f, top, VaultLayout::ShaftZ - VaultLayout::ShaftSide * 0.5f - 2.6f},
        Quat::AngleAxis(0.0f, Vec3::Up));
    PlayerLoop::RunFrames(10, FrameSeconds);
    const std::shared_ptr<Texture2D> shot = Capture("vault-top-landing.png", 0);
    ASSERT_NE(shot, nullptr);
    int display = 0;
    int labels = 0;
    // Above the display's bag dock and below its coin total (rows count from the bottom).
    for (int y = Height / 3; y < Height * 7 / 8; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Color32 c = Color32::FromColor(shot->GetPixel(x, y));
            display += IsLitSegment(c) ? 1 : 0;
            labels += IsText(c) ? 1 : 0;
        }
    }
    EXPECT_GT(display, 40) << "the floor display's amber reading";
    EXPECT_GT(labels, 20) << "the call button's stop name";
}

} // namespace
} // namespace velmora::test
