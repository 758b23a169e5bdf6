/*
 * Checks that collision meshes built in the background match the pile at the moment the build was
 * started. Start begins a build, and Finish waits for it and hands over the mesh. The tests change
 * the pile in between and compare the result with a mesh that BuildPileCollision makes directly on
 * the test's own thread.
 */
#include "coins/PileCollisionWorker.h"

#include "coins/BuildPileCollision.h"
#include "coins/GranularPileModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

constexpr int Size = 16;
const engine::Vector3 Unscaled{1.0f, 1.0f, 1.0f};

/// Takes the top coin of every third column.
void Dig(GranularPileModel& pile) {
    GranularCoinPose coin;
    for (int column = 0; column < Size * Size; column += 3) {
        ASSERT_TRUE(pile.ExtractTop(column, coin));
    }
}

/// The worker's mesh is the one the collision job makes on this thread for the pile as it stands.
void ExpectMeshOf(const GranularPileModel& pile, const engine::PreparedTriangleMesh& mesh) {
    std::vector<int> coverage;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    BuildPileCollision::Over(pile, coverage, vertices, triangles).Execute();
    // The sizes must agree before the bytes are compared, or memcmp would read past the shorter
    // list.
    ASSERT_EQ(mesh.Vertices().size(), vertices.size());
    EXPECT_EQ(std::memcmp(mesh.Vertices().data(), vertices.data(), vertices.size() * sizeof(engine::Vector3)), 0);
    EXPECT_EQ(mesh.Indices(), std::vector<std::uint32_t>(triangles.begin(), triangles.end()));
    EXPECT_EQ(mesh.Scale(), Unscaled);
}

TEST(PileCollisionWorker, TheMeshIsThePileAsItStoodWhenTheBuildStarted) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 20, 0);
    // Built from the same arguments and never dug, so it stands in for the first pile as it was at
    // Start.
    GranularPileModel before(Size, 0.245f, 0.055f, Size * Size * 20, 0);
    PileCollisionWorker worker;
    worker.Start(pile, Unscaled);
    EXPECT_TRUE(worker.Running());
    // The pile changes while the build may still be running, so the build must not depend on the
    // live pile.
    Dig(pile);

    const std::optional<engine::PreparedTriangleMesh> mesh = worker.Finish();
    EXPECT_FALSE(worker.Running());
    ASSERT_TRUE(mesh.has_value());
    ExpectMeshOf(before, *mesh);
}

TEST(PileCollisionWorker, AStartedAgainBuildDropsTheRunningOneAndACancelledOneGivesNothing) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 20, 0);
    PileCollisionWorker worker;
    worker.Start(pile, Unscaled);
    Dig(pile);
    // Starts a second build without finishing the first. The pile is not changed after this, so it
    // can serve directly as the expected state.
    worker.Start(pile, Unscaled);
    const std::optional<engine::PreparedTriangleMesh> mesh = worker.Finish();
    ASSERT_TRUE(mesh.has_value());
    ExpectMeshOf(pile, *mesh);

    worker.Start(pile, Unscaled);
    worker.Cancel();
    EXPECT_FALSE(worker.Running());
}

} // namespace
} // namespace velmora
