/*
 * Tests how mine coins are chosen and drawn, from whole chunks down to single coins. A selection
 * picks the chunks whose coins fit a fixed room, a trigger says when that selection has to be made
 * again, and culling sorts a coin by its size in pixels. The last test runs the renderer on a
 * generated field, where the field has to be initialized before the first render. Most cases sit
 * just either side of a limit, so a changed threshold shows up here.
 */
#include "mine/MineCoinCandidates.h"
#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineSelectionTrigger.h"
#include "mine/MineSurfaceChunk.h"

#include "mine/MineFieldFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class MineRendererTest : public MineFieldTest {
public:
    engine::Camera& Eye(const engine::Vector3& position, const engine::Vector3& target) {
        engine::GameObject& object = engine::GameObject::Create("Eye");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(target);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetFarClipPlane(200.0f);
        return camera;
    }
};

TEST_F(MineRendererTest, AChunkTooLargeForTheRoomLeftIsPassedOverForASmallerOneFartherAway) {
    // Chunk A: 8 x 8 stacks of 5 coins, 256 drawn coins. Chunk B, 8 m away: 37 stacks of 4, 148 drawn coins.
    std::vector<MineCellSeed> cells;
    std::vector<int> near;
    std::vector<int> far;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            near.push_back(static_cast<int>(cells.size()));
            cells.emplace_back(engine::Vector2Int{x, y}, 0.0f, 0.0f, 5, engine::Vec3::Up);
        }
    }
    for (int x = 0; x < 37; ++x) {
        far.push_back(static_cast<int>(cells.size()));
        cells.emplace_back(engine::Vector2Int{x, 40}, 0.0f, 0.0f, 4, engine::Vec3::Up);
    }
    // The cells have no weight, so the inventory must equal their loose coins exactly: 64 * 5 + 37
    // * 4 = 468.
    const MinePileModel model(cells, 0.2f, 0.026f, 64 * 5 + 37 * 4);
    auto& a = engine::GameObject::Create("A").AddComponent<MineSurfaceChunk>();
    a.Configure(nullptr, model, near, nullptr);
    auto& b = engine::GameObject::Create("B").AddComponent<MineSurfaceChunk>();
    b.Configure(nullptr, model, far, nullptr);
    const engine::Camera& camera = Eye({2.0f, 12.0f, -2.0f}, {3.0f, 0.0f, 5.0f});
    const engine::Transform& eye = camera.GetTransform();
    // The farther chunk comes first, so the list is not in order of distance.
    std::vector<MineSurfaceChunk*> chunks{&b, &a};

    MineCoinCandidates candidates;
    // With room for 200 coins, A's 256 do not fit but B's 148 do. A chunk is taken whole or not at
    // all, so A gets no coverage rather than a partial one.
    candidates.Select(model, chunks, camera.CalculateFrustumPlanes(), eye.Position(), eye.Forward(), 600.0f, 200);
    EXPECT_EQ(candidates.Instances().size(), 148u);
    EXPECT_FALSE(a.HasCoinCoverage());
    EXPECT_TRUE(b.HasCoinCoverage());

    // 256 + 148 = 404 fills the room exactly, which is still accepted. The same candidates object
    // is used again, so A's coverage must change from the earlier result.
    candidates.Select(model, chunks, camera.CalculateFrustumPlanes(), eye.Position(), eye.Forward(), 600.0f, 404);
    EXPECT_EQ(candidates.Instances().size(), 404u);
    EXPECT_TRUE(a.HasCoinCoverage());
    EXPECT_TRUE(b.HasCoinCoverage());
}

TEST(MineSelectionTriggerTest, SelectsAgainOnChangeAfterMovingOrTurningAndEveryFifteenHundredths) {
    MineSelectionTrigger trigger;
    const engine::Vector3 eye{1.0f, 2.0f, 3.0f};
    const engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    // A trigger that has not selected yet is due at once, even at revision 0 and time 0.
    EXPECT_TRUE(trigger.Due(0, 0.0, eye, forward));
    // This sets the baseline of revision, time, position and direction for the checks below.
    // Asking Due does not move it: the answer is false again after a true one.
    trigger.Selected(4, 1.0, eye, forward);
    EXPECT_FALSE(trigger.Due(4, 1.1, eye, forward));
    EXPECT_FALSE(trigger.Due(4, 1.1, eye + engine::Vector3{0.4f, 0.0f, 0.0f}, forward));
    EXPECT_TRUE(trigger.Due(4, 1.1, eye + engine::Vector3{0.6f, 0.0f, 0.0f}, forward));
    // Time alone decides here: 0.149 s after the selection is too early, 0.151 s is due.
    EXPECT_FALSE(trigger.Due(4, 1.149, eye, forward));
    EXPECT_TRUE(trigger.Due(4, 1.151, eye, forward));
    EXPECT_TRUE(trigger.Due(5, 1.1, eye, forward));
    // At 1.1 s the time limit is not reached, so the turn alone decides: 9 degrees is enough, 7 is
    // not.
    const engine::Vector3 turned = engine::Quat::AngleAxis(9.0f, engine::Vec3::Up) * forward;
    EXPECT_TRUE(trigger.Due(4, 1.1, eye, turned));
    EXPECT_FALSE(trigger.Due(4, 1.1, eye, engine::Quat::AngleAxis(7.0f, engine::Vec3::Up) * forward));
}

/// A coin `pixels` across for a projection of 1,000 pixels per metre at 1 m, 3 m ahead of an eye at the origin.
MineRenderInstance CoinOfPixels(float pixels) {
    MineCoinPose pose;
    pose.Position = {0.0f, 0.0f, 3.0f};
    // For 40 pixels the diameter is 40 * 3 / 1000 = 0.12 m, and 0.12 * 1000 / 3 gives 40 again.
    return MineRenderInstance(pose, pixels * 3.0f / 1000.0f);
}

TEST(MineCoinCullingTest, FortyPixelsIsCloseJustBelowIsDistantAndBelowTwoIsDropped) {
    engine::FrustumPlanes planes;
    for (engine::Plane& plane : planes) {
        // Planes this far away keep the coin inside, so the results below depend on size and
        // direction alone.
        plane = engine::Plane(engine::Vec3::Up, 1000.0f);
    }
    const engine::Vector3 eye = engine::Vec3::Zero;
    const engine::Vector3 forward = engine::Vec3::Forward;
    const MineCoinCulling culling(planes, eye, forward, 1000.0f);
    // The coin lies behind this eye. The planes still accept it, so the drop must come from the
    // forward direction.
    const MineCoinCulling backwards(planes, eye, -forward, 1000.0f);
    EXPECT_EQ(culling.Classify(CoinOfPixels(40.0f)), MineCoinSize::Close);
    EXPECT_EQ(culling.Classify(CoinOfPixels(39.9f)), MineCoinSize::Distant);
    EXPECT_EQ(culling.Classify(CoinOfPixels(2.0f)), MineCoinSize::Distant);
    EXPECT_EQ(culling.Classify(CoinOfPixels(1.99f)), MineCoinSize::Dropped);
    EXPECT_EQ(backwards.Classify(CoinOfPixels(40.0f)), MineCoinSize::Dropped);
    // One failing plane is enough to drop a coin that is otherwise large enough to be close.
    planes[0] = engine::Plane(engine::Vec3::Up, -5.0f);
    EXPECT_EQ(MineCoinCulling(planes, eye, forward, 1000.0f).Classify(CoinOfPixels(40.0f)), MineCoinSize::Dropped);
}

// For n sides the counts are 6n + 4 vertices and 4n triangles. The two caps take n + 2 vertices
// each and the rim takes four per side, so its faces can have their own normals: 36 + 64 = 100 for
// 16 sides, 20 + 32 = 52 for 8.
TEST(MineCoinMeshTest, SixteenSidesMakeAHundredVerticesAndSixtyFourTriangles) {
    const auto sixteen = MineCoinRenderer::CreateCoinMesh(16);
    EXPECT_EQ(sixteen->VertexCount(), 100);
    EXPECT_EQ(sixteen->Indices().size(), 3u * 64);
    EXPECT_EQ(sixteen->Name(), "Mine coin 16 sides");
    const auto eight = MineCoinRenderer::CreateCoinMesh(8);
    EXPECT_EQ(eight->VertexCount(), 52);
    EXPECT_EQ(eight->Indices().size(), 3u * 32);
    // The first rim face's normal points out through the middle of its side.
    const engine::Vector3 rim = eight->Normals()[2 * 10];
    // With 8 sides the first side spans 0 to 45 degrees, so its middle is at 22.5 degrees, or pi /
    // 8.
    EXPECT_NEAR(rim.x, std::cos(3.14159265f / 8.0f), 1e-5f);
    EXPECT_NEAR(rim.z, std::sin(3.14159265f / 8.0f), 1e-5f);
    EXPECT_NEAR(eight->GetBounds().extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(eight->GetBounds().extents.y, 0.04f, 1e-5f);
}

TEST_F(MineRendererTest, WithoutComputeTheCandidatesAreCulledAndDrawnOnTheProcessor) {
    engine::Camera& camera = Eye({0.0f, 8.0f, -14.0f}, {0.0f, 1.0f, 0.0f});
    auto& renderer = engine::GameObject::Create("Coins").AddComponent<MineCoinRenderer>();
    renderer.Configure(&camera, nullptr, nullptr, Surface(), 60000);
    MineCoinField& field = Field({}, &renderer);
    field.Initialize();

    renderer.Render(camera);
    EXPECT_FALSE(renderer.UsesIndirect());
    EXPECT_GT(renderer.CandidateCount(), 1000);
    EXPECT_LE(renderer.CandidateCount(), 60000);
    EXPECT_GT(renderer.LooseCandidateCount(), 0);
    EXPECT_GT(renderer.NearVisible() + renderer.FarVisible(), 1000);
    EXPECT_EQ(renderer.NearMesh()->VertexCount(), 100);

    // The eye now looks straight up, away from the deposit. No frame runs in between, so the next
    // Render itself must replace the earlier candidates and clear both visible counts.
    camera.GetTransform().LookAt({0.0f, 50.0f, -14.0f});
    renderer.Render(camera);
    EXPECT_EQ(renderer.CandidateCount(), 0) << "no chunk in view";
    EXPECT_EQ(renderer.NearVisible(), 0);
    EXPECT_EQ(renderer.FarVisible(), 0);
}

} // namespace
} // namespace velmora::test
