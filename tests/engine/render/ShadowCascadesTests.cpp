#include "engine/render/ShadowCascades.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::test {
namespace {

using namespace engine;

ShadowView View() {
    ShadowView view;
    view.position = Vector3{0.0f, 2.0f, 0.0f};
    view.rotation = Quat::Identity;
    view.fieldOfViewDegrees = 60.0f;
    view.aspect = 1.6f;
    view.nearDistance = 0.3f;
    return view;
}

TEST(ShadowCascadesTest, FourCascadesSplitTheDistanceAndShareTheAtlasInHalfSizeTiles) {
    const ShadowLayout layout = ComputeShadowCascades(View(), Vector3{0.3f, -1.0f, 0.2f}, 4, 50.0f, 2048);
    ASSERT_EQ(layout.cascades.size(), 4u);
    EXPECT_EQ(layout.atlasSize, 2048);
    const float expectedSplits[] = {0.067f * 50.0f, 0.2f * 50.0f, 0.467f * 50.0f, 50.0f};
    const PixelRect expectedTiles[] = {
        {0, 0, 1024, 1024}, {1024, 0, 1024, 1024}, {0, 1024, 1024, 1024}, {1024, 1024, 1024, 1024}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(layout.cascades[i].splitDistance, expectedSplits[i], 1e-3f);
        EXPECT_EQ(layout.cascades[i].viewport, expectedTiles[i]);
    }
}

TEST(ShadowCascadesTest, ASingleCascadeUsesTheWholeAtlas) {
    const ShadowLayout layout = ComputeShadowCascades(View(), Vec3::Down, 1, 20.0f, 512);
    ASSERT_EQ(layout.cascades.size(), 1u);
    EXPECT_EQ(layout.cascades[0].viewport, (PixelRect{0, 0, 512, 512}));
    EXPECT_FLOAT_EQ(layout.cascades[0].splitDistance, 20.0f);
}

TEST(ShadowCascadesTest, EachCascadeMapsItsSphereIntoItsOwnTile) {
    const ShadowLayout layout = ComputeShadowCascades(View(), Vector3{-0.4f, -1.0f, 0.5f}, 4, 40.0f, 2048);
    for (const ShadowCascade& cascade : layout.cascades) {
        const Vector4 centre = cascade.worldToAtlas * Vector4{cascade.sphereCenter, 1.0f};
        const float tileCentreX = (cascade.viewport.x + cascade.viewport.width * 0.5f) / layout.atlasSize;
        const float tileCentreY = (cascade.viewport.y + cascade.viewport.height * 0.5f) / layout.atlasSize;
        EXPECT_NEAR(centre.x, tileCentreX, 1e-3f);
        EXPECT_NEAR(centre.y, tileCentreY, 1e-3f);
        EXPECT_GT(centre.z, 0.0f);
        EXPECT_LT(centre.z, 1.0f);
    }
}

TEST(ShadowCascadesTest, TheSliceCornersLieInsideTheirSphere) {
    const ShadowView view = View();
    const ShadowLayout layout = ComputeShadowCascades(view, Vec3::Down, 2, 30.0f, 1024);
    const float tanY = std::tan(30.0f * 3.14159265f / 180.0f);
    const float farDepth = layout.cascades[0].splitDistance;
    const Vector3 corner = view.position + Vector3{tanY * view.aspect * farDepth, tanY * farDepth, farDepth};
    // Snapping the centre to whole texels may move it by up to one texel.
    const float texel = 2.0f * layout.cascades[0].sphereRadius / 512.0f;
    EXPECT_LE(Vec3::Distance(corner, layout.cascades[0].sphereCenter), layout.cascades[0].sphereRadius + 2.0f * texel);
}

} // namespace
} // namespace velmora::test
