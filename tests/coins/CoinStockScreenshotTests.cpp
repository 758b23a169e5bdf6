// Draws the coin stock through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) and checks
// the screenshots: the vault's full pile of 1,000,000 coins with every posed coin drawn, coins close to the camera
// with the full coin's detail, and the heightfield's surface coins on their coverage carpet; the stock's region is
// gold and the floor and sky around it are not.
#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularPileDrawing.h"
#include "coins/GranularPileModel.h"
#include "coins/SurfaceCoinRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/RenderWindow.h"
#include "support/ScenePixels.h"
#include "support/ScreenshotCapture.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 640;
constexpr int Height = 400;
constexpr int Frames = 3;

/// Draws a pile model once per frame after all updates, as the pile component does.
class PileView : public Component {
public:
    void Show(GranularPileModel& model, const GranularCoinPileSettings& settings) {
        _settings = settings;
        _drawing.Allocate();
        _drawing.Refresh(model, Mat4::Identity, Quat::Identity, _settings);
    }
    void LateUpdate() override { _drawing.Draw(nullptr, 0, _settings); }
    const GranularPileDrawing& Drawing() const { return _drawing; }

private:
    GranularCoinPileSettings _settings;
    GranularPileDrawing _drawing;
};

class CoinStockScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenRenderWindow("Velmora coin stock test", Width, Height, _present);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        Physics::Reset();
        CoinAssets::Register();
    }

    void TearDown() override {
        Application::SetPlatformForTests(RuntimePlatform::LinuxPlayer);
        PlayerPrefs::DeleteKey(GranularPileDrawing::QualityPreference);
        _present.Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        Physics::Reset();
        RenderSystem::Reset();
        Window::Close();
    }

    /// Loads a scene of a sun, a grey floor and the main camera, with `build` adding the coins.
    void LoadScene(const std::function<void(Scene&)>& build) {
        SceneManager::RegisterScene("Tests/CoinStockScene", [&](Scene& scene) {
            AddSun(scene, 0.3f, Vector3{50.0f, 30.0f, 0.0f});
            AddFloor(scene, 6.0f, Color{0.5f, 0.5f, 0.5f, 1.0f});
            camera = &AddMainCamera(scene, Color{0.1f, 0.2f, 0.5f, 1.0f});
            camera->SetFarClipPlane(200.0f);
            build(scene);
        });
        ASSERT_TRUE(SceneManager::LoadScene("Tests/CoinStockScene"));
    }

    /// Frames `box` whole from the front and above.
    void Frame(const Bounds& box) {
        const float reach = glm::length(box.extents);
        camera->GetTransform().SetPosition(box.center + Vector3{0.0f, 0.6f, -1.0f} * (reach * 1.8f));
        camera->GetTransform().LookAt(box.center);
    }

    /// Renders a few frames and reads back the last one, kept as `name` among the test artefacts.
    std::shared_ptr<Texture2D> Capture(const std::string& name) {
        return CaptureNextFrame(name, Frames - 1, 1.0 / 30.0);
    }

    /// Gold pixels outside `area`, and the share of gold pixels within 20 pixels of the screen point `middle`.
    static void CountGold(const Texture2D& shot, const ScreenArea& area, const Vector3& middle, int& outside,
                          float& middleShare) {
        outside = 0;
        int near = 0;
        int goldNear = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const bool gold = IsCoinGold(Color32::FromColor(shot.GetPixel(x, y)));
                if (!area.Holds(x, y, 1.0f)) {
                    outside += gold ? 1 : 0;
                }
                if (std::abs(static_cast<float>(x) - middle.x) < 20.0f &&
                    std::abs(static_cast<float>(y) - middle.y) < 20.0f) {
                    ++near;
                    goldNear += gold ? 1 : 0;
                }
            }
        }
        middleShare = near > 0 ? static_cast<float>(goldNear) / static_cast<float>(near) : 0.0f;
    }

    /// Pixels whose colour differs by more than a tenth in some channel.
    static int DifferingPixels(const Texture2D& a, const Texture2D& b) {
        int differing = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Color pa = a.GetPixel(x, y);
                const Color pb = b.GetPixel(x, y);
                const float most = std::max({std::abs(pa.r - pb.r), std::abs(pa.g - pb.g), std::abs(pa.b - pb.b)});
                differing += most > 0.1f ? 1 : 0;
            }
        }
        return differing;
    }

    Camera* camera = nullptr;
    Subscription _present;
};

TEST_F(CoinStockScreenshotTest, TheFullDefaultPileIsDrawnGoldWithEveryPosedCoin) {
    GranularPileModel model(56, 0.245f, 0.055f, GranularPileModel::Goal, 0);
    GranularCoinPileSettings settings;
    settings.coinMesh = Resources::Load<Mesh>(CoinAssets::CoinMeshPath);
    settings.coinMaterial = Resources::Load<Material>(CoinAssets::CoinMaterialPath);
    ASSERT_NE(settings.coinMesh, nullptr);
    ASSERT_NE(settings.coinMaterial, nullptr);
    PileView* view = nullptr;
    LoadScene([&](Scene& scene) {
        view = &scene.CreateGameObject("Pile").AddComponent<PileView>();
        view->Show(model, settings);
    });
    ASSERT_NE(view, nullptr);

    // The whole pile in view, so that the renderer culls no batch.
    Bounds pile = view->Drawing().Batches().front().Bounds;
    for (const PileRenderBatch& batch : view->Drawing().Batches()) {
        pile.Encapsulate(batch.Bounds);
    }
    Frame(pile);
    const std::shared_ptr<Texture2D> shot = Capture("pile.png");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), Width);
    ASSERT_EQ(shot->Height(), Height);

    int posed = static_cast<int>(model.SidePoses().size());
    for (const GranularCoinPose& pose : model.Poses()) {
        posed += pose.Id >= 0 ? 1 : 0;
    }
    EXPECT_EQ(view->Drawing().RenderedInstances(), posed);
    EXPECT_EQ(RenderSystem::LastFrameStats().instances, posed + 1) << "every posed coin and the floor";

    int outside = 0;
    float middle = 0.0f;
    const int centreColumn = model.Size() / 2 * (model.Size() + 1);
    CountGold(*shot, AreaOf(*camera, pile), camera->WorldToScreenPoint(model.Center(centreColumn)), outside, middle);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(middle, 0.9f) << "the pile's middle is gold";
    EXPECT_FALSE(IsCoinGold(Color32::FromColor(shot->GetPixel(Width / 2, Height - 2))));
}

TEST_F(CoinStockScreenshotTest, CoinsAMetreAwayAreDrawnWithTheFullCoinsDetail) {
    GranularPileModel model(8, 0.245f, 0.055f, 8 * 8 * 6, 0);
    GranularCoinPileSettings settings;
    settings.gridSize = 8;
    settings.coinMesh = Resources::Load<Mesh>(CoinAssets::CoinMeshPath);
    settings.coinMaterial = Resources::Load<Material>(CoinAssets::CoinMaterialPath);
    ASSERT_NE(settings.coinMesh, nullptr);
    PileView* view = nullptr;
    LoadScene([&](Scene& scene) {
        view = &scene.CreateGameObject("Pile").AddComponent<PileView>();
        view->Show(model, settings);
    });
    ASSERT_NE(view, nullptr);
    const Vector3 middle = model.Center(4 + 4 * 8);
    camera->GetTransform().SetPosition(middle + Vector3{0.0f, 0.7f, -0.7f});
    camera->GetTransform().LookAt(middle);
    const std::shared_ptr<Texture2D> desktop = Capture("near-coins.png");
    ASSERT_NE(desktop, nullptr);

    // The phones' highest quality draws the full coin at every distance: the reference picture.
    Application::SetPlatformForTests(RuntimePlatform::Android);
    PlayerPrefs::SetInt(GranularPileDrawing::QualityPreference, 2);
    const std::shared_ptr<Texture2D> full = Capture("near-coins-full.png");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(DifferingPixels(*desktop, *full), 0) << "a coin a metre away lost detail";

    // The next lower level shows up at this distance, so a wrong level up close fails the comparison above.
    GranularCoinPileSettings medium = settings;
    medium.coinMesh = Resources::Load<Mesh>("Mobile/Coin16");
    view->Show(model, medium);
    const std::shared_ptr<Texture2D> lower = Capture("near-coins-medium.png");
    ASSERT_NE(lower, nullptr);
    EXPECT_GT(DifferingPixels(*lower, *full), Width * Height / 200);
}

TEST_F(CoinStockScreenshotTest, TheHeightfieldsSurfaceCoinsLieGoldOnTheirCarpet) {
    CoinFieldManager* field = nullptr;
    SurfaceCoinRenderer* coins = nullptr;
    LoadScene([&](Scene& scene) {
        GameObject& object = scene.CreateGameObject("Coin field");
        field = &object.AddComponent<CoinFieldManager>();
        field->Configure(8, 8, 1.0f, 2.0f, 1.0f);
        coins = &object.AddComponent<SurfaceCoinRenderer>();
        SurfaceCoinSettings settings;
        settings.meshScale = Vector3{1.0f};
        settings.meshRotation = {270.0f, 0.0f, 0.0f};
        // One coin a cell, so that the carpet shows between them.
        settings.maximumLayerHeight = 0.0f;
        settings.coverageMaterial = Resources::Load<Material>(CoinAssets::CoverageMaterialPath);
        coins->SetSettings(settings);
        coins->Configure(*field, Resources::Load<Mesh>(CoinAssets::CoinMeshPath),
                         Resources::Load<Material>(CoinAssets::CoinMaterialPath), settings.meshScale,
                         settings.meshRotation);
    });
    ASSERT_NE(coins, nullptr);
    ASSERT_GT(coins->CoverageCoinCount(), 0);

    float highest = 0.0f;
    for (int cz = 0; cz <= field->GridSizeZ(); ++cz) {
        for (int cx = 0; cx <= field->GridSizeX(); ++cx) {
            highest = std::max(highest, field->GetCornerSurfaceHeight(cx, cz));
        }
    }
    const Bounds stock = Bounds::FromMinMax({-4.2f, 0.0f, -4.2f}, {4.2f, highest + 0.3f, 4.2f});
    Frame(stock);
    const std::shared_ptr<Texture2D> shot = Capture("surface-coins.png");
    ASSERT_NE(shot, nullptr);

    int outside = 0;
    float middle = 0.0f;
    CountGold(*shot, AreaOf(*camera, stock), camera->WorldToScreenPoint(field->GetColumnSurfacePosition(4, 4)), outside,
              middle);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(middle, 0.9f) << "the carpet and coins cover the surface in gold";
}

} // namespace
} // namespace velmora::test
