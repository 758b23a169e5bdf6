// Draws the vault through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) and checks the
// screenshots: in the first view gold where the pile lies in the lower view, the top station's lit counter, and the
// heads-up display's texts over the scene; at the top landing the lift's whole floor display and its call button's
// name; from where a player banks every digit of the station's counter; the terminals' glowing screens under their
// boards; the lit ceiling and its lamps over the pit; the lift car's floor free of shadow stripes; and coins flying
// into the tool gold however they spin.
#include "scenes/support/LevelWindowTest.h"
#include "scenes/vault/VaultLayout.h"
#include "scenes/vault/VaultScene.h"

#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/player/FirstPersonController.h"
#include "tools/visuals/ProficiencyParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/ScenePixels.h"

#include <memory>
#include <stdexcept>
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

/// Gold as bright as the lit pile's, not the brown of a coin in its own shade.
bool IsBrightGold(const Color32& c) {
    return IsCoinGold(c) && c.r > 165 && c.g > 105;
}

/// A pixel darker than anything the hall's light leaves on its walls and ceiling.
bool IsVoid(const Color32& c) {
    return c.r < 24 && c.g < 24 && c.b < 24;
}

/// A screen's glow: its own colour, far brighter than the pale cabinet round it.
bool IsTealGlow(const Color32& c) {
    return c.g > 150 && c.b > 120 && c.r < c.g - 60;
}
bool IsAmberGlow(const Color32& c) {
    return c.r > 200 && c.g > 110 && c.b < 110 && c.r > c.b + 120;
}

/// The pale sign paint of the boards' lettering.
bool IsSignPaint(const Color32& c) {
    return c.r > 150 && c.g > 130 && c.b > 80 && c.r - c.b < 110;
}

/// The renderer of the part `path` ("a/b": b under a, each found at any depth) under the scene object `object`.
const Renderer& RendererOf(const std::string& object, const std::string& path) {
    GameObject* found = nullptr;
    for (GameObject* candidate : SceneManager::ActiveScene().RootGameObjects()) {
        found = candidate->Name() == object ? candidate : found;
    }
    for (std::size_t start = 0; found != nullptr && start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        found = found->FindDescendant(path.substr(start, end - start));
        start = end + 1;
    }
    if (found == nullptr || found->GetComponent<Renderer>() == nullptr) {
        throw std::runtime_error("no renderer at " + object + " / " + path);
    }
    return *found->GetComponent<Renderer>();
}

class VaultScreenshotTest : public LevelWindowTest {
protected:
    void SetUp() override {
        OpenLevel("Velmora vault test", std::string(VaultScene::Path), [] { VaultScene::Register(); });
    }

    /// Holds the body still and puts the eye at `eye`, looking at `target`.
    static Camera& LookFrom(const Vector3& eye, const Vector3& target) {
        auto* body = SceneManager::FindObjectOfType<velmora::FirstPersonController>();
        body->SetEnabled(false);
        Camera& camera = *Camera::Main();
        camera.GetTransform().SetPosition(eye);
        camera.GetTransform().LookAt(target);
        return camera;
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
    // The whole reading shows under the landing's sign: its upper half is lit too.
    ScreenArea upper = AreaOf(*Camera::Main(), RendererOf("Lift shaft", "Lift display 00 plate").WorldBounds());
    upper.bottom = (upper.bottom + upper.top) * 0.5f;
    EXPECT_GT(CountIn(*shot, upper, IsLitSegment), 20) << "the top of the display's digits";
}

TEST_F(VaultScreenshotTest, TheLiftCarsFloorIsEvenlyLitWithoutShadowStripes) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    const float top = VaultLayout::FloorHeights().back();
    const Camera& eye = LookFrom({VaultLayout::ShaftX, top + 1.7f, VaultLayout::ShaftZ - VaultLayout::ShaftSide * 0.5f},
                                 {VaultLayout::ShaftX, top, VaultLayout::ShaftZ});
    const std::shared_ptr<Texture2D> shot = Capture("vault-lift-car.png");
    ASSERT_NE(shot, nullptr);
    const ScreenArea floor = AreaOf(eye, RendererOf("Lift shaft", "Car floor").WorldBounds());
    // Neighbouring rows of the floor's middle differ only by its light's gentle falloff; shadow acne alternates
    // light and dark bands.
    const int x0 = static_cast<int>((floor.left * 3.0f + floor.right) / 4.0f);
    const int x1 = static_cast<int>((floor.left + floor.right * 3.0f) / 4.0f);
    const int y0 = static_cast<int>((floor.bottom * 3.0f + floor.top) / 4.0f);
    const int y1 = static_cast<int>((floor.bottom + floor.top * 3.0f) / 4.0f);
    int jumps = 0;
    int pairs = 0;
    for (int x = x0; x < x1; x += 4) {
        for (int y = y0; y + 1 < y1; ++y) {
            const Color32 a = Color32::FromColor(shot->GetPixel(x, y));
            const Color32 b = Color32::FromColor(shot->GetPixel(x, y + 1));
            jumps += std::abs(int{a.r} - int{b.r}) + std::abs(int{a.g} - int{b.g}) > 24 ? 1 : 0;
            ++pairs;
        }
    }
    ASSERT_GT(pairs, 100);
    EXPECT_LT(jumps, pairs / 50) << jumps << " of " << pairs << " neighbouring rows jump in brightness";
}

TEST_F(VaultScreenshotTest, FromWhereAPlayerBanksEverySegmentOfTheTopStationsCounterShows) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    const Vector3 station = VaultLayout::StationPoint(VaultLayout::FloorCount - 1);
    const Vector3 front = Quat::AngleAxis(VaultLayout::StationYawDegrees, Vec3::Up) * Vector3{0.0f, 0.0f, -1.0f};
    const Camera& eye =
        LookFrom(station + front * 1.5f + Vector3{0.0f, 1.65f, 0.0f}, station + Vector3{0.0f, 0.8f, 0.0f});
    const std::shared_ptr<Texture2D> shot = Capture("vault-station-counter.png");
    ASSERT_NE(shot, nullptr);
    // The counter reads 0000000: the top segment A of every digit is lit, the middle one G dark.
    for (int digit = 0; digit < 7; ++digit) {
        const Renderer& top = RendererOf("Deposit station 00", "Counter digit " + std::to_string(digit) + "/Segment A");
        EXPECT_GT(ShareIn(*shot, AreaOf(eye, top.WorldBounds()), IsLitSegment), 0.2f) << "segment A of digit " << digit;
    }
}

TEST_F(VaultScreenshotTest, TheTerminalsShowTheirGlowingScreensUnderTheirBoards) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    const float top = VaultLayout::FloorHeights().back();
    const float x = (VaultLayout::UpgradeTerminalX + VaultLayout::InfrastructureTerminalX) * 0.5f;
    const Camera& eye =
        LookFrom({x, top + 1.7f, VaultLayout::HalfDepth - 3.8f}, {x, top + 1.3f, VaultLayout::HalfDepth});
    const std::shared_ptr<Texture2D> shot = Capture("vault-terminals.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(ShareIn(*shot, AreaOf(eye, RendererOf("Upgrade terminal", "Screen").WorldBounds()), IsTealGlow), 0.5f);
    EXPECT_GT(ShareIn(*shot, AreaOf(eye, RendererOf("Infrastructure terminal", "Screen").WorldBounds()), IsAmberGlow),
              0.5f);
    for (const char* sign : {"Upgrade terminal sign", "Infrastructure terminal sign"}) {
        EXPECT_GT(CountIn(*shot, AreaOf(eye, RendererOf(sign, "Board").WorldBounds()), IsSignPaint), 60) << sign;
    }
}

TEST_F(VaultScreenshotTest, OverThePitTheHallsCeilingAndItsLampsAreLit) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    LookFrom(VaultLayout::SpawnPoint() + Vector3{0.0f, 1.7f, 0.0f}, {-2.0f, 52.0f, -10.0f});
    const std::shared_ptr<Texture2D> shot = Capture("vault-ceiling.png");
    ASSERT_NE(shot, nullptr);
    int voids = 0;
    int lamps = 0;
    for (int y = Height / 2; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Color32 c = Color32::FromColor(shot->GetPixel(x, y));
            voids += IsVoid(c) ? 1 : 0;
            lamps += c.r > 240 && c.g > 200 && c.b > 140 ? 1 : 0;
        }
    }
    EXPECT_LT(voids, Width * Height / 2 / 20) << "the upper half is no black void";
    EXPECT_GT(lamps, 30) << "the hall's lamps glow";
}

TEST_F(VaultScreenshotTest, CoinsFlyingIntoTheToolAreGoldWhicheverWayTheySpin) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    const Camera& eye = LookFrom(VaultLayout::SpawnPoint() + Vector3{0.0f, 1.7f, 0.0f}, {-2.0f, 41.0f, 2.0f});
    const Transform& view = eye.GetTransform();
    auto* pool = SceneManager::FindObjectOfType<CosmeticCoinPool>();
    ASSERT_NE(pool, nullptr);
    GameObject& intake = GameObject::Create("Tool intake");
    intake.GetTransform().SetPosition(view.Position() + view.Forward() * 0.4f - view.Up() * 0.3f);
    for (int i = 0; i < 12; ++i) {
        const Vector3 start =
            view.Position() + view.Forward() * 2.2f + view.Right() * (0.14f * static_cast<float>(i) - 0.77f);
        ASSERT_TRUE(pool->FlyCoin(start, Quat::Euler({270.0f, 0.0f, 30.0f * static_cast<float>(i)}), &intake,
                                  velmora::ToolId::Shovel, 4.0f));
    }
    PlayerLoop::RunFrames(20, FrameSeconds);
    const std::shared_ptr<Texture2D> shot = Capture("vault-flying-coins.png", 0);
    ASSERT_NE(shot, nullptr);
    int coins = 0;
    for (std::size_t child = 0; child < pool->GetGameObject().ChildCount(); ++child) {
        const GameObject* coin = &pool->GetGameObject().Child(child);
        if (!coin->ActiveInHierarchy()) {
            continue;
        }
        const ScreenArea area = AreaOf(eye, coin->GetComponent<Renderer>()->WorldBounds());
        EXPECT_GT(ShareIn(*shot, area, IsBrightGold), 0.25f) << coin->Name();
        ++coins;
    }
    EXPECT_EQ(coins, 12);
}

} // namespace
} // namespace velmora::test
