#include "coins/CoinCoverageMesh.h"

#include "coins/SurfaceCoinFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora {
namespace {

using test::SurfaceCoinScene;

constexpr float Radius = 0.15f;

class CoinCoverageMeshTest : public SurfaceCoinScene {
protected:
    static std::shared_ptr<engine::Material> CarpetMaterial() {
        return engine::Resources::Load<engine::Material>(CoinAssets::CoverageMaterialPath);
    }
};

TEST_F(CoinCoverageMeshTest, EveryDiscHas120TrianglesAndThePatchesTileTheGridInFours) {
    CoinFieldManager& field = MakeField(8);
    const CoinCoverageMesh carpet(field, Radius, CarpetMaterial());
    EXPECT_EQ(carpet.PatchCount(), 4);
    EXPECT_GT(carpet.CoinCount(), 0);
    EXPECT_EQ(carpet.TriangleCount(), 120 * carpet.CoinCount());
    int discs = 0;
    for (const CoinCoverageMesh::Patch& patch : carpet.Patches()) {
        discs += static_cast<int>(patch.centers.size());
        EXPECT_EQ(patch.mesh->VertexCount(), 73 * static_cast<int>(patch.centers.size()));
        EXPECT_EQ(patch.mesh->GetTriangles(0).size(), 360 * patch.centers.size());
        for (const engine::Vector2& centre : patch.centers) {
            EXPECT_TRUE(patch.bounds.Contains(centre)) << centre.x << ", " << centre.y;
        }
    }
    EXPECT_EQ(discs, carpet.CoinCount());
}

TEST_F(CoinCoverageMeshTest, TheDiscsCoverTheWholeGrid) {
    CoinFieldManager& field = MakeField(8);
    const CoinCoverageMesh carpet(field, Radius, CarpetMaterial());
    std::vector<engine::Vector2> centres;
    for (const CoinCoverageMesh::Patch& patch : carpet.Patches()) {
        centres.insert(centres.end(), patch.centers.begin(), patch.centers.end());
    }
    // Every point of the 8 x 8 m grid lies under a disc (each at least one coin radius across).
    for (float z = -4.0f; z <= 4.0f; z += 0.1f) {
        for (float x = -4.0f; x <= 4.0f; x += 0.1f) {
            float nearest = 1e9f;
            for (const engine::Vector2& centre : centres) {
                nearest = std::min(nearest, glm::length(centre - engine::Vector2{x, z}));
            }
            ASSERT_LT(nearest, Radius) << "at " << x << ", " << z;
        }
    }
}

TEST_F(CoinCoverageMeshTest, TheCarpetIsTheSameInEveryRun) {
    CoinFieldManager& field = MakeField(8);
    const CoinCoverageMesh first(field, Radius, CarpetMaterial());
    const CoinCoverageMesh second(field, Radius, CarpetMaterial());
    ASSERT_EQ(first.PatchCount(), second.PatchCount());
    for (int p = 0; p < first.PatchCount(); ++p) {
        const auto& a = first.Patches()[static_cast<std::size_t>(p)];
        const auto& b = second.Patches()[static_cast<std::size_t>(p)];
        EXPECT_EQ(a.centers, b.centers);
        EXPECT_EQ(a.templateVertices, b.templateVertices);
    }
}

TEST_F(CoinCoverageMeshTest, TheTextureFollowsTheSurfaceAndTheBoundsHoldTheLiftedDiscs) {
    CoinFieldManager& field = MakeField(8);
    CoinCoverageMesh carpet(field, Radius, CarpetMaterial());
    const auto expectCorners = [&] {
        float low = 1e9f;
        float high = -1e9f;
        for (int cz = 0; cz <= 8; ++cz) {
            for (int cx = 0; cx <= 8; ++cx) {
                const engine::Color texel = carpet.HeightTexture()->GetPixel(cx, cz);
                EXPECT_FLOAT_EQ(texel.r, field.GetCornerSurfaceHeight(cx, cz));
                EXPECT_FLOAT_EQ(texel.g, field.GetLocalCoverage(cx, cz));
                low = std::min(low, texel.r);
                high = std::max(high, texel.r);
            }
        }
        const engine::Bounds& bounds = carpet.Patches()[0].mesh->GetBounds();
        EXPECT_NEAR(bounds.Min().y, low - 0.035f, 1e-4f);
        EXPECT_NEAR(bounds.Max().y, high + 0.105f, 1e-4f);
    };
    expectCorners();
    EXPECT_EQ(carpet.HeightTexture()->Name(), "Coin coverage heights");
    EXPECT_EQ(carpet.HeightTexture()->GetFilterMode(), engine::FilterMode::Point);
    EXPECT_EQ(carpet.CarpetMaterial()->GetFloat("_UseHeightfield"), 1.0f);
    EXPECT_EQ(carpet.CarpetMaterial()->GetVector("_PileGrid"), engine::Vector4(8.0f, 8.0f, 1.0f, 0.0f));

    const float before = field.GetCornerSurfaceHeight(4, 4);
    for (int k = 0; k < 400; ++k) {
        field.RemoveSingleCoin(3, 3);
        field.RemoveSingleCoin(4, 4);
    }
    engine::PlayerLoop::RunFrames(40, 0.1);
    ASSERT_LT(field.GetCornerSurfaceHeight(4, 4), before) << "the dug corner sank";
    carpet.Refresh();
    expectCorners();
}

TEST_F(CoinCoverageMeshTest, OnlyPatchesWithDiscsAreDrawnAndNoneOnceTheCoinsAreGone) {
    // Discs of 3 m radius over a grid of 4 x 1 m patches leave one patch without a disc.
    CoinFieldManager& field = MakeField(16, 0.25f, 4);
    CoinCoverageMesh carpet(field, 3.0f, CarpetMaterial());
    int filled = 0;
    for (const CoinCoverageMesh::Patch& patch : carpet.Patches()) {
        filled += patch.centers.empty() ? 0 : 1;
    }
    ASSERT_EQ(carpet.PatchCount(), 4);
    ASSERT_LT(filled, carpet.PatchCount());
    carpet.Draw(nullptr, 0);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().submittedDraws, filled);

    const std::vector<int> none(static_cast<std::size_t>(field.CellCount()), 0);
    ASSERT_TRUE(field.TryDecodeDensity(DensityString::Encode(none), -1));
    ASSERT_EQ(field.TotalRemaining(), 0);
    carpet.Draw(nullptr, 0);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().submittedDraws, 0);
}

TEST_F(CoinCoverageMeshTest, TheSurfaceCoinsLayACarpetWithItsMaterialAndSitOnIt) {
    CoinFieldManager& field = MakeField(8);
    SurfaceCoinSettings settings = Flat();
    settings.maximumLayerHeight = 0.0f;
    SurfaceCoinRenderer& bare = MakeCoins(field, settings);
    EXPECT_EQ(bare.CoverageCoinCount(), 0);
    std::map<int, float> without = Heights(bare);

    settings.coverageMaterial = CarpetMaterial();
    bare.SetSettings(settings);
    bare.DrawForCamera(nullptr);
    ASSERT_NE(bare.Coverage(), nullptr);
    EXPECT_EQ(bare.CoverageCoinCount(), bare.Coverage()->CoinCount());
    EXPECT_EQ(bare.CoverageTriangleCount(), 120 * bare.CoverageCoinCount());
    EXPECT_EQ(bare.CoveragePatchCount(), 4);
    for (const auto& [id, height] : Heights(bare)) {
        EXPECT_NEAR(height - without.at(id), CoinCoverageMesh::SeatingHeight, 1e-4f);
    }

    bare.SetEnabled(false);
    EXPECT_EQ(bare.Coverage(), nullptr) << "a disabled renderer lets its carpet go";
}

} // namespace
} // namespace velmora
