#include "mine/MinePileModel.h"
#include "mine/MineSurfaceChunk.h"

#include "mine/MineSceneTest.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::test {
namespace {

constexpr float Pitch = 0.2f;
constexpr float Rise = 0.026f;

struct Stack {
    engine::Vector2Int grid;
    float floor;
    int coins;
};

/// A model whose stacks hold exactly the given coins (dealt as loose coins, so nothing is shared by weight).
MinePileModel Model(const std::vector<Stack>& stacks, float rise = Rise) {
    std::vector<MineCellSeed> cells;
    int total = 0;
    for (const Stack& stack : stacks) {
        cells.emplace_back(stack.grid, stack.floor, 0.0f, stack.coins, engine::Vec3::Up);
        total += stack.coins;
    }
    return MinePileModel(cells, Pitch, rise, total);
}

class MineSurfaceChunkTest : public MineSceneTest {
protected:
    MineSurfaceChunk& Chunk(const MinePileModel& model) {
        std::vector<int> cells(model.Cells().size());
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            cells[i] = i;
        }
        auto& chunk = engine::GameObject::Create("Chunk").AddComponent<MineSurfaceChunk>();
        chunk.Configure(nullptr, model, cells, nullptr);
        return chunk;
    }

    static bool HasVertex(const MineSurfaceChunk& chunk, const engine::Vector3& at) {
        const auto& vertices = chunk.SurfaceMesh()->Vertices();
        return std::any_of(vertices.begin(), vertices.end(),
                           [&](const engine::Vector3& v) { return engine::Vec3::Distance(v, at) < 1e-4f; });
    }

    static bool Drawn(const MineSurfaceChunk& chunk) {
        return chunk.GetGameObject().GetComponent<engine::MeshRenderer>()->Enabled() &&
               chunk.GetGameObject().GetComponent<engine::MeshCollider>()->Enabled();
    }
};

TEST_F(MineSurfaceChunkTest, FourCoinsMakeASurfaceAndThreeDoNot) {
    // Two cells apart, so neither is the other's neighbour.
    const MinePileModel four = Model({{{0, 0}, 0.0f, 4}, {{5, 0}, 0.0f, 1}});
    MineSurfaceChunk& solid = Chunk(four);
    // The centre, four corners and a wall down to the floor on every side of the lone cell.
    EXPECT_EQ(solid.SurfaceMesh()->VertexCount(), 5 + 4 * 4);
    EXPECT_EQ(solid.SurfaceMesh()->Indices().size(), 3u * (4 + 4 * 2));
    EXPECT_TRUE(Drawn(solid));
    EXPECT_TRUE(HasVertex(solid, {0.0f, 4 * Rise - 0.009f, 0.0f}));

    const MinePileModel three = Model({{{0, 0}, 0.0f, 3}});
    MineSurfaceChunk& loose = Chunk(three);
    EXPECT_EQ(loose.SurfaceMesh()->VertexCount(), 0);
    EXPECT_FALSE(Drawn(loose));
}

TEST_F(MineSurfaceChunkTest, TwoSolidNeighboursOnOneFloorShareTheirEdgeWithoutAWall) {
    const MinePileModel model = Model({{{0, 0}, 0.0f, 6}, {{1, 0}, 0.0f, 6}});
    MineSurfaceChunk& chunk = Chunk(model);
    // Each cell: centre, corners and three outer walls.
    EXPECT_EQ(chunk.SurfaceMesh()->VertexCount(), 2 * (5 + 3 * 4));
}

TEST_F(MineSurfaceChunkTest, AnEmptyNeighbourOnTheSameFloorGetsAWallDownToTheFloor) {
    const MinePileModel model = Model({{{0, 0}, 0.0f, 6}, {{1, 0}, 0.0f, 0}});
    MineSurfaceChunk& chunk = Chunk(model);
    EXPECT_TRUE(HasVertex(chunk, {0.1f, 0.0f, -0.1f}));
    EXPECT_TRUE(HasVertex(chunk, {0.1f, 0.0f, 0.1f}));
}

TEST_F(MineSurfaceChunkTest, AFloorHalfAMetreLowerGetsAWallDownToTheHigherOfTheTwoAndCornersIgnoreIt) {
    const MinePileModel model = Model({{{0, 0}, 0.5f, 6}, {{1, 0}, 0.0f, 6}});
    MineSurfaceChunk& chunk = Chunk(model);
    const float upperTop = 0.5f + 6 * Rise - 0.009f;
    const float lowerTop = 6 * Rise - 0.009f;
    // The upper cell's wall on the shared edge stops at its own floor, above the lower cell's top.
    EXPECT_TRUE(HasVertex(chunk, {0.1f, upperTop, -0.1f}));
    EXPECT_TRUE(HasVertex(chunk, {0.1f, 0.5f, -0.1f}));
    // The lower cell's corners on that edge keep its own height, so it needs no wall there: four walls for the
    // upper cell, three for the lower one.
    EXPECT_TRUE(HasVertex(chunk, {0.1f, lowerTop, -0.1f}));
    EXPECT_EQ(chunk.SurfaceMesh()->VertexCount(), (5 + 4 * 4) + (5 + 3 * 4));
}

TEST_F(MineSurfaceChunkTest, TheTopNeverLiesBelowTheFloorPlusAMillimetre) {
    const MinePileModel model = Model({{{0, 0}, 0.25f, 4}}, 0.001f);
    MineSurfaceChunk& chunk = Chunk(model);
    EXPECT_NEAR(chunk.SurfaceMesh()->Vertices().front().y, 0.251f, 1e-6f);
}

TEST_F(MineSurfaceChunkTest, AnEmptyChunkIsSwitchedOffWhileItsRevisionStillGrows) {
    MinePileModel model = Model({{{0, 0}, 0.0f, 5}});
    MineSurfaceChunk& chunk = Chunk(model);
    EXPECT_TRUE(Drawn(chunk));
    EXPECT_EQ(chunk.Revision(), 1);
    MineCoinPose coin;
    model.ExtractTop(0, coin);
    model.ExtractTop(0, coin);
    chunk.Refresh();
    EXPECT_FALSE(Drawn(chunk));
    EXPECT_EQ(chunk.Revision(), 2);
    chunk.Refresh();
    EXPECT_EQ(chunk.Revision(), 3);
    // The box still covers the cell from its floor to its top.
    EXPECT_TRUE(chunk.WorldBounds().Contains({0.0f, 3 * Rise, 0.0f}));
}

TEST_F(MineSurfaceChunkTest, CoverageIsAppliedOnceForEachChange) {
    const MinePileModel model = Model({{{0, 0}, 0.0f, 5}});
    MineSurfaceChunk& chunk = Chunk(model);
    auto* renderer = chunk.GetGameObject().GetComponent<engine::MeshRenderer>();
    chunk.SetCoinCoverage(false);
    EXPECT_TRUE(renderer->HasPropertyBlock());
    EXPECT_FALSE(chunk.HasCoinCoverage());
    chunk.SetCoinCoverage(true);
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_CoinCoverage"), 1.0f);
    EXPECT_TRUE(chunk.HasCoinCoverage());
}

} // namespace
} // namespace velmora::test
