// Draws the tool sandbox through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) from the
// player's eye with each held tool, and checks the screenshots: the shovel's steel and wood, the magnet's red and
// the vacuum's blue each show low in the view where they are held, the hands show nothing there, every authored
// tool model changes the lower right of the view where it is held, and coins flying from the pile to the eye add
// gold above the pile.
#include "tools/visuals/SandboxScreenshotTest.h"

#include "coins/CoinFieldManager.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/models/AuthoredToolModels.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace velmora::test {
namespace {

using namespace engine;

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

class HeldToolScreenshotTest : public SandboxScreenshotTest {
protected:
    void SetUp() override {
        SandboxScreenshotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NE(tools->Display(), nullptr);
        PlayerLoop::RunFrames(5, FrameSeconds);
    }

    /// Shows `tool`, lets the equip tilt settle and reads back the next frame, kept as `name` among the artefacts.
    std::shared_ptr<Texture2D> Holding(ToolId tool, const std::string& name) {
        tools->Display()->Show(tool);
        PlayerLoop::RunFrames(40, FrameSeconds);
        return Capture(name);
    }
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

TEST_F(HeldToolScreenshotTest, EveryAuthoredModelShowsLowInTheViewWhereItIsHeld) {
    AuthoredToolModels::Equip(*tools->Display(), *tools);
    const auto hands = Holding(ToolId::Hands, "held-bare.png");
    ASSERT_TRUE(hands);
    for (const ToolId tool : AuthoredToolModels::Tools()) {
        const std::string name = ItemIdName(ToItemId(tool));
        // A few frames settle most of the equip tilt; the sandbox draws slowly in software.
        tools->Display()->Show(tool);
        PlayerLoop::RunFrames(5, FrameSeconds);
        const auto held = Capture("held-" + name + ".png");
        ASSERT_TRUE(held) << name;
        // Pixels of the lower half that the model changed; most of them lie right of the middle.
        int changed = 0;
        int changedRight = 0;
        for (int y = 0; y < Height / 2; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Color32 a = Color32::FromColor(held->GetPixel(x, y));
                const Color32 b = Color32::FromColor(hands->GetPixel(x, y));
                const bool differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
                changed += differs ? 1 : 0;
                changedRight += differs && x >= Width / 2 ? 1 : 0;
            }
        }
        EXPECT_GT(changed, Width * Height / 80) << name;
        EXPECT_GT(changedRight * 3, changed * 2) << name;
    }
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
            newGold += IsCoinGold(Color32::FromColor(during->GetPixel(x, y))) &&
                               !IsCoinGold(Color32::FromColor(before->GetPixel(x, y)))
                           ? 1
                           : 0;
        }
    }
    EXPECT_GT(newGold, 300);
}

} // namespace
} // namespace velmora::test
