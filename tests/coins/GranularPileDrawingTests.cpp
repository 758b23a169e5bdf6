/*
 * Checks the path from pile model to draw calls: Refresh turns poses into instances and batches
 * when something changed, Draw submits the batches, and the next frame's render statistics show
 * what was drawn and uploaded. The order matters, since the statistics describe the last frame run
 * and Draw works on what the last Refresh built. Model, placement and settings are shared fixture
 * members, so a test changes one of them and calls Refresh again. The culling tests turn the
 * camera away from the pile, which makes the answer either all batches or none.
 */
#include "coins/GranularPileDrawing.h"

#include "coins/GranularCoinPile.h"

#include "coins/CoinAssets.h"
#include "coins/GranularPileModel.h"
#include "engine/render/RenderTestFixture.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr int Size = 16;

class GranularPileDrawingTest : public test::RenderTest {
protected:
    // The assets have to be registered before they can be loaded by path, and the drawing is
    // allocated before the first Refresh.
    void SetUp() override {
        RenderTest::SetUp();
        CoinAssets::Register();
        settings.gridSize = Size;
        settings.coinMesh = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath);
        settings.coinMaterial = engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
        drawing.Allocate();
    }
    // Preferences outlive a test's objects. A quality left behind would spoil the test that needs
    // one never stored.
    void TearDown() override {
        engine::PlayerPrefs::DeleteKey(GranularPileDrawing::QualityPreference);
        RenderTest::TearDown();
    }

    // True means the instances were rebuilt, false that the last build still holds.
    bool Refresh() { return drawing.Refresh(model, placement, engine::Quat::Identity, settings); }

    /// A camera 30 units in front of the pile; facing it, or turned away from it.
    engine::Camera& MakeCamera(bool facingThePile) {
        engine::GameObject& view = Object("Camera");
        view.GetTransform().SetPosition({0.0f, 2.0f, -30.0f});
        // At yaw 0 the camera looks along +z, from z = -30 towards the pile at the origin; 180
        // degrees puts the whole pile behind it.
        view.GetTransform().SetEulerAngles({0.0f, facingThePile ? 0.0f : 180.0f, 0.0f});
        engine::Camera& camera = view.AddComponent<engine::Camera>();
        camera.SetIsMainCamera(true);
        return camera;
    }

    // Sets platform and quality together, because the stored quality changes nothing on the
    // desktop.
    static void OnPhoneAtQuality(int quality) {
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
        engine::PlayerPrefs::SetInt(GranularPileDrawing::QualityPreference, quality);
    }

    GranularPileModel model{Size, 0.245f, 0.055f, Size* Size * 20, 0};
    GranularCoinPileSettings settings;
    engine::Matrix4x4 placement{1.0f};
    GranularPileDrawing drawing;
};

TEST_F(GranularPileDrawingTest, RefreshingTwiceWithoutAChangeBuildsOnce) {
    EXPECT_TRUE(Refresh());
    EXPECT_FALSE(Refresh());
    EXPECT_FALSE(drawing.Instances().empty());
}

// The model stays as it is, so each rebuild must come from the one input changed just before it.
// The changes add up, and the last call shows that the drawing remembered all of them.
TEST_F(GranularPileDrawingTest, MovingThePileOrChangingTheCoinsLookRebuilds) {
    ASSERT_TRUE(Refresh());
    placement = engine::Mat4::TRS({0.0f, 0.0f, 1.0f}, engine::Quat::Identity, engine::Vector3{1.0f});
    EXPECT_TRUE(Refresh());
    settings.coinScale = engine::Vector3{0.8f};
    EXPECT_TRUE(Refresh());
    settings.meshEuler = {90.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Refresh());
    settings.coinMesh = engine::Resources::Load<engine::Mesh>("Mobile/Coin8");
    EXPECT_TRUE(Refresh());
    EXPECT_FALSE(Refresh());
}

TEST_F(GranularPileDrawingTest, AChangedPileIsPosedAgainBeforeItsInstancesAreBuilt) {
    ASSERT_TRUE(Refresh());
    const std::size_t before = drawing.Instances().size();
    GranularCoinPose coin;
    // Takes 256 coins, one from each column, without updating the poses. Refresh then has to bring
    // the poses up to the model's revision itself, or it would draw coins that are gone.
    for (int column = 0; column < Size * Size; ++column) {
        ASSERT_TRUE(model.ExtractTop(column, coin));
    }
    EXPECT_TRUE(Refresh());
    EXPECT_EQ(model.PosedInventoryRevision(), model.Revision());
    EXPECT_FALSE(Refresh());
    EXPECT_GT(drawing.Instances().size(), 0u);
    // A column shows its top coins, so taking one mostly uncovers the next: the number of
    // instances may stay equal but must not grow.
    EXPECT_LE(drawing.Instances().size(), before);
}

TEST_F(GranularPileDrawingTest, EveryBatchIsOneInstancedDrawOfItsCoins) {
    MakeCamera(true);
    ASSERT_TRUE(Refresh());
    // Draw just submits; the statistics below are filled when the frame runs.
    drawing.Draw(nullptr, 0, settings);
    EXPECT_EQ(drawing.RenderedBatches(), static_cast<int>(drawing.Batches().size()));
    EXPECT_EQ(drawing.RenderedInstances(), static_cast<int>(drawing.Instances().size()));

    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    const engine::RenderStats& stats = engine::RenderSystem::LastFrameStats();
    EXPECT_EQ(stats.submittedDraws, drawing.RenderedBatches());
    EXPECT_EQ(stats.submittedInstances, drawing.RenderedInstances());
}

TEST_F(GranularPileDrawingTest, AScoopWritesOnlyThePatchItTouchedAndAnUnchangedFrameWritesNothing) {
    MakeCamera(true);
    ASSERT_TRUE(Refresh());
    // Closes the frame that carries the first full upload, so the bytes read further down belong
    // to the scoop alone.
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    // A column inside the first patch, whose neighbours are all in it too.
    GranularCoinPose coin;
    ASSERT_TRUE(model.ExtractTop(3 + 3 * Size, coin));
    ASSERT_TRUE(model.ExtractTop(3 + 3 * Size, coin));
    ASSERT_TRUE(Refresh());
    drawing.Draw(nullptr, 0, settings);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    std::size_t firstPatch = 0;
    std::size_t firstPatchBatches = 0;
    for (const PileRenderBatch& batch : drawing.Batches()) {
        // The upper 32 bits of Group hold the patch. The batch's first instance speaks for all its
        // coins, which is right as long as no batch spans two patches.
        if ((drawing.Instances()[static_cast<std::size_t>(batch.Start)].Group >> 32) == 0) {
            firstPatch += static_cast<std::size_t>(batch.Count);
            ++firstPatchBatches;
        }
    }
    const std::size_t matrix = sizeof(engine::Matrix4x4);
    const std::size_t written = engine::RenderSystem::LastFrameStats().uploadedBytes;
    // The touched patch is written whole, not just its changed coins. With 10 coins in 2 batches,
    // between 10 and 16 matrices may be written.
    EXPECT_GE(written, firstPatch * matrix);
    // At most three slots of alignment after each of the patch's batches.
    EXPECT_LE(written, (firstPatch + 3 * firstPatchBatches) * matrix);
    // Makes the upper bound mean something: if the first patch held every coin, a full upload
    // would pass as well.
    EXPECT_LT(firstPatch, drawing.Instances().size());

    // Drawing again without a change uploads nothing, yet all instances are submitted, since their
    // matrices are still in place from before.
    drawing.Draw(nullptr, 0, settings);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().uploadedBytes, 0u);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().submittedInstances, drawing.RenderedInstances());
}

TEST_F(GranularPileDrawingTest, ThePileComponentDrawsItselfAfterAllUpdatesUnlessManualRendering) {
    MakeCamera(true);
    engine::GameObject& object = Object("Granular pile");
    GranularCoinPile* pile = nullptr;
    {
        engine::BuildScope build;
        pile = &object.AddComponent<GranularCoinPile>();
        pile->ConfigureVolume(Size, 0.245f, 0.055f);
        pile->ConfigureInventory(Size * Size * 20, 0);
        pile->Configure(settings.coinMesh, settings.coinMaterial, {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
    }
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    const int instances = static_cast<int>(pile->Drawing().Instances().size());
    EXPECT_GT(instances, 0);
    EXPECT_EQ(pile->RenderedInstances(), instances);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().submittedInstances, instances);

    // From here on the owner of the pile has to draw it; a frame alone submits nothing.
    pile->SetManualRendering(true);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().submittedInstances, 0);
}

// One row of the culling table. The quality has no effect unless phone is set, and culled is the
// expected result.
struct CullingCase {
    const char* name;
    bool phone;
    int quality;
    bool extraCamera;
    bool cameraGiven;
    bool culled;
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const CullingCase& c, std::ostream* out) {
    *out << c.name;
}

class GranularPileDrawingCulling : public GranularPileDrawingTest, public ::testing::WithParamInterface<CullingCase> {};

TEST_P(GranularPileDrawingCulling, BatchesOutOfViewAreSkippedOnlyAtTheLowestPhoneQuality) {
    const CullingCase& c = GetParam();
    // Turned away from the pile, so every batch is out of view and a culling draw renders exactly
    // none.
    engine::Camera& camera = MakeCamera(false);
    if (c.extraCamera) {
        Object("Second camera").AddComponent<engine::Camera>();
    }
    if (c.phone) {
        OnPhoneAtQuality(c.quality);
    }
    ASSERT_TRUE(Refresh());
    ASSERT_FALSE(drawing.Batches().empty());
    drawing.Draw(c.cameraGiven ? &camera : nullptr, 0, settings);
    EXPECT_EQ(drawing.RenderedBatches(), c.culled ? 0 : static_cast<int>(drawing.Batches().size()));
}

// With two cameras and none given, the batches may be needed by either view and all are drawn.
// Naming the camera makes culling possible again. The desktop row uses quality 0 and a given
// camera to show that the platform decides first.
INSTANTIATE_TEST_SUITE_P(Cases, GranularPileDrawingCulling,
                         ::testing::Values(CullingCase{"PhoneQuality0", true, 0, false, false, true},
                                           CullingCase{"PhoneQuality0ForAGivenCamera", true, 0, true, true, true},
                                           CullingCase{"PhoneQuality0WithTwoCameras", true, 0, true, false, false},
                                           CullingCase{"PhoneQuality1", true, 1, false, false, false},
                                           CullingCase{"PhoneQuality2", true, 2, false, false, false},
                                           CullingCase{"Desktop", false, 0, false, true, false}),
                         [](const ::testing::TestParamInfo<CullingCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(GranularPileDrawingTest, ANeverStoredPhoneQualityCountsAsTheLowest) {
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    engine::Camera& camera = MakeCamera(false);
    ASSERT_TRUE(Refresh());
    // No quality was set, and the camera faces away: zero batches show that culling is on, as at
    // quality 0.
    drawing.Draw(&camera, 0, settings);
    EXPECT_EQ(drawing.RenderedBatches(), 0);
}

TEST_F(GranularPileDrawingTest, NothingIsDrawnWithoutAMaterial) {
    MakeCamera(true);
    ASSERT_TRUE(Refresh());
    // Draw takes the material from the settings it is given, so clearing it after Refresh is
    // enough.
    settings.coinMaterial = nullptr;
    drawing.Draw(nullptr, 0, settings);
    EXPECT_EQ(drawing.RenderedBatches(), 0);
    EXPECT_EQ(drawing.RenderedInstances(), 0);
}

TEST_F(GranularPileDrawingTest, ReleasingForgetsTheLastBuild) {
    ASSERT_TRUE(Refresh());
    drawing.Release();
    EXPECT_TRUE(drawing.Instances().empty());
    // No input has changed since the first build, so this would be false if Release kept its
    // record of it. No new Allocate is needed either.
    EXPECT_TRUE(Refresh());
}

} // namespace
} // namespace velmora
