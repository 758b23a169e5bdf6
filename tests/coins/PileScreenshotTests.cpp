// Draws the vault's full pile of 1,000,000 coins through OpenGL in a real window (under Xvfb with Mesa's software
// renderer in CI) and checks the screenshot: the pile's region is gold and the floor and sky around it are not,
// and every posed coin is drawn.
#include "coins/CoinAssets.h"
#include "coins/GranularPileDrawing.h"
#include "coins/GranularPileModel.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 640;
constexpr int Height = 400;
// Two frames run before the capture is requested and the third produces it.
constexpr int Frames = 3;

/// Draws a pile model once per frame after all updates, as the pile component does.
class PileView : public Component {
public:
    // Allocate makes room for the model's layers before Refresh fills in the instances. This
    // happens once per call; LateUpdate only draws what was prepared and is not handed the model.
    void Show(GranularPileModel& model, const GranularCoinPileSettings& settings) {
        _model = &model;
        _settings = settings;
        _drawing.Allocate(model.LayerCount());
        _drawing.Refresh(model, Mat4::Identity, Quat::Identity, _settings);
    }
    void LateUpdate() override { _drawing.Draw(nullptr, 0, _settings); }
    const GranularPileDrawing& Drawing() const { return _drawing; }

private:
    GranularPileModel* _model = nullptr;
    GranularCoinPileSettings _settings;
    GranularPileDrawing _drawing;
};

bool IsGold(const Color32& c) {
    // Red must lead, and blue must trail both other channels clearly. (200, 160, 60) passes, as
    // 160 > 85 and 200 > 120. A grey such as (128, 128, 128) fails because green is not 25 above
    // blue, and the blue background fails on red.
    return c.r > 90 && c.r >= c.g && c.g > c.b + 25 && c.r > c.b + 60;
}

class PileScreenshotTest : public ::testing::Test {
protected:
    // The window comes first because the renderer needs its OpenGL context. Without a display the
    // test is skipped, but a renderer that fails to start, or starts headless, is a failure.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || !Window::Open("Velmora pile test", Width, Height)) {
            GTEST_SKIP() << "No display with OpenGL 4.5 (the test runs under xvfb-run).";
        }
        ASSERT_TRUE(RenderSystem::Start());
        ASSERT_FALSE(RenderSystem::IsHeadless());
        // The hook swaps the buffers in the Present phase of each frame for as long as the
        // subscription is held.
        _present = PlayerLoop::AddHook(FramePhase::Present, [] { Window::SwapBuffers(); });
        CoinAssets::Register();
    }

    // GoogleTest calls this even when SetUp skipped, so these calls also run with nothing started.
    // The swap hook goes first and the window last, so that nothing uses the window or its context
    // once it is closed.
    void TearDown() override {
        _present.Reset();
        SceneManager::Reset();
        RenderSystem::Reset();
        Window::Close();
    }

    Subscription _present;
};

TEST_F(PileScreenshotTest, TheFullDefaultPileIsDrawnGoldWithEveryPosedCoin) {
    // 56 * 56 = 3136 columns share the million coins, about 319 each.
    GranularPileModel model(56, 0.245f, 0.055f, GranularPileModel::Goal, 0);
    GranularCoinPileSettings settings;
    settings.coinMesh = Resources::Load<Mesh>(CoinAssets::CoinMeshPath);
    settings.coinMaterial = Resources::Load<Material>(CoinAssets::CoinMaterialPath);
    ASSERT_NE(settings.coinMesh, nullptr);
    ASSERT_NE(settings.coinMaterial, nullptr);

    PileView* view = nullptr;
    Camera* camera = nullptr;
    // The builder captures the locals by reference and fills in view and camera when LoadScene
    // runs it, so both are null until then.
    SceneManager::RegisterScene("Tests/PileScene", [&](Scene& scene) {
        RenderSettings::SetAmbientLight(Color{0.3f, 0.3f, 0.3f, 1.0f});
        GameObject& sun = scene.CreateGameObject("Sun");
        sun.GetTransform().SetEulerAngles(Vector3{50.0f, 30.0f, 0.0f});
        sun.AddComponent<Light>().SetType(LightType::Directional);

        GameObject& floor = scene.CreateGameObject("Floor");
        floor.GetTransform().SetLocalScale(Vector3{6.0f});
        floor.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Plane));
        auto grey = std::make_shared<Material>(Shader::Find("Velmora/Lit"));
        grey->SetMainColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
        floor.AddComponent<MeshRenderer>(grey);

        view = &scene.CreateGameObject("Pile").AddComponent<PileView>();
        view->Show(model, settings);

        GameObject& eye = scene.CreateGameObject("Main Camera");
        camera = &eye.AddComponent<Camera>();
        camera->SetIsMainCamera(true);
        camera->SetBackgroundColor(Color{0.1f, 0.2f, 0.5f, 1.0f});
        camera->SetFarClipPlane(200.0f);
    });
    ASSERT_TRUE(SceneManager::LoadScene("Tests/PileScene"));
    ASSERT_NE(view, nullptr);

    // Frame the pile from the front and above, whole, so that no batch falls outside the view.
    Bounds pile = view->Drawing().Batches().front().Bounds;
    // Starts from the first batch's box and grows it over the others, so an empty batch list is
    // not allowed for here.
    for (const PileRenderBatch& batch : view->Drawing().Batches()) {
        pile.Encapsulate(batch.Bounds);
    }
    // The length of the half extents is the radius of a sphere around the whole box. The offset
    // (0, 0.6, -1) has length 1.17, so the camera stands about 1.17 * 1.8 = 2.1 radii from the
    // centre.
    const float reach = glm::length(pile.extents);
    camera->GetTransform().SetPosition(pile.center + Vector3{0.0f, 0.6f, -1.0f} * (reach * 1.8f));
    camera->GetTransform().LookAt(pile.center);

    TempDir folder;
    const std::filesystem::path file = folder / "pile.png";
    PlayerLoop::RunFrames(Frames - 1, 1.0 / 30.0);
    // The request only takes effect during the next frame, so the file is looked for after that
    // frame has run.
    ScreenCapture::CaptureScreenshot(file);
    PlayerLoop::RunFrame(1.0 / 30.0);
    ASSERT_TRUE(std::filesystem::exists(file));
    // When the variable names a folder, the picture is also copied there, replacing that of an
    // earlier run.
    if (const char* artifacts = std::getenv("VELMORA_TEST_ARTIFACTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(artifacts) / "pile.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Side poses all count, while the list of top poses also has empty slots, marked by a negative
    // id, that must not be counted.
    int posed = static_cast<int>(model.SidePoses().size());
    for (const GranularCoinPose& pose : model.Poses()) {
        posed += pose.Id >= 0 ? 1 : 0;
    }
    EXPECT_EQ(view->Drawing().RenderedInstances(), posed);
    const RenderStats& stats = RenderSystem::LastFrameStats();
    // This counts what the renderer drew in the last frame, so a culled batch would show up here
    // even if the drawing's own count were right.
    EXPECT_EQ(stats.instances, posed + 1) << "every posed coin and the floor";

    const std::shared_ptr<Texture2D> shot = Texture2D::LoadFromFile(file);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), Width);
    ASSERT_EQ(shot->Height(), Height);

    // The screen rectangle of the pile's box: nothing outside it is gold, and the middle of the pile is.
    float left = std::numeric_limits<float>::infinity();
    float right = -left;
    float bottom = left;
    float top = -left;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose the signs: corner 5 is binary 101 and gives
        // (+1, -1, +1), so 0 to 7 reach every corner of the box.
        const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const Vector3 screen = camera->WorldToScreenPoint(pile.center + pile.extents * sign);
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        bottom = std::min(bottom, screen.y);
        top = std::max(top, screen.y);
    }
    // 56 / 2 * 57 = 1596, which is 28 + 28 * 56, the column at x = 28, z = 28.
    const int centreColumn = model.Size() / 2 * (model.Size() + 1);
    const Vector3 middle = camera->WorldToScreenPoint(model.Center(centreColumn));
    int goldOutside = 0;
    int middlePixels = 0;
    int goldMiddle = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const bool gold = IsGold(Color32::FromColor(shot->GetPixel(x, y)));
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // One pixel of slack on each side allows for rounding where the pile's edge crosses a
            // pixel.
            if (fx < left - 1.0f || fx > right + 1.0f || fy < bottom - 1.0f || fy > top + 1.0f) {
                goldOutside += gold ? 1 : 0;
            }
            // Covers a square of about 40 by 40 pixels around the projected centre column.
            if (std::abs(fx - middle.x) < 20.0f && std::abs(fy - middle.y) < 20.0f) {
                ++middlePixels;
                goldMiddle += gold ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(goldOutside, 0);
    // Confirms that the square lies on the screen at all before its share of gold is judged.
    ASSERT_GT(middlePixels, 0);
    // One pixel in ten may be something else, such as a dark gap between coins. With 1600 pixels,
    // more than 1440 must be gold.
    EXPECT_GT(goldMiddle, middlePixels * 9 / 10) << "the pile's middle is gold";
    // Row Height - 2 is near the top of the picture, as y grows upwards here.
    const Color32 sky = Color32::FromColor(shot->GetPixel(Width / 2, Height - 2));
    EXPECT_FALSE(IsGold(sky));
}

} // namespace
} // namespace velmora::test
