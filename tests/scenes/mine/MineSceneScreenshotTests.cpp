// Draws the real mine scene through OpenGL in a window (under Xvfb with Mesa's software renderer in CI), from the
// entrance and from the overview high above, once with the culling program on the GPU and once with the
// processor's culling, and checks the pictures: gold where the deposits lie, little gold elsewhere (only the loose
// scattered coins), and both paths drawing the same coins.
#include "scenes/mine/MineScene.h"

#include "mine/MineCoinDeposit.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinRenderer.h"

#include "screens/hud/VelmoraHUD.h"

#include "tools/player/FirstPersonController.h"

#include "input/GameInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/RenderWindow.h"
#include "support/ScreenshotCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace velmora::test {
namespace {

using namespace engine;

// The window is opened at this size, and Take reads exactly this many pixels back from each
// picture.
constexpr int Width = 640;
constexpr int Height = 400;

// Gold is judged by the order and spacing of the channels: red at least as strong as green, both
// clearly above blue. For example (200, 150, 50) passes, while a pale stone colour such as (200,
// 190, 170) fails because green is only 20 above blue. The floor on red drops dark pixels, where
// small differences say little about the hue.
bool IsGold(const Color32& c) {
    return c.r > 90 && c.r >= c.g && c.g > c.b + 25 && c.r > c.b + 60;
}

// The edges start inside out, left at plus infinity and right at minus infinity, so the first
// corner that AreaOf measures replaces all four. A rectangle that was never widened contains no
// pixel.
struct ScreenRect {
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float bottom = std::numeric_limits<float>::infinity();
    float top = -std::numeric_limits<float>::infinity();
};

struct View {
    const char* name;
    Vector3 eye;
    Vector3 target;
};

// The target is the deposit near x -4, z -10, about 7.6 m from the eye, close enough for single
// coins to pass the size limit.
constexpr View Entrance{"entrance", {-2.5f, 2.25f, -17.3f}, {-4.0f, 0.8f, -10.0f}};
// The view looks down at about 55 degrees: 85 m of height over 59 m of depth. That leaves the
// target over 100 m away.
constexpr View Overview{"overview", {0.0f, 85.0f, -25.0f}, {0.0f, 0.0f, 34.0f}};

/// What one path drew from one view.
struct Shot {
    // Null when the capture wrote no file; the counts below are filled in even then.
    std::shared_ptr<Texture2D> picture;
    int near = 0;
    int far = 0;
    int candidates = 0;
    // Take first uses these two as counters of gold pixels and at the end divides them into shares
    // between 0 and 1.
    float goldInside = 0.0f;
    float goldOutside = 0.0f;
};

class MineSceneScreenshotTest : public ::testing::Test {
protected:
    // A skip or fatal failure inside OpenRenderWindow returns only from that function, so it has
    // to be asked for here. GoogleTest then leaves out the test body but still calls TearDown.
    void SetUp() override {
        OpenRenderWindow("Velmora mine test", Width, Height, _present);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        Physics::Reset();
        MineScene::Register();
    }

    void TearDown() override {
        _present.Reset();
        // The level driver builds the input actions; they go before the input system's statics do.
        GameInput::Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        Physics::Reset();
        // The render system goes before the window, because OpenGL objects can be released only
        // while their context still exists.
        RenderSystem::Reset();
        Window::Close();
    }

    /// Loads the mine; without `gpu` its renderer is set up without the culling program before the field builds.
    void Load(bool gpu) {
        ASSERT_TRUE(SceneManager::LoadScene(std::string(MineScene::Path)));
        for (GameObject* root : SceneManager::ActiveScene().RootGameObjects()) {
            // Only the first match is kept, and a pointer left from an earlier scene would stop
            // the search. Both pointers must therefore be null before each Load.
            if (field == nullptr) {
                field = root->GetComponentInChildren<MineCoinField>(true);
            }
            if (renderer == nullptr) {
                renderer = root->GetComponentInChildren<MineCoinRenderer>(true);
            }
            // Deposits are appended, so the list must be empty on entry, or Take would read
            // deposits of a scene that is gone.
            for (MineCoinDeposit* deposit : root->GetComponentsInChildren<MineCoinDeposit>(true)) {
                deposits.push_back(deposit);
            }
        }
        ASSERT_NE(field, nullptr);
        ASSERT_NE(renderer, nullptr);
        camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        if (!gpu) {
            auto fallback = std::make_shared<Material>(Shader::Find("Velmora/Mine/GoldCoin"));
            fallback->SetFloat("_UseMineInstances", 0.0f);
            renderer->Configure(camera, nullptr, nullptr, fallback, MineCoinRenderer::DefaultBudget);
        }
        // One frame has to be enough for the field to have its model, which the next line
        // requires. The player's body and the heads-up display still take part in it and are
        // switched off only afterwards.
        PlayerLoop::RunFrame(1.0 / 30.0);
        ASSERT_NE(field->Model(), nullptr);
        // The views are placed by hand: the player's body, which would turn the camera, and the heads-up display
        // stand aside.
        for (GameObject* root : SceneManager::ActiveScene().RootGameObjects()) {
            for (FirstPersonController* body : root->GetComponentsInChildren<FirstPersonController>(true)) {
                body->SetEnabled(false);
            }
            for (VelmoraHUD* hud : root->GetComponentsInChildren<VelmoraHUD>(true)) {
                hud->SetEnabled(false);
            }
        }
    }

    // Projects the eight corners of the box and returns the upright screen rectangle around them.
    // The three low bits of `corner` pick the signs, so corner 5 (binary 101) is +x, -y, +z.
    ScreenRect AreaOf(const Bounds& box) const {
        ScreenRect area;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
            const Vector3 screen = camera->WorldToScreenPoint(box.center + box.extents * sign);
            // A point level with or behind the camera has no usable projection, and taking its x
            // and y would give a wrong rectangle. The whole screen is returned instead, so every
            // pixel then counts as inside.
            if (screen.z <= 0.0f) {
                return ScreenRect{-1e9f, 1e9f, -1e9f, 1e9f};
            }
            area.left = std::min(area.left, screen.x);
            area.right = std::max(area.right, screen.x);
            area.bottom = std::min(area.bottom, screen.y);
            area.top = std::max(area.top, screen.y);
        }
        return area;
    }

    // Moves the camera, renders, saves the picture and measures it. Load must have run first,
    // since the camera, renderer and deposits come from there.
    Shot Take(const View& view, const std::string& path) {
        camera->GetTransform().SetPosition(view.eye);
        camera->GetTransform().LookAt(view.target);
        TempDir folder;
        const std::string name = std::string("Mine-") + view.name + "-" + path + ".png";
        const std::filesystem::path file = folder / name;
        // Three frames pass with the camera in its new place before the capture is asked for, so
        // the picture and the counts belong to this view and not to the previous one.
        PlayerLoop::RunFrames(3, 1.0 / 30.0);
        ScreenCapture::CaptureScreenshot(file);
        // The capture is only requested above; this frame is the one that gets written, so the
        // file is looked for after it.
        PlayerLoop::RunFrame(1.0 / 30.0);
        Shot shot;
        // Must come before the two counts are read, and after the captured frame so that they
        // describe the same view as the picture.
        renderer->ReadVisibleCounts();
        shot.near = renderer->NearVisible();
        shot.far = renderer->FarVisible();
        shot.candidates = renderer->CandidateCount();
        if (!std::filesystem::exists(file)) {
            return shot;
        }
        KeepArtifact(file, name);
        shot.picture = Texture2D::LoadFromFile(file);

        std::vector<ScreenRect> areas;
        for (MineCoinDeposit* deposit : deposits) {
            Bounds box = deposit->SamplingBounds();
            // The box gets a fixed height of 4 m around its centre and is widened in x and z but
            // not in y. Gold a little beyond the sampling bounds then counts as part of the
            // deposit and not as stray gold.
            box.extents.y = 2.0f;
            box.Expand(Vector3{2.0f, 0.0f, 2.0f});
            areas.push_back(AreaOf(box));
        }
        int inside = 0;
        int outside = 0;
        int gold = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                // A pixel under several overlapping rectangles is still counted once. The
                // comparison relies on GetPixel and WorldToScreenPoint counting y from the same
                // edge of the screen.
                const bool inArea = std::any_of(areas.begin(), areas.end(), [&](const ScreenRect& area) {
                    return x >= area.left && x <= area.right && y >= area.bottom && y <= area.top;
                });
                (inArea ? inside : outside) += 1;
                if (IsGold(Color32::FromColor(shot.picture->GetPixel(x, y)))) {
                    ++gold;
                    (inArea ? shot.goldInside : shot.goldOutside) += 1.0f;
                }
            }
        }
        // With 6000 gold pixels among 40000 inside, the share is 0.15. The lower bound of 1 avoids
        // dividing zero by zero when no pixel falls on one side.
        shot.goldInside /= static_cast<float>(std::max(inside, 1));
        shot.goldOutside /= static_cast<float>(std::max(outside, 1));
        return shot;
    }

    // The scene owns the components behind these pointers; they are dead once SceneManager::Reset
    // has run.
    MineCoinField* field = nullptr;
    MineCoinRenderer* renderer = nullptr;
    std::vector<MineCoinDeposit*> deposits;
    Camera* camera = nullptr;
    Subscription _present;
};

/// From the entrance single coins are drawn; from the overview, 85 m up, every coin is under 2 pixels and only the
/// heaps' surfaces show.
void ExpectGoldWhereTheDepositsAre(const Shot& shot, const char* view, bool coinsVisible) {
    // ASSERT returns only from this function, so after a missing picture the calling test goes on
    // with its other views.
    ASSERT_NE(shot.picture, nullptr) << view;
    EXPECT_GT(shot.candidates, 1000) << view;
    if (coinsVisible) {
        EXPECT_GT(shot.near, 0) << view;
        EXPECT_GT(shot.far, 1000) << view;
    } else {
        // More than 1000 candidates are still required above, so zero here means that the coins
        // were culled and not that there were none to draw.
        EXPECT_EQ(shot.near + shot.far, 0) << view;
    }
    EXPECT_GT(shot.goldInside, 0.12f) << view << ": the deposits' areas are gold";
    EXPECT_LT(shot.goldOutside, 0.05f) << view << ": away from the deposits only loose coins are gold";
}

TEST_F(MineSceneScreenshotTest, BothPathsDrawGoldHeapsWhereTheDepositsLieAndTheSameCoins) {
    Load(true);
    const bool gpu = renderer->UsesIndirect();
    EXPECT_TRUE(gpu) << "Mesa offers compute programs, so the culling runs on the GPU";
    const Shot gpuEntrance = Take(Entrance, "gpu");
    const Shot gpuOverview = Take(Overview, "gpu");
    ExpectGoldWhereTheDepositsAre(gpuEntrance, "entrance on the GPU", true);
    ExpectGoldWhereTheDepositsAre(gpuOverview, "overview on the GPU", false);

    // The old scene goes first, then the pointers into it are cleared so that Load searches
    // afresh. The scene registrations stay, which is why Load can open the mine again without
    // another Register.
    SceneManager::Reset();
    field = nullptr;
    renderer = nullptr;
    deposits.clear();
    Physics::Reset();
    Load(false);
    EXPECT_FALSE(renderer->UsesIndirect());
    const Shot cpuEntrance = Take(Entrance, "cpu");
    const Shot cpuOverview = Take(Overview, "cpu");
    ExpectGoldWhereTheDepositsAre(cpuEntrance, "entrance on the processor", true);
    ExpectGoldWhereTheDepositsAre(cpuOverview, "overview on the processor", false);

    // Without the GPU path both runs would have used the processor, and comparing them would show
    // nothing.
    if (gpu) {
        for (const auto& [a, b, name] :
             {std::tuple{gpuEntrance, cpuEntrance, "entrance"}, std::tuple{gpuOverview, cpuOverview, "overview"}}) {
            EXPECT_EQ(a.candidates, b.candidates) << name;
            std::printf("%s: %d candidates; GPU %d close and %d distant, processor %d and %d\n", name, a.candidates,
                        a.near, a.far, b.near, b.far);
            // Only coins right at the 2- and 40-pixel borders may fall differently in the two programs' floats.
            const int tolerance = 8 + (a.near + a.far) / 500;
            EXPECT_NEAR(a.near, b.near, tolerance) << name;
            EXPECT_NEAR(a.far, b.far, tolerance) << name;
        }
    }
}

} // namespace
} // namespace velmora::test
