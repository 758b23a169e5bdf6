// Draws the vault's set pieces through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) and
// checks the pictures: a lit sign board's lettering in its paint colour with a cube in front hiding part of it, the
// red-tinted wall stencil, and "20.000" of coins seen from above, gold on the digits and bare floor between them.
#include "vault/BoardLettering.h"
#include "vault/CoinNumberFormation.h"
#include "vault/DedudireWallDecal.h"

#include "coins/CoinAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/gui/TextMesh.h"
#include "engine/gui/text/Font.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/RenderWindow.h"
#include "support/ScenePixels.h"
#include "support/ScreenshotCapture.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int ShotWidth = 640;
constexpr int ShotHeight = 400;
const Color Paint{0.95f, 0.86f, 0.62f, 1.0f};

bool IsPaint(const Color32& c) {
    return c.r > 120 && c.g > 100 && c.b > 60 && c.r > c.b + 30;
}
bool IsCubeBlue(const Color32& c) {
    return c.b > c.r + 30 && c.b > 60;
}
bool IsRed(const Color32& c) {
    return c.r > 90 && c.r > c.g * 2 && c.r > c.b * 2;
}

std::shared_ptr<Material> Lit(const Color& colour, bool clipped = false) {
    auto material = LitMaterial(colour);
    if (clipped) {
        material->EnableKeyword("_ALPHATEST_ON");
    }
    return material;
}

GameObject& Box(Scene& scene, const std::string& name, const Vector3& centre, const Vector3& size,
                std::shared_ptr<Material> material) {
    GameObject& box = scene.CreateGameObject(name);
    box.GetTransform().SetPosition(centre);
    box.GetTransform().SetLocalScale(size);
    box.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Cube));
    box.AddComponent<MeshRenderer>(std::move(material));
    return box;
}

/// Lettering of `words` on an object at `centre`, read from −z, 0.5 m per em, drawn with `paint`.
GameObject& Letters(Scene& scene, const std::string& words, const Vector3& centre, std::shared_ptr<Material> paint) {
    GameObject& object = scene.CreateGameObject("Lettering " + words);
    object.GetTransform().SetPosition(centre);
    auto& text = object.AddComponent<gui::TextMesh>();
    text.SetFont(Resources::Load<gui::Font>("UI/Fonts/DejaVuSans-Bold"));
    text.SetFontSize(96);
    text.SetCharacterSize(0.5f / 96.0f);
    text.SetAnchor(gui::TextAnchor::MiddleCenter);
    text.SetText(words);
    object.AddComponent<BoardLettering>().Configure(std::move(paint));
    return object;
}

class VaultSetPiecesScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenRenderWindow("Velmora set pieces test", ShotWidth, ShotHeight, _present);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        gui::Font::RegisterResourceLoader();
        CoinAssets::Register();
    }

    void TearDown() override {
        _present.Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        Resources::Reset();
        RenderSystem::Reset();
        Window::Close();
    }

    /// A scene with soft light from the front, a camera and what `build` adds.
    void Load(const Vector3& eye, const Vector3& target, const std::function<void(Scene&)>& build) {
        SceneManager::RegisterScene("Tests/SetPieces", [&](Scene& scene) {
            AddSun(scene, 0.6f, Vector3{50.0f, 10.0f, 0.0f});
            camera = &AddMainCamera(scene, Color{0.02f, 0.02f, 0.02f, 1.0f});
            camera->GetTransform().SetPosition(eye);
            camera->GetTransform().LookAt(target);
            build(scene);
        });
        ASSERT_TRUE(SceneManager::LoadScene("Tests/SetPieces"));
    }

    std::shared_ptr<Texture2D> Capture(const std::string& name) { return CaptureNextFrame(name, 2, 1.0 / 30.0); }

    /// Pixels `test` accepts in the screen square of half side `radius` pixels around the world point.
    int CountAround(const Texture2D& shot, const Vector3& world, int radius, bool (*test)(const Color32&)) const {
        const Vector3 centre = camera->WorldToScreenPoint(world);
        int matching = 0;
        for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y) {
            for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius; ++x) {
                if (x >= 0 && y >= 0 && x < ShotWidth && y < ShotHeight) {
                    matching += test(Color32::FromColor(shot.GetPixel(x, y))) ? 1 : 0;
                }
            }
        }
        return matching;
    }

    Camera* camera = nullptr;
    Subscription _present;
};

TEST_F(VaultSetPiecesScreenshotTest, ALitBoardsLetteringIsPaintedAndHiddenBehindWhatStandsInFront) {
    Load({0.0f, 0.6f, -5.0f}, {0.0f, 0.6f, 0.0f}, [](Scene& scene) {
        Box(scene, "Board", {-1.0f, 1.2f, 0.05f}, {3.6f, 0.9f, 0.06f}, Lit(Color{0.16f, 0.17f, 0.19f, 1.0f}));
        Letters(scene, "HHHHHH", {-1.0f, 1.2f, -0.01f}, Lit(Paint, true));
        Box(scene, "Cube in front", {0.2f, 1.2f, -1.0f}, {1.2f, 1.2f, 0.3f}, Lit(Color{0.1f, 0.2f, 0.8f, 1.0f}));

        GameObject& wall = scene.CreateGameObject("Wall decal");
        wall.GetTransform().SetPosition({0.0f, -0.2f, 0.0f});
        Box(scene, "Wall", {0.0f, -0.2f, 0.05f}, {4.0f, 1.0f, 0.06f}, Lit(Color{0.5f, 0.5f, 0.5f, 1.0f}));
        GameObject& stencil = Letters(scene, "1,000,000", {0.0f, -0.2f, -0.005f}, Lit(Color::White, true));
        stencil.AddComponent<DedudireWallDecal>().Configure(Color{0.9f, 0.05f, 0.05f, 1.0f}, nullptr);
    });
    const std::shared_ptr<Texture2D> shot = Capture("vault-set-pieces-signs.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(CountAround(*shot, {-2.2f, 1.2f, 0.0f}, 40, IsPaint), 150) << "the lettering's left end is painted";
    EXPECT_GT(CountAround(*shot, {0.2f, 1.2f, -1.0f}, 30, IsCubeBlue), 2500) << "the cube stands in front";
    EXPECT_EQ(CountAround(*shot, {0.2f, 1.2f, -1.0f}, 30, IsPaint), 0) << "no lettering shows through the cube";
    EXPECT_GT(CountAround(*shot, {0.0f, -0.2f, 0.0f}, 60, IsRed), 300) << "the stencil is tinted red";
}

TEST_F(VaultSetPiecesScreenshotTest, TheCoinNumberSeenFromAboveIsGoldOnItsDigitsAndBareBetweenThem) {
    CoinNumberFormation* sculpture = nullptr;
    Load({0.0f, 9.0f, -0.01f}, {0.0f, 0.0f, 0.0f}, [&](Scene& scene) {
        Box(scene, "Floor", {0.0f, -0.05f, 0.0f}, {20.0f, 0.1f, 20.0f}, Lit(Color{0.2f, 0.22f, 0.25f, 1.0f}));
        sculpture = &scene.CreateGameObject("Coin number").AddComponent<CoinNumberFormation>();
        sculpture->Configure(Resources::Load<Mesh>(CoinAssets::CoinMeshPath),
                             Resources::Load<Material>(CoinAssets::CoinMaterialPath), "20.000", 0.28f, 3, 20000, false);
    });
    ASSERT_NE(sculpture, nullptr);
    ASSERT_GT(sculpture->CoinCount(), 0) << "the sculpture built itself when the scene loaded";
    const std::shared_ptr<Texture2D> shot = Capture("vault-set-pieces-sculpture.png");
    ASSERT_NE(shot, nullptr);
    // Glyph units are 0.28 m; the line starts at -19.8 and each digit's stroke lies within its 6-unit box.
    const float d = 0.28f;
    // The stem of the 2's lower bar (glyph point (3, 0.8)) and the left side of the first 0 (glyph (0.95, 5.4)).
    EXPECT_GT(CountAround(*shot, {(-19.8f + 3.0f) * d, 0.0f, (0.8f - 5.4f) * d}, 3, IsCoinGold), 10);
    EXPECT_GT(CountAround(*shot, {(-12.2f + 0.95f) * d, 0.0f, 0.0f}, 3, IsCoinGold), 10);
    // Between the 2 and the first 0, and inside the first 0's hole: bare floor.
    EXPECT_EQ(CountAround(*shot, {(-19.8f + 6.0f) * d, 0.0f, 0.0f}, 3, IsCoinGold), 0);
    EXPECT_EQ(CountAround(*shot, {(-12.2f + 3.0f) * d, 0.0f, 0.0f}, 1, IsCoinGold), 0);
}

} // namespace
} // namespace velmora::test
