#include "coins/BuildPileCollision.h"

#include "coins/GranularPileModel.h"
#include "coins/PileGrid.h"
#include "coins/PileTestSupport.h"

#include <oneapi/tbb/task_arena.h>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ranges>
#include <vector>

namespace velmora {
namespace {

constexpr float Open = std::numeric_limits<float>::infinity();

/// Runs the collision job over every layer of `pile` into `vertices` and `triangles`.
void BuildCollisionOf(const GranularPileModel& pile, std::vector<engine::Vector3>& vertices,
                      std::vector<int>& triangles) {
    std::vector<int> coverage;
    BuildPileCollision::Over(pile, coverage, vertices, triangles).Execute();
}

/// Layer arrays of a hand-built grid and the mesh built from them.
struct Grid {
    struct Space {
        float base;
        float ceiling;
        int coins;
    };

    Grid(int size, float pitch, float rise, const std::vector<std::vector<Space>>& columns)
        : size(size), pitch(pitch), rise(rise) {
        for (int c = 0; c < size * size; ++c) {
            starts.push_back(static_cast<int>(bases.size()));
            for (const Space& space : columns[static_cast<std::size_t>(c)]) {
                bases.push_back(space.base);
                ceilings.push_back(space.ceiling);
                counts.push_back(space.coins);
                layerColumns.push_back(c);
            }
        }
        starts.push_back(static_cast<int>(bases.size()));
        Build();
    }

    void Build() {
        BuildPileCollision job{.Starts = starts,
                               .Counts = counts,
                               .Columns = layerColumns,
                               .Bases = bases,
                               .Ceilings = ceilings,
                               .Coverage = coverage,
                               .Vertices = vertices,
                               .Triangles = triangles,
                               .Size = size,
                               .Pitch = pitch,
                               .Rise = rise};
        job.Execute();
    }

    int TriangleCount() const { return static_cast<int>(triangles.size()) / 3; }
    engine::Vector3 Corner(int triangle, int corner) const {
        return vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(triangle * 3 + corner)])];
    }
    // Unnormalised normal of a triangle; a clockwise triangle faces the viewer it is clockwise for.
    engine::Vector3 Normal(int triangle) const {
        return glm::cross(Corner(triangle, 1) - Corner(triangle, 0), Corner(triangle, 2) - Corner(triangle, 0));
    }

    int size;
    float pitch;
    float rise;
    std::vector<int> starts;
    std::vector<float> bases;
    std::vector<float> ceilings;
    std::vector<int> counts;
    std::vector<int> layerColumns;
    std::vector<int> coverage;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
};

std::vector<std::vector<Grid::Space>> Uniform(int size, Grid::Space space) {
    return std::vector<std::vector<Grid::Space>>(static_cast<std::size_t>(size * size), {space});
}

TEST(BuildPileCollision, LevelTwoByTwoGridHasTwoFacesFourCapsAndOuterWalls) {
    const Grid grid(2, 0.245f, 0.055f, Uniform(2, {0.0f, Open, 3}));
    // 4 layer vertices + 4 caps x 6 corners + 14 outer wall quads x 4 corners (4, 3, 3 and 4 outer sides).
    EXPECT_EQ(grid.vertices.size(), 4u + 24u + 56u);
    // 2 faces + 4 caps x 6 fan triangles + 14 quads x 2.
    EXPECT_EQ(grid.TriangleCount(), 2 + 24 + 28);
    for (int layer = 0; layer < 4; ++layer) {
        EXPECT_FLOAT_EQ(grid.vertices[static_cast<std::size_t>(layer)].y, 3 * 0.055f);
    }
}

TEST(BuildPileCollision, EmptyFloorGivesBareVerticesJustAboveZero) {
    const Grid grid(2, 0.245f, 0.055f, Uniform(2, {0.0f, Open, 0}));
    EXPECT_EQ(grid.vertices.size(), 4u);
    EXPECT_EQ(grid.TriangleCount(), 0);
    EXPECT_EQ(grid.vertices[0].y, 0.003f);
}

TEST(BuildPileCollision, EmptyLayersJoinAFaceWithOneThatHoldsCoins) {
    std::vector<std::vector<Grid::Space>> columns = Uniform(2, {0.0f, Open, 0});
    columns[0] = {{0.0f, Open, 9}};
    const Grid grid(2, 0.245f, 0.055f, columns);
    // Face (0, 2, 1) joins the tall column with its empty neighbours; face (1, 2, 3) is all empty.
    EXPECT_EQ(grid.triangles[0], 0);
    EXPECT_EQ(grid.triangles[1], 2);
    EXPECT_EQ(grid.triangles[2], 1);
    EXPECT_EQ(grid.Corner(0, 1).y, 0.003f);
}

TEST(BuildPileCollision, IsolatedLayerGetsFlatCornerPatchesAndWallsAgainstLowerAirSpaces) {
    // The middle column of a 3 x 3 grid holds 10 coins (top 0.55); every other column is empty with a low air
    // space up to 0.1 and an open one from 0.8, so no neighbour shares the middle column's height.
    std::vector<std::vector<Grid::Space>> columns(9, {{0.0f, 0.1f, 0}, {0.8f, Open, 0}});
    columns[4] = {{0.0f, Open, 10}};
    const Grid grid(3, 0.245f, 0.055f, columns);
    // 17 layer vertices, 6 faces x 3 patch vertices, 6 walls from 0 to 0.1 x 4.
    EXPECT_EQ(grid.vertices.size(), 17u + 18u + 24u);
    EXPECT_EQ(grid.TriangleCount(), 12 + 12);
    for (int triangle = 0; triangle < 12; ++triangle) {
        for (int corner = 0; corner < 3; ++corner) {
            EXPECT_FLOAT_EQ(grid.Corner(triangle, corner).y, 0.55f);
        }
    }
    for (int triangle = 12; triangle < grid.TriangleCount(); ++triangle) {
        for (int corner = 0; corner < 3; ++corner) {
            EXPECT_LE(grid.Corner(triangle, corner).y, 0.1f);
        }
    }
}

// Pitch 1 and rise 0.25 keep every height exact in binary: column 0 stands 4 coins (1.0) high on the floor,
// the other columns are empty air spaces based so that the step from column 0 to them is exactly the walkable
// limit tan 32 + half a coin (0.875 - tan 32 below the top).
struct StepGrid {
    explicit StepGrid(float lowerBy) : grid(Build(lowerBy)) {}

    static Grid Build(float lowerBy) {
        const float neighbourBase = 0.875f - PileGrid::ReposeSlope - lowerBy;
        std::vector<std::vector<Grid::Space>> columns(4, {{neighbourBase, Open, 0}});
        columns[0] = {{0.0f, Open, 4}};
        return Grid(2, 1.0f, 0.25f, columns);
    }

    Grid grid;
};

TEST(BuildPileCollision, StepOfExactlyTheWalkableLimitGetsNoWall) {
    const StepGrid step(0.0f);
    // 4 layers + 1 cap of 6 + the 4 outer walls of column 0; one surface face, 6 cap triangles, 8 wall triangles.
    EXPECT_EQ(step.grid.vertices.size(), 4u + 6u + 16u);
    EXPECT_EQ(step.grid.TriangleCount(), 1 + 6 + 8);
}

TEST(BuildPileCollision, SlightlyHigherStepGetsAWallFromTheLowerSurfaceFacingTheLowerColumn) {
    const StepGrid step(0.01f);
    const Grid& grid = step.grid;
    EXPECT_EQ(grid.vertices.size(), 4u + 6u + 24u);
    EXPECT_EQ(grid.TriangleCount(), 1 + 6 + 12);
    // Column 0's walls in order: outside at -x, column 1 at +x, two outside below row 0, column 2, outside.
    const float low = 0.875f - PileGrid::ReposeSlope - 0.01f;
    const engine::Vector3 toColumn1 = PileGrid::Center(1, 0, 2, 1.0f) - PileGrid::Center(0, 0, 2, 1.0f);
    const int firstWallTriangle = 1 + 6;
    const int column1Quad = firstWallTriangle + 2;
    EXPECT_FLOAT_EQ(grid.Corner(column1Quad, 0).y, low);
    EXPECT_FLOAT_EQ(grid.Corner(column1Quad, 1).y, 1.0f);
    EXPECT_GT(glm::dot(grid.Normal(column1Quad), toColumn1), 0.0f);
    EXPECT_GT(glm::dot(grid.Normal(column1Quad + 1), toColumn1), 0.0f);
}

TEST(BuildPileCollision, OuterRingColumnGetsAHexCapAndFullOuterWalls) {
    // Column 0 holds 2 coins (top 0.11) among empty columns it can walk down to.
    std::vector<std::vector<Grid::Space>> columns(9, {{0.0f, Open, 0}});
    columns[0] = {{0.0f, Open, 2}};
    const Grid grid(3, 0.245f, 0.055f, columns);
    const float top = 2 * 0.055f;
    int fullWalls = 0;
    for (int triangle = 0; triangle < grid.TriangleCount(); ++triangle) {
        if (grid.Corner(triangle, 0).y == 0.0f && grid.Corner(triangle, 1).y == top &&
            grid.Corner(triangle, 2).y == top) {
            ++fullWalls;
        }
    }
    // Column 0 (x 0 of an even row) has four sides outside the grid and no wall towards its two neighbours.
    EXPECT_EQ(fullWalls, 4);
    // No face leaves it uncovered, so its cap's six corners follow the nine layer vertices.
    const float radius = 0.245f / 1.7320508f;
    for (std::size_t v = 9; v < 15; ++v) {
        const engine::Vector3 offset = grid.vertices[v] - grid.vertices[0];
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_NEAR(glm::length(offset), radius, 1e-5f);
    }
}

TEST(BuildPileCollision, PileSurfaceIsWoundClockwiseSeenFromAboveAndIndicesStayInRange) {
    GranularPileModel pile = test::SmallPile(12, 40);
    GranularCoinPose coin;
    for (int column = 30; column < 60; column += 3) {
        pile.ExtractLayerTopRange(pile.LayerStart(column), 25);
    }
    pile.ExtractTop(70, coin);
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    BuildCollisionOf(pile, vertices, triangles);

    for (int layer = 0; layer < pile.LayerCount(); ++layer) {
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(layer)].y, std::max(pile.LayerCenter(layer).y, 0.003f));
    }
    int surface = 0;
    int walls = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_GE(triangles[t + k], 0);
            ASSERT_LT(triangles[t + k], static_cast<int>(vertices.size()));
        }
        const engine::Vector3 a = vertices[static_cast<std::size_t>(triangles[t])];
        const engine::Vector3 b = vertices[static_cast<std::size_t>(triangles[t + 1])];
        const engine::Vector3 c = vertices[static_cast<std::size_t>(triangles[t + 2])];
        // Seen from above with +x to the right and +z up the page, clockwise means a negative signed area.
        const float area = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
        if (std::abs(area) < 1e-7f) {
            ++walls;
        } else {
            EXPECT_LT(area, 0.0f) << "triangle " << t / 3;
            ++surface;
        }
    }
    EXPECT_GT(surface, 2 * 11 * 11);
    EXPECT_GT(walls, 0);
}

TEST(BuildPileCollision, RebuildReplacesThePreviousMesh) {
    Grid grid(2, 0.245f, 0.055f, Uniform(2, {0.0f, Open, 3}));
    const std::size_t vertices = grid.vertices.size();
    const std::size_t indices = grid.triangles.size();
    grid.Build();
    EXPECT_EQ(grid.vertices.size(), vertices);
    EXPECT_EQ(grid.triangles.size(), indices);
}

/// A 24 x 24 pile with a slab over a third of it, scooped in a few places and left part-way through its flow, so
/// that it has two layers per column under the slab, empty layers, steps and walls.
struct DugPile {
    static constexpr int Size = 24;

    DugPile()
        : pile(Size, 0.245f, 0.055f, Size * Size * 40, 0, std::nullopt, test::GeometryOf(Size, [](int column) {
                   if (column % Size >= 6 && column % Size < 14) {
                       return std::vector<test::AirSpace>{{0.0f, 0.6f}, {0.8f, test::Open}};
                   }
                   return std::vector<test::AirSpace>{{0.0f, test::Open}};
               })) {
        GranularCoinPose coin;
        for (int scoop = 0; scoop < 6; ++scoop) {
            const int x0 = 1 + (scoop * 7) % (Size - 6);
            const int z0 = 1 + (scoop * 5) % (Size - 6);
            for (int cell = 0; cell < 16 * 30; ++cell) {
                pile.ExtractTop(test::ColumnAt(x0 + cell % 4, z0 + cell / 4 % 4, Size), coin);
            }
        }
        pile.TickInventory();
    }

    void Build(std::vector<engine::Vector3>& vertices, std::vector<int>& triangles) const {
        BuildCollisionOf(pile, vertices, triangles);
    }

    GranularPileModel pile;
};

TEST(BuildPileCollision, ADugPileBuiltOnManyThreadsGivesTheMeshOfOneThreadByteForByte) {
    const DugPile dug;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    dug.Build(vertices, triangles);
    std::vector<engine::Vector3> singleVertices;
    std::vector<int> singleTriangles;
    tbb::task_arena oneThread(1);
    oneThread.execute([&] { dug.Build(singleVertices, singleTriangles); });

    ASSERT_EQ(vertices.size(), singleVertices.size());
    EXPECT_EQ(std::memcmp(vertices.data(), singleVertices.data(), vertices.size() * sizeof(engine::Vector3)), 0);
    ASSERT_EQ(triangles.size(), singleTriangles.size());
    EXPECT_EQ(std::memcmp(triangles.data(), singleTriangles.data(), triangles.size() * sizeof(int)), 0);
    const auto walls = std::ranges::count_if(std::views::iota(std::size_t{0}, triangles.size() / 3), [&](auto t) {
        const engine::Vector3 a = vertices[static_cast<std::size_t>(triangles[t * 3])];
        const engine::Vector3 b = vertices[static_cast<std::size_t>(triangles[t * 3 + 1])];
        return a.x == b.x && a.z == b.z && a.y != b.y;
    });
    EXPECT_GT(walls, 0) << "the dug pile should have steps too high to walk";
    EXPECT_GT(vertices.size(), static_cast<std::size_t>(dug.pile.LayerCount())) << "corner patches and caps";
}

} // namespace
} // namespace velmora
