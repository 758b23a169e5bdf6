// Draws the sandbox scene through OpenGL in a real window (under Xvfb with Mesa's software renderer in CI) and
// checks the screenshot: not blank, and each feature's colour where the camera sees it.
#include "engine/render/RenderTestScene.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/RenderWindow.h"
#include "support/ScreenshotCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 640;
constexpr int Height = 400;
// Eleven frames run before the capture is requested and one after. TrailMover moves its object
// while the frame count is at most 10, so fewer frames would leave a shorter trail.
constexpr int Frames = 12;

// One pixel's channels, 0 to 255, with alpha dropped.
struct Rgb {
    int r;
    int g;
    int b;
};

class RenderScreenshotTest : public ::testing::Test {
protected:
    // Opening the window can skip or fail the case. GoogleTest then leaves out the test body but
    // still calls TearDown, so the clean-up must also cope with a window that did not open.
    void SetUp() override {
        OpenRenderWindow("Velmora render test", Width, Height, _present);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
    }

    // The order matters: the present subscription ends first, then the scene's objects go, then
    // the renderer. The window closes last because OpenGL work needs its context.
    void TearDown() override {
        _present.Reset();
        SceneManager::Reset();
        RenderSystem::Reset();
        Window::Close();
    }

    /// The screenshot's pixel at the screen position of a world point.
    Rgb At(const Texture2D& shot, const Camera& camera, const Vector3& world) {
        // Truncating picks the pixel that contains the point. Depth is not looked at, so a point
        // hidden from the camera returns the colour of whatever covers it.
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const Color32 c = Color32::FromColor(shot.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)));
        return Rgb{c.r, c.g, c.b};
    }

    Subscription _present;
};

TEST_F(RenderScreenshotTest, SceneWithEveryFeatureShowsTheExpectedColours) {
    RenderTestScene scene;
    // The builder fills the captured scene during LoadScene, so its camera and burst pointers may
    // be used only after the load succeeds.
    SceneManager::RegisterScene("Tests/RenderScene", [&scene](Scene& built) { scene = RenderTestScene::Build(built); });
    ASSERT_TRUE(SceneManager::LoadScene("Tests/RenderScene"));
    // The scene builds this system with playOnAwake off, so without this call no particles would
    // appear.
    scene.burst->Play();

    TempDir folder;
    const std::filesystem::path file = folder / "render-scene.png";
    PlayerLoop::RunFrames(Frames - 1, 1.0 / 30.0);
    // One more frame follows the request before the file is looked for.
    ScreenCapture::CaptureScreenshot(file);
    PlayerLoop::RunFrame(1.0 / 30.0);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Kept before the colour checks, so the picture is still there to look at when one of them
    // fails.
    KeepArtifact(file, "render-scene.png");
    const std::shared_ptr<Texture2D> shot = Texture2D::LoadFromFile(file);
    ASSERT_NE(shot, nullptr);
    // The size has to match the window, because the lookups below use screen positions worked out
    // for the camera's view.
    ASSERT_EQ(shot->Width(), Width);
    ASSERT_EQ(shot->Height(), Height);

    const RenderStats& stats = RenderSystem::LastFrameStats();
    EXPECT_GE(stats.instances, RenderTestScene::CoinCount);
    // The marker field makes the scene's one indirect draw. The instance count above is a lower
    // bound, so other instanced drawing does not upset it.
    EXPECT_EQ(stats.indirectDrawCalls, 1);
    EXPECT_GE(stats.shadowDrawCalls, 1);
    // The burst fires once, does not loop and lives 100 s, while the twelve frames cover 0.4 s, so
    // none has died yet.
    EXPECT_EQ(scene.burst->ParticleCount(), RenderTestScene::ParticleCount);

    std::set<std::uint32_t> colours;
    for (const Color32& pixel : shot->GetPixels32()) {
        // Packs red, green and blue into one 24-bit key, so (255, 0, 255) becomes 0xFF00FF and
        // pixels that differ only in alpha count as one colour.
        colours.insert(static_cast<std::uint32_t>(pixel.r) << 16 | pixel.g << 8 | pixel.b);
    }
    EXPECT_GT(colours.size(), 50u) << "the screenshot is blank";

    const Camera& camera = *scene.camera;
    // Halfway across and 97% of the way up, about pixel (320, 388). Depth 90 keeps the point
    // inside the camera's far plane at 100.
    const Rgb sky = At(*shot, camera, camera.ViewportToWorldPoint(Vector3{0.5f, 0.97f, 90.0f}));
    EXPECT_NEAR(sky.r, RenderTestScene::SkyRed, 2);
    EXPECT_NEAR(sky.g, RenderTestScene::SkyGreen, 2);
    EXPECT_NEAR(sky.b, RenderTestScene::SkyBlue, 2);

    const Rgb cube = At(*shot, camera, RenderTestScene::CubeTop);
    // The cube's red is nine times its green and blue, so comparing channels by a factor of 3
    // leaves room for lighting and shading.
    EXPECT_GT(cube.r, 120);
    EXPECT_GT(cube.r, 3 * cube.g);
    EXPECT_GT(cube.r, 3 * cube.b);

    const Rgb lit = At(*shot, camera, RenderTestScene::LitFloor);
    const Rgb shadowed = At(*shot, camera, RenderTestScene::ShadowedFloor);
    EXPECT_GT(lit.g, 110);
    // Shadowed floor still receives the ambient light, so this compares it with the lit floor
    // instead of expecting black.
    EXPECT_LT(shadowed.g * 2, lit.g) << "the cube casts no shadow on the floor";

    const Rgb coins = At(*shot, camera, RenderTestScene::Coins);
    EXPECT_GT(coins.r, 150);
    // The coin colour is 1.0, 0.78, 0.2, so red, green and blue must come out in that order, with
    // blue clearly behind.
    EXPECT_GT(coins.r, coins.g);
    EXPECT_GT(coins.g, coins.b + 60);

    // Candidate 0 is even and has no offset, so the kernel puts a marker exactly at this point.
    // Green here shows that the compute pass, the copied count and the indirect draw all worked.
    const Rgb marker = At(*shot, camera, RenderTestScene::FirstMarker);
    EXPECT_GT(marker.g, 200);
    EXPECT_LT(marker.r, 40);
    EXPECT_LT(marker.b, 40);

    // The particles have no speed and start within 0.3 of this point at size 0.4, so they still
    // cluster around it.
    const Rgb burst = At(*shot, camera, RenderTestScene::Burst);
    EXPECT_GT(burst.r, 150);
    EXPECT_GT(burst.b, 150);
    EXPECT_LT(burst.g, 100);

    const Rgb line = At(*shot, camera, RenderTestScene::LineMiddle);
    EXPECT_LT(line.r, 40);
    EXPECT_GT(line.g, 200);
    EXPECT_GT(line.b, 200);

    // Yellow appears here only if the comet moved and left a trail behind it.
    const Rgb trail = At(*shot, camera, RenderTestScene::TrailMiddle);
    EXPECT_GT(trail.r, 200);
    EXPECT_GT(trail.g, 200);
    EXPECT_LT(trail.b, 40);
}

// Uses green as the brightness, which suits the grey background and white glow of the test below.
// A failed read gives -1, which no real channel value can equal.
int Brightness(const RenderTexture& target, const Vector3& screen) {
    const std::optional<Color32> pixel = target.ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return pixel ? pixel->g : -1;
}

// Renders the same view twice, first without and then with post-processing, and compares three
// points: the quad, the background beside it and a corner.
TEST_F(RenderScreenshotTest, PostProcessingAtHalfScaleMakesHdrColoursGlowAndDarkensTheEdges) {
    auto target = std::make_shared<RenderTexture>(320, 200, 24);
    GameObject& view = GameObject::Create("Offscreen camera");
    view.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -5.0f});
    Camera& camera = view.AddComponent<Camera>();
    camera.SetTargetTexture(target);
    camera.SetBackgroundColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    // Disabled so that it draws only when the test calls Render.
    camera.SetEnabled(false);

    GameObject& quad = GameObject::Create("Bright quad");
    // The quad reaches 0.2 from the centre, so the point at x = 0.4 lies on the background and can
    // brighten only through the glow.
    quad.GetTransform().SetLocalScale(Vector3{0.4f});
    quad.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Quad));
    auto hot = std::make_shared<Material>(Shader::Find("Velmora/Unlit/HDR"));
    // Far above 1, so the quad reads 255 in both renders; the extra intensity shows up only as
    // bloom around it.
    hot->SetFloat("_Intensity", 6.0f);
    quad.AddComponent<MeshRenderer>(hot);

    auto profile = std::make_shared<PostProcessProfile>();
    profile->bloom = BloomSettings{true, 1.0f, 1.0f, 0.7f, Color::White};
    profile->vignette.active = true;
    profile->vignette.intensity = 0.6f;
    profile->vignette.smoothness = 0.5f;
    GameObject::Create("Atmosphere").AddComponent<PostProcessVolume>().SetProfile(profile);
    // The scene is drawn at 160 by 100, while the target and the positions read from it stay at
    // 320 by 200.
    RenderPipelineSettings::Default()->renderScale = 0.5f;
    // Ambient occlusion finds nothing to darken on a flat quad before an empty background.
    RenderPipelineSettings::Default()->ambientOcclusion = true;

    const Vector3 centre = camera.WorldToScreenPoint(Vec3::Zero);
    const Vector3 beside = camera.WorldToScreenPoint(Vector3{0.4f, 0.0f, 0.0f});
    // Given directly in pixels, two in from the corner, unlike the two points above that go
    // through the camera.
    const Vector3 corner{2.0f, 2.0f, 0.0f};

    // The volume already exists, but post-processing is still off for this camera, so this render
    // is the plain baseline. The background should read 0.5 * 255, about 128.
    camera.Render();
    const int plainBeside = Brightness(*target, beside);
    const int plainCorner = Brightness(*target, corner);
    EXPECT_EQ(Brightness(*target, centre), 255);
    EXPECT_NEAR(plainBeside, 128, 2);
    EXPECT_NEAR(plainCorner, 128, 2);

    camera.SetRenderPostProcessing(true);
    camera.Render();
    EXPECT_EQ(Brightness(*target, centre), 255);
    EXPECT_GT(Brightness(*target, beside), plainBeside + 10) << "bloom spreads the HDR glow";
    EXPECT_LT(Brightness(*target, corner), plainCorner - 20) << "the vignette darkens the corners";
}

// Draws three tinted instances above two textured quads and reads back the centre of each expected
// patch of colour.
TEST_F(RenderScreenshotTest, InstanceColoursAndTexturesReachTheShaders) {
    auto target = std::make_shared<RenderTexture>(160, 100, 24);
    GameObject& view = GameObject::Create("Offscreen camera");
    view.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -6.0f});
    Camera& camera = view.AddComponent<Camera>();
    camera.SetTargetTexture(target);
    camera.SetBackgroundColor(Color::Black);
    camera.SetEnabled(false);

    const Vector3 cubes[] = {{-1.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.5f, 1.0f, 0.0f}};
    std::vector<Matrix4x4> matrices;
    for (const Vector3& position : cubes) {
        // Cubes 0.8 wide at a spacing of 1.5 leave gaps, so a reading cannot come from a
        // neighbour.
        matrices.push_back(Mat4::TRS(position, Quat::Identity, Vector3{0.8f}));
    }
    const Color tints[] = {Color::Red, Color::Green, Color::Blue};
    RenderParams params;
    params.material = std::make_shared<Material>(Shader::Find("Velmora/Unlit/Color"));
    // Matrices and tints pair up by index, so a mix-up would show as swapped colours.
    Graphics::RenderMeshInstanced(params, Primitives::SharedMesh(PrimitiveType::Cube), 0, matrices, tints);

    // Two texels, yellow on the left and magenta on the right, and a float texture read as its red channel.
    auto picture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    // Point sampling keeps the two texels apart; blending them would break the exact comparisons
    // below.
    picture->SetFilterMode(FilterMode::Point);
    const Color32 texels[] = {{255, 255, 0, 255}, {255, 0, 255, 255}};
    picture->SetPixels32(texels);
    picture->Apply(false);
    auto data = std::make_shared<Texture2D>(1, 1, TextureFormat::RFloat, false);
    data->SetFilterMode(FilterMode::Point);
    const float value[] = {0.25f};
    data->SetPixelData(std::span<const float>(value));
    data->Apply(false);
    // The pointers are converted to the base texture type because the elements of a braced list in
    // a range-for must share one type.
    for (const auto& [texture, x] :
         {std::pair{std::shared_ptr<Texture>(picture), -1.0f}, std::pair{std::shared_ptr<Texture>(data), 1.5f}}) {
        GameObject& quad = GameObject::Create("Textured quad");
        quad.GetTransform().SetPosition(Vector3{x, -1.0f, 0.0f});
        // Two units wide around x = -1, the first quad covers -2 to 0. Its texels meet at -1, so
        // -1.5 and -0.5 are their centres.
        quad.GetTransform().SetLocalScale(Vector3{2.0f, 1.0f, 1.0f});
        quad.AddComponent<MeshFilter>(Primitives::SharedMesh(PrimitiveType::Quad));
        auto material = std::make_shared<Material>(Shader::Find("Velmora/Unlit/Color"));
        material->SetMainTexture(texture);
        quad.AddComponent<MeshRenderer>(material);
    }

    camera.Render();
    const auto at = [&](const Vector3& world) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return target->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)).value_or(Color32{});
    };
    // Pure primaries without lighting map to 0 or 255 with no rounding, so these comparisons can
    // be exact.
    EXPECT_EQ(at(cubes[0]), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(cubes[1]), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(at(cubes[2]), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(Vector3{-1.5f, -1.0f, 0.0f}), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(at(Vector3{-0.5f, -1.0f, 0.0f}), (Color32{255, 0, 255, 255}));
    // 0.25 * 255 = 63.75 rounds to 64. A texture with a single red channel reads as zero in green,
    // as the next check confirms.
    EXPECT_NEAR(at(Vector3{1.5f, -1.0f, 0.0f}).r, 64, 1);
    EXPECT_EQ(at(Vector3{1.5f, -1.0f, 0.0f}).g, 0);
}

} // namespace
} // namespace velmora::test
