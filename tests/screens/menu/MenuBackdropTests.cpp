#include "screens/menu/MainMenuBackdrop.h"
#include "screens/menu/MenuCoinCarpet.h"
#include "screens/menu/MenuCoinLayout.h"

#include "coins/CoinAssets.h"
#include "engine/render/RenderTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

class MenuBackdropTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::Resources::Reset();
        CoinAssets::Register();
        MenuCoinLayout::Register();
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Resources::Reset();
    }

    /// A layout of `count` coins in a row, with the coin assets' mesh and material.
    static std::shared_ptr<MenuCoinLayout> Row(int count) {
        auto layout = std::make_shared<MenuCoinLayout>();
        layout->mesh = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath);
        layout->material = engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
        for (int i = 0; i < count; ++i) {
            layout->matrices.push_back(engine::Mat4::TRS({0.3f * static_cast<float>(i), 0.0f, 0.0f},
                                                         engine::Quat::Identity, engine::Vector3{1.0f}));
        }
        layout->bounds =
            engine::Bounds::FromMinMax({-0.15f, -0.15f, -0.02f}, {0.3f * static_cast<float>(count), 0.15f, 0.02f});
        return layout;
    }

    engine::Camera& MakeCamera() {
        engine::GameObject& view = Object("Main Camera");
        view.GetTransform().SetPosition({1.0f, 3.0f, -2.0f});
        view.GetTransform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        return view.AddComponent<engine::Camera>();
    }

    MenuCoinCarpet& MakeCarpet(std::shared_ptr<const MenuCoinLayout> layout) {
        MenuCoinCarpet& carpet = Object("Coin carpet").AddComponent<MenuCoinCarpet>();
        carpet.Configure(std::move(layout));
        return carpet;
    }
};

TEST_F(MenuBackdropTest, CoinsAreDrawnInBatchesOfFiveHundredEleven) {
    engine::Camera& camera = MakeCamera();
    const struct {
        int coins;
        int batches;
    } cases[] = {{1533, 3}, {1534, 4}, {1, 1}, {511, 1}, {512, 2}};
    for (const auto& row : cases) {
        MenuCoinCarpet& carpet = MakeCarpet(Row(row.coins));
        carpet.Draw(&camera);
        EXPECT_EQ(carpet.RenderedBatches(), row.batches) << row.coins << " coins";
        EXPECT_EQ(carpet.Count(), row.coins);
    }
}

TEST_F(MenuBackdropTest, NothingIsDrawnWithoutACameraOrALayout) {
    MenuCoinCarpet& empty = MakeCarpet(nullptr);
    engine::Camera& camera = MakeCamera();
    empty.Draw(&camera);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.RenderedBatches(), 0);
    MenuCoinCarpet& carpet = MakeCarpet(Row(3));
    carpet.Draw(nullptr);
    EXPECT_TRUE(carpet.Instances().empty());
}

TEST_F(MenuBackdropTest, MovingTheCarpetRebuildsItsInstancesAndAnUnchangedTransformReusesThem) {
    MenuCoinCarpet& carpet = MakeCarpet(Row(4));
    carpet.Prepare();
    ASSERT_EQ(carpet.Instances().size(), 4u);
    const auto* first = carpet.Instances().data();
    EXPECT_NEAR(carpet.Instances()[1].objectToWorld[3].x, 0.3f, 1e-5f);

    carpet.Prepare();
    EXPECT_EQ(carpet.Instances().data(), first) << "the same transform keeps the instances";
    EXPECT_NEAR(carpet.WorldBounds().Min().x, -0.15f, 1e-4f);

    carpet.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    carpet.Prepare();
    EXPECT_NEAR(carpet.Instances()[1].objectToWorld[3].z, 5.0f, 1e-5f) << "moved coins";
    EXPECT_NEAR(carpet.WorldBounds().center.z, 5.0f, 1e-4f) << "moved bounds";
}

TEST_F(MenuBackdropTest, TheCameraStartsAtItsPlaceWithAFieldOfViewOfFiftyOneDegrees) {
    engine::Camera& camera = MakeCamera();
    const engine::Vector3 origin = camera.GetTransform().Position();
    MainMenuBackdrop& backdrop = Object("Backdrop").AddComponent<MainMenuBackdrop>();
    backdrop.Configure(&camera, &MakeCarpet(Row(2)));

    backdrop.UpdatePresentation(0.0f);
    EXPECT_NEAR(camera.FieldOfView(), 51.0f, 1e-4f);
    EXPECT_NEAR(engine::Vec3::Distance(camera.GetTransform().Position(), origin), 0.0f, 1e-5f);
    EXPECT_TRUE(camera.AllowHDR());
    EXPECT_TRUE(camera.RenderPostProcessing());
}

TEST_F(MenuBackdropTest, AtFortySecondsTheCameraSwaysFiftyFiveCentimetresToTheRight) {
    engine::Camera& camera = MakeCamera();
    const engine::Vector3 origin = camera.GetTransform().Position();
    const engine::Vector3 right = camera.GetTransform().Right();
    MainMenuBackdrop& backdrop = Object("Backdrop").AddComponent<MainMenuBackdrop>();
    backdrop.Configure(&camera, &MakeCarpet(Row(2)));

    backdrop.UpdatePresentation(40.0f);
    const engine::Vector3 offset = camera.GetTransform().Position() - origin;
    const float bob = 0.05f * std::sin(0.05560341f * 40.0f);
    EXPECT_NEAR(glm::dot(offset, right), 0.55f, 1e-4f);
    EXPECT_NEAR(offset.y - right.y * 0.55f, bob, 1e-4f);
    EXPECT_NEAR(camera.FieldOfView(), 51.0f + 5.0f * (1.0f - std::exp(-0.4f)), 1e-3f);
}

TEST_F(MenuBackdropTest, TheAtmosphereIsAGlobalVolumeOfPriorityOneHundredWithTheMenusLook) {
    engine::Camera& camera = MakeCamera();
    MainMenuBackdrop& backdrop = Object("Backdrop").AddComponent<MainMenuBackdrop>();
    backdrop.Configure(&camera, &MakeCarpet(Row(2)));
    backdrop.PreparePresentation();
    backdrop.PreparePresentation();

    engine::GameObject& owner = backdrop.GetGameObject();
    ASSERT_EQ(owner.ChildCount(), 1u) << "built once";
    EXPECT_EQ(owner.Child(0).Name(), "Menu atmosphere");
    const auto* volume = owner.Child(0).GetComponent<engine::PostProcessVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsGlobal());
    EXPECT_EQ(volume->Priority(), 100.0f);
    const engine::PostProcessProfile& look = *backdrop.Profile();
    EXPECT_FLOAT_EQ(look.bloom.threshold, 1.05f);
    EXPECT_FLOAT_EQ(look.bloom.intensity, 0.24f);
    EXPECT_FLOAT_EQ(look.bloom.scatter, 0.65f);
    EXPECT_FLOAT_EQ(look.colorAdjustments.postExposure, 0.08f);
    EXPECT_FLOAT_EQ(look.colorAdjustments.contrast, 16.0f);
    EXPECT_FLOAT_EQ(look.colorAdjustments.saturation, 8.0f);
    EXPECT_FLOAT_EQ(look.vignette.intensity, 0.24f);
    EXPECT_FLOAT_EQ(look.vignette.smoothness, 0.75f);
    EXPECT_FLOAT_EQ(look.vignette.color.b, 0.038f);
    EXPECT_TRUE(look.bloom.active && look.colorAdjustments.active && look.vignette.active);
}

TEST_F(MenuBackdropTest, ABackdropWithoutACarpetNeitherBuildsTheAtmosphereNorMovesTheCamera) {
    engine::Camera& camera = MakeCamera();
    const engine::Vector3 origin = camera.GetTransform().Position();
    MainMenuBackdrop& backdrop = Object("Backdrop").AddComponent<MainMenuBackdrop>();
    backdrop.Configure(&camera, nullptr);
    backdrop.UpdatePresentation(40.0f);
    EXPECT_EQ(backdrop.Profile(), nullptr);
    EXPECT_EQ(backdrop.GetGameObject().ChildCount(), 0u);
    EXPECT_EQ(camera.GetTransform().Position(), origin);
}

TEST_F(MenuBackdropTest, TheGeneratedLayoutIsTheSameEveryTimeWithCoinsKeptApart) {
    const auto layout = engine::Resources::Load<MenuCoinLayout>(MenuCoinLayout::ResourcePath);
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(layout->mesh, nullptr);
    EXPECT_NE(layout->material, nullptr);
    EXPECT_GT(layout->matrices.size(), 2000u) << "a few thousand coins fill the view";
    EXPECT_LT(layout->matrices.size(), 9000u);
    EXPECT_FLOAT_EQ(layout->minimumGap, MenuCoinLayout::MinimumGap);

    const auto again = MenuCoinLayout::Generate();
    ASSERT_EQ(again->matrices.size(), layout->matrices.size());
    EXPECT_EQ(again->matrices.back(), layout->matrices.back());
    // Every pair in a neighbourhood of the first hundred coins keeps the gap in the floor's plane.
    for (std::size_t i = 0; i < 100; ++i) {
        for (std::size_t j = 0; j < layout->matrices.size(); ++j) {
            if (i == j) {
                continue;
            }
            const float dx = layout->matrices[i][3].x - layout->matrices[j][3].x;
            const float dz = layout->matrices[i][3].z - layout->matrices[j][3].z;
            ASSERT_GE(std::sqrt(dx * dx + dz * dz), MenuCoinLayout::MinimumGap - 1e-5f) << i << " and " << j;
        }
        EXPECT_TRUE(layout->bounds.Contains(engine::Vector3{layout->matrices[i][3]}));
    }
}

TEST_F(MenuBackdropTest, TheLayoutPlacedOnAWorkerIsTheOneLaidOutInPlace) {
    const auto inPlace = MenuCoinLayout::Generate();
    MenuCoinLayout::PlaceOnWorker();
    const auto fromWorker = MenuCoinLayout::Generate();
    EXPECT_EQ(fromWorker->matrices, inPlace->matrices);
    EXPECT_EQ(fromWorker->bounds.center, inPlace->bounds.center);
    EXPECT_EQ(fromWorker->bounds.extents, inPlace->bounds.extents);
    EXPECT_EQ(fromWorker->mesh, inPlace->mesh);
    EXPECT_EQ(fromWorker->material, inPlace->material);
}

} // namespace
} // namespace velmora
