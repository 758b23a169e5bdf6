/*
 * Checks how single visible coins are picked, first with the two search jobs on hand-placed poses,
 * then through a whole pile by ray and by nearness to a point. The pile tests rely on five pose
 * slots per layer with the top coin in the first, and on one layer per column, so column * 5 finds
 * a column's top coin. For picks near a point the scene's script decides whether sight lines are
 * blocked and records their targets, which reveals the order in which candidates were tried.
 */
#include "coins/FindExposedCoinsNearPoint.h"
#include "coins/GranularCoinPile.h"
#include "coins/PickPileInstance.h"

#include "coins/PileSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

using test::PileScene;

// The identity rotation keeps a coin's box aligned with the axes, so the expected distances can be
// worked out by hand.
GranularCoinPose PoseAt(int id, const engine::Vector3& position) {
    GranularCoinPose pose;
    pose.Id = id;
    pose.Position = position;
    pose.Rotation = engine::Quat::Identity;
    return pose;
}

// One layer's five slots (empty but for the given poses) and its side poses.
struct OneLayer {
    std::vector<GranularCoinPose> slots = std::vector<GranularCoinPose>(5, GranularCoinPose::Empty());
    std::vector<GranularCoinPose> sides;
    // The start and end of layer 0's range in the side poses. Both are 0, so it has none.
    std::vector<int> starts{0, 0};
    std::vector<int> searched{0};
};

// Coin 8 is off the ray's axis but its box is wide enough to be hit, and it lies before coin 7.
// Coin 9 is behind the origin.
TEST(PickPileInstance, TakesTheCoinWhoseBoxTheRayEntersFirstAndNothingBehindItsOrigin) {
    OneLayer layer;
    layer.slots[0] = PoseAt(7, {0.0f, 0.0f, 3.0f});
    layer.slots[1] = PoseAt(8, {0.05f, 0.0f, 2.0f});
    layer.slots[2] = PoseAt(9, {0.0f, 0.0f, -1.0f});
    PickPileInstance job{.Poses = layer.slots,
                         .Sides = layer.sides,
                         .SideStarts = layer.starts,
                         .Layers = layer.searched,
                         .MeshExtents = {0.1f, 0.1f, 0.1f},
                         .Distance = 10.0f};
    job.Execute();
    EXPECT_EQ(job.ResultId, 8);
    EXPECT_EQ(job.ResultLayer, 0);

    // The same job runs again, so the -1 also shows that each run discards the previous result.
    job.Distance = 1.5f;
    job.Execute();
    EXPECT_EQ(job.ResultId, -1) << "beyond the reach";

    // This origin is just past coin 8's centre but still inside its box, with coin 7 further
    // ahead.
    job.Origin = {0.0f, 0.0f, 2.02f};
    job.Distance = 10.0f;
    job.Execute();
    EXPECT_EQ(job.ResultId, 8) << "a ray that starts inside a box takes that coin";
}

TEST(FindExposedCoinsNearPoint, ACandidateNeedsItsBoxWithinTheRadiusNotJustItsCentre) {
    OneLayer layer;
    layer.slots[0] = PoseAt(4, {1.0f, 0.0f, 0.0f});
    std::vector<ExposedPickupCandidate> candidates;
    FindExposedCoinsNearPoint job{.Poses = layer.slots,
                                  .Sides = layer.sides,
                                  .SideStarts = layer.starts,
                                  .Layers = layer.searched,
                                  .Candidates = candidates,
                                  .MeshExtents = {0.1f, 0.1f, 0.015f},
                                  .Radius = 0.88f,
                                  .Reach = 10.0f};
    // The centre lies within the radius plus the box's reach (0.88 + 0.14), the box's nearest point 0.9 away.
    job.Execute();
    EXPECT_TRUE(candidates.empty());

    // The box's nearest point is at 1.0 - 0.1 = 0.9, now inside the radius. The stored distance is
    // measured to that point and squared, 0.9 x 0.9 = 0.81, not to the centre at 1.0.
    job.Radius = 0.91f;
    job.Execute();
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].Id, 4);
    EXPECT_NEAR(candidates[0].DistanceSquared, 0.81f, 1e-5f);
    test::ExpectVectorNear(candidates[0].ClosestPoint, {0.9f, 0.0f, 0.0f}, 1e-5f);
}

class PilePicking : public PileScene {
protected:
    void SetUp() override {
        PileScene::SetUp();
        pile = &MakePile(8, 20);
        Level(*pile, 20);
        model = pile->Model();
        // Brings the poses up to date with the levelled counts, because the tests read coin ids
        // and positions from them before the first pick.
        model->UpdatePoses(0.0f);
    }

    engine::Vector3 TopCoinCentre(int column) const {
        // Poses are held in the pile's own space, while rays and feedback use world space.
        return pile->GetTransform().TransformPoint(model->Poses()[static_cast<std::size_t>(column) * 5].Position);
    }

    GranularCoinPile* pile = nullptr;
    GranularPileModel* model = nullptr;
    std::vector<GranularCoinPose> feedback{GranularCoinPose{}};
};

TEST_F(PilePicking, ARayFromAboveTakesTheColumnsTopCoin) {
    const int column = 3 + 4 * 8;
    // The id and centre are read before the pick, since the slot no longer describes this coin
    // once it has been taken.
    const int top = model->Poses()[column * 5].Id;
    const engine::Vector3 centre = TopCoinCentre(column);

    EXPECT_EQ(
        pile->ExtractExposedFromRay(engine::Ray(centre + engine::Vector3(0, 1, 0), engine::Vec3::Down), 2.0f, feedback),
        1);
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0].Id, top);
    test::ExpectVectorNear(feedback[0].Position, centre, 1e-5f);
    EXPECT_EQ(model->Counts()[column], 19);

    // Starts above the pile and points away from it, so it misses, and the pose from the first
    // pick must be cleared.
    EXPECT_EQ(
        pile->ExtractExposedFromRay(engine::Ray(centre + engine::Vector3(0, 1, 0), engine::Vec3::Up), 2.0f, feedback),
        0);
    EXPECT_TRUE(feedback.empty());
    EXPECT_EQ(pile->ExtractExposedFromRay(engine::Ray(centre, engine::Vec3::Down), 0.0f, feedback), 0);
}

TEST_F(PilePicking, ARayThatStartsInsideACoinTakesThatCoin) {
    const int column = 5 + 2 * 8;
    const int top = model->Poses()[column * 5].Id;
    // The ray runs sideways through the top layer, so neighbouring coins lie further along it. The
    // coin around the origin still comes first.
    EXPECT_EQ(pile->ExtractExposedFromRay(engine::Ray(TopCoinCentre(column), engine::Vec3::Right), 3.0f, feedback), 1);
    EXPECT_EQ(feedback[0].Id, top);
}

// Thirty drawn coins (five on each of six columns, no others), all hidden from the eye.
class HiddenCoins : public PilePicking {
protected:
    void SetUp() override {
        PilePicking::SetUp();
        std::vector<int> counts(64, 0);
        for (const int column : {2 + 3 * 8, 3 + 3 * 8, 4 + 3 * 8, 2 + 4 * 8, 3 + 4 * 8, 4 + 4 * 8}) {
            counts[static_cast<std::size_t>(column)] = 5;
        }
        // Five coins per column fill exactly the five slots of each layer, so all 30 coins are
        // candidates.
        model->ImportCounts(counts, 30);
        player = &engine::GameObject::Create("Player");
        // Read after the import, so that the focus lies on the low surface of five coins and not
        // on the old one of twenty.
        focus = model->Center(3 + 3 * 8);
        eye = focus + engine::Vector3(0.0f, 2.0f, 0.3f);
        script->blocked = true;
    }

    /// The first sight line of each candidate a call tried (its closest point).
    std::vector<engine::Vector3> Tried() {
        std::vector<engine::Vector3> firsts;
        // A blocked candidate uses up all 8 of its sight lines, so every eighth target begins a
        // new one. This holds only for calls in which nothing was visible.
        for (std::size_t k = 0; k < script->targets.size(); k += 8) {
            firsts.push_back(script->targets[k]);
        }
        script->targets.clear();
        return firsts;
    }

    int Pick() { return pile->ExtractExposedNearPoint(GetTransform(), eye, 5.0f, focus, 1.5f, feedback); }
    const engine::Transform& GetTransform() { return player->GetTransform(); }

    engine::GameObject* player = nullptr;
    engine::Vector3 focus;
    engine::Vector3 eye;
};

// A call tries at most 24 candidates. With 30 hidden coins the first call covers 1 to 24, and the
// second covers 25 to 30 and then 1 to 18, so no coin is starved by nearer ones that stay hidden.
TEST_F(HiddenCoins, TheSearchCursorMovesOnOverTheCandidatesOfSuccessiveCalls) {
    EXPECT_EQ(Pick(), 0);
    EXPECT_TRUE(feedback.empty());
    EXPECT_EQ(pile->LastExposedVisibilityChecks(), 24 * 8);
    const std::vector<engine::Vector3> first = Tried();
    ASSERT_EQ(first.size(), 24u);

    EXPECT_EQ(Pick(), 0);
    const std::vector<engine::Vector3> second = Tried();
    ASSERT_EQ(second.size(), 24u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(std::count(first.begin(), first.end(), second[k]), 0) << "candidate " << 25 + k << " is new";
    }
    for (std::size_t k = 0; k < 18; ++k) {
        EXPECT_EQ(second[6 + k], first[k]) << "after the 30th the search wraps round to candidate " << k + 1;
    }

    script->blocked = false;
    EXPECT_EQ(Pick(), 1);
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(model->Remaining(), 29);
    // Drops the successful call's targets, which do not come in groups of 8, so that the next
    // reading starts at a candidate's first sight line.
    Tried();

    script->blocked = true;
    EXPECT_EQ(Pick(), 0);
    const std::vector<engine::Vector3> after = Tried();
    ASSERT_FALSE(after.empty());
    for (const engine::Vector3& target : after) {
        // Without the reset, the search would go on from where the cursor stood and begin with a
        // farther candidate.
        EXPECT_LE(glm::length(after.front() - focus), glm::length(target - focus) + 0.01f)
            << "after a pick the search starts again at the nearest candidate";
    }
}

TEST_F(HiddenCoins, SightLinesBeyondTheReachCostNoCast) {
    // The eye is 10 above the focus but may reach only 1, so every sight line is too long and is
    // rejected before any cast is made or counted.
    EXPECT_EQ(
        pile->ExtractExposedNearPoint(GetTransform(), focus + engine::Vector3(0, 10, 0), 1.0f, focus, 1.5f, feedback),
        0);
    EXPECT_EQ(pile->LastExposedVisibilityChecks(), 0);
    EXPECT_TRUE(script->targets.empty());
    // A reach of zero or a search radius of zero finds nothing.
    EXPECT_EQ(pile->ExtractExposedNearPoint(GetTransform(), eye, 0.0f, focus, 1.5f, feedback), 0);
    EXPECT_EQ(pile->ExtractExposedNearPoint(GetTransform(), eye, 5.0f, focus, 0.0f, feedback), 0);
}

} // namespace
} // namespace velmora
