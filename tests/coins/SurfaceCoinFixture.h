#pragma once

// A heightfield coin field with surface coins on it, in a fresh engine with the null renderer, for the tests of the
// surface coins and their coverage carpet.

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/DensityString.h"
#include "coins/SurfaceCoinRenderer.h"

#include "engine/render/RenderTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace velmora::test {

/// A clean engine with the null renderer running (see `RenderTest`), a fresh physics world and the coin assets.
class SurfaceCoinScene : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::Physics::Reset();
        CoinAssets::Register();
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Physics::Reset();
    }

    /// A heightfield of `cells` x `cells` cells of `cellSize` metres with a low mound.
    static CoinFieldManager& MakeField(int cells = 8, float cellSize = 1.0f, int cellsZ = 0) {
        CoinFieldManager& field = engine::GameObject::Create("Coin field").AddComponent<CoinFieldManager>();
        field.Configure(cells, cellsZ > 0 ? cellsZ : cells, cellSize, 2.0f, 1.0f);
        return field;
    }

    /// Surface coins of the coin mesh made here, laid flat and at full size, on `field`.
    static SurfaceCoinRenderer& MakeCoins(CoinFieldManager& field, const SurfaceCoinSettings& settings = Flat()) {
        SurfaceCoinRenderer& coins = field.GetGameObject().AddComponent<SurfaceCoinRenderer>();
        coins.SetSettings(settings);
        coins.Configure(field, engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                        engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath), settings.meshScale,
                        settings.meshRotation);
        return coins;
    }

    static SurfaceCoinSettings Flat() {
        SurfaceCoinSettings settings;
        settings.meshScale = engine::Vector3{1.0f};
        settings.meshRotation = {270.0f, 0.0f, 0.0f};
        return settings;
    }

    /// Sets the coins of cell (x, z), every other cell keeping its count.
    static void SetCellCount(CoinFieldManager& field, int x, int z, int count) {
        std::vector<int> counts(field.Heightfield().RemainingCoins().begin(),
                                field.Heightfield().RemainingCoins().end());
        counts[static_cast<std::size_t>(x + z * field.GridSizeX())] = count;
        ASSERT_TRUE(field.TryDecodeDensity(DensityString::Encode(counts), -1));
    }

    /// Every available coin, as the hits a reservation hands out; the coins are released again at once.
    static std::vector<SurfaceCoinRenderer::CoinHit> AvailableCoins(SurfaceCoinRenderer& coins) {
        std::vector<SurfaceCoinRenderer::CoinHit> hits;
        coins.ReserveCoinsInRadius(engine::Vec3::Zero, 1e6f, 1 << 30, hits);
        coins.ReleaseCoins(hits, static_cast<int>(hits.size()));
        coins.DrawForCamera(nullptr);
        return hits;
    }

    /// Drawn height of every available coin by identity.
    static std::map<int, float> Heights(SurfaceCoinRenderer& coins) {
        std::map<int, float> heights;
        for (const SurfaceCoinRenderer::CoinHit& hit : AvailableCoins(coins)) {
            heights[hit.Id] = hit.Position.y;
        }
        return heights;
    }
};

} // namespace velmora::test
