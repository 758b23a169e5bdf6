/*
 * Drives scoops, beams, wall intakes, agitation and clearance queries against a level pile and
 * checks exactly which coins left it. The fixture builds 16 x 16 columns with one air space each,
 * so a layer index equals its column index, column + row * 16, and the tests use the two
 * interchangeably. Extractions change the model in place, so the tests copy the counts first and
 * compare them with the model afterwards. One feedback buffer is handed to every extraction and
 * carries its old contents into the next call, which is how the clearing rule gets tested.
 */
#include "coins/GranularCoinPile.h"

#include "coins/PileSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace velmora {
namespace {

using test::PileScene;

// Stands for no limit: negative as the floor of a scoop or wall band, positive as the range or the
// band's ceiling.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Copies the counts out of the model, so that a snapshot keeps its values while later extractions
// lower the model's own.
std::vector<int> LayerCounts(const GranularPileModel& model) {
    return {model.LayerCounts().begin(), model.LayerCounts().end()};
}

// A flat pile of 16 x 16 columns of 60 coins (3.3 m deep), every column one air space, no supports around.
class FlatPile : public PileScene {
protected:
    // Level fills the columns before the collision is refreshed, so the refresh sees the full
    // pile. The raw pointers are borrowed and are not deleted here.
    void SetUp() override {
        PileScene::SetUp();
        pile = &MakePile(16, 60);
        Level(*pile, 60);
        model = pile->Model();
        pile->RefreshCollision();
    }

    /// Layers whose surface lies within `radius` of `center`, by the definition of a scoop's reach.
    std::vector<int> LayersWithin(const engine::Vector3& center, float radius) const {
        // The list depends on the present surface heights. Call this before an extraction, because
        // each coin taken lowers its layer's surface and can move it out of the radius.
        std::vector<int> layers;
        for (int layer = 0; layer < model->LayerCount(); ++layer) {
            if (glm::length(model->LayerCenter(layer) - center) <= radius) {
                layers.push_back(layer);
            }
        }
        return layers;
    }

    GranularCoinPile* pile = nullptr;
    GranularPileModel* model = nullptr;
    // Starts with two stale poses, so a call that only appended to the buffer would fail the size
    // checks.
    std::vector<GranularCoinPose> feedback{GranularCoinPose{}, GranularCoinPose{}};
};

// Asks for no more coins than there are layers in reach, so a single pass is enough and no layer
// may lose two. After the buffer come the surface-only flag, the lowest height to dig to, an
// optional range origin and the range around it.
TEST_F(FlatPile, AScoopTakesOneCoinFromEachOfTheNearestLayersFirst) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    const std::vector<int> reachable = LayersWithin(center, 0.6f);
    ASSERT_GE(reachable.size(), 10u);
    const std::vector<int> before = LayerCounts(*model);

    EXPECT_EQ(pile->Extract(center, 0.6f, 10, feedback, false, -Infinity, std::nullopt, Infinity), 10);

    EXPECT_EQ(feedback.size(), 10u);
    // Summing the losses over the whole pile, not just the reachable layers, also shows that no
    // coin vanished without being reported.
    int touched = 0;
    for (int layer = 0; layer < model->LayerCount(); ++layer) {
        const int lost =
            before[static_cast<std::size_t>(layer)] - model->LayerCounts()[static_cast<std::size_t>(layer)];
        EXPECT_LE(lost, 1) << layer;
        touched += lost;
    }
    EXPECT_EQ(touched, 10);
    EXPECT_EQ(model->LayerCounts()[8 + 8 * 16], 59) << "the aimed layer is the nearest";
}

// A scoop's first pass takes one coin from each layer in reach. If the number still wanted is then
// at least max(2 x candidates, 256), it goes over to bulk digging.
TEST_F(FlatPile, ALargeScoopSwitchesToBulkDiggingAfterOnePassAndKeepsTwentyFourPoses) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    const std::vector<int> reachable = LayersWithin(center, 0.75f);
    const int candidates = static_cast<int>(reachable.size());
    // The two preconditions keep the test meaningful: enough layers to fill all 24 poses in the
    // first pass, and enough coins still wanted after it to cross the bulk threshold.
    ASSERT_GE(candidates, 24);
    ASSERT_GE(1000 - candidates, std::max(2 * candidates, 256));
    const std::vector<int> before = LayerCounts(*model);

    const int taken = pile->Extract(center, 0.75f, 1000, feedback, false, -Infinity, std::nullopt, Infinity);

    EXPECT_GT(taken, candidates) << "bulk digging went on after the first pass";
    EXPECT_LE(taken, 1000);
    EXPECT_EQ(feedback.size(), 24u);
    // Twenty-four poses in 24 different columns can only come from a pass that takes one coin per
    // layer. Bulk digging would put several in one column.
    std::set<int> posedColumns;
    for (const GranularCoinPose& pose : feedback) {
        int column = 0;
        ASSERT_TRUE(model->TryCell(pose.Position, column));
        posedColumns.insert(column);
    }
    EXPECT_EQ(posedColumns.size(), 24u) << "the poses are the first pass's, one per layer";
    // The pocket reaches a sphere's depth under the aimed column: far more than one coin per pass.
    EXPECT_GE(before[8 + 8 * 16] - model->LayerCounts()[8 + 8 * 16], 10);
    // The first pass has already touched each layer in reach, so each must have lost at least one
    // coin, even at the rim where the bulk pocket is shallow.
    for (const int layer : reachable) {
        EXPECT_GE(before[static_cast<std::size_t>(layer)] - model->LayerCounts()[static_cast<std::size_t>(layer)], 1)
            << layer;
    }
    // The running total has to agree with the returned number: 15360 coins at the start, less
    // those taken.
    EXPECT_EQ(model->Remaining(), 16 * 16 * 60 - taken);
}

TEST_F(FlatPile, BelowTheBulkThresholdEveryPassTakesOneCoinPerLayer) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    const int candidates = static_cast<int>(LayersWithin(center, 0.75f).size());
    const std::vector<int> before = LayerCounts(*model);
    // 100 still wanted after the first pass is below max(2 x candidates, 256).
    const int taken =
        pile->Extract(center, 0.75f, candidates + 100, feedback, false, -Infinity, std::nullopt, Infinity);

    EXPECT_EQ(taken, candidates + 100);
    // One first pass plus the remaining 100 coins divided by the candidates, rounded up. With 34
    // candidates that is 1 + 133 / 34 = 4 passes, so no layer may lose more than 4 coins.
    const int passes = 1 + (100 + candidates - 1) / candidates;
    for (int layer = 0; layer < model->LayerCount(); ++layer) {
        EXPECT_LE(before[static_cast<std::size_t>(layer)] - model->LayerCounts()[static_cast<std::size_t>(layer)],
                  passes)
            << layer;
    }
}

// With the surface-only flag set the scoop ends after its first pass, however many coins were
// asked for, so the result is exactly the number of layers in reach.
TEST_F(FlatPile, ASurfaceOnlyScoopTakesAtMostOneCoinPerLayer) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    const int candidates = static_cast<int>(LayersWithin(center, 0.75f).size());
    EXPECT_EQ(pile->Extract(center, 0.75f, 1000, feedback, true, -Infinity, std::nullopt, Infinity), candidates);
}

TEST_F(FlatPile, ScoopsStopAtTheFloorAndTheRange) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    const float surface = center.y;
    // The floor lies a centimetre above every surface, so no layer qualifies, and the buffer must
    // still come back empty.
    EXPECT_EQ(pile->Extract(center, 0.75f, 1000, feedback, false, surface + 0.01f, std::nullopt, Infinity), 0);
    EXPECT_TRUE(feedback.empty());

    const int taken = pile->Extract(center, 0.75f, 1000, feedback, false, surface - 0.2f, std::nullopt, Infinity);
    EXPECT_GT(taken, 0);
    for (int column = 0; column < 16 * 16; ++column) {
        // A layer gives a coin while its surface is at or above the floor, so the last coin may
        // leave the top up to one coin, 0.055, below it. The extra 1e-4 absorbs float rounding.
        EXPECT_GE(model->Center(column).y, surface - 0.2f - 0.055f - 1e-4f) << "no top lies below the floor";
    }
    // Nothing lies within 0.1 of a range origin a metre above the pile.
    EXPECT_EQ(pile->Extract(center, 0.75f, 10, feedback, false, -Infinity, center + engine::Vector3(0, 1, 0), 0.1f), 0);
}

TEST_F(FlatPile, AStaticSlabShieldsTheCoinsBehindItUnlessItIsAFixture) {
    // A sheet standing between the scoop and the coins of the high-x columns.
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    // The sheet starts 0.05 to the right of the aimed column's centre and spans a metre above and
    // below the surface, so a straight line from the scoop to a column beyond it has to cross it.
    engine::GameObject& wall =
        MakeSlab("Wall", {center.x + 0.05f, center.y - 1.0f, -3.0f}, {center.x + 0.1f, center.y + 1.0f, 3.0f});
    // The pile was built before the wall existed. Initializing it again makes it find the wall's
    // collider, after which it must be levelled again and the model pointer fetched anew.
    pile->ConfigureInventory(16 * 16 * 60, 0);
    pile->Initialize();
    Level(*pile, 60);
    model = pile->Model();
    ASSERT_EQ(pile->StaticColliders().size(), 1u);
    const std::vector<int> before = LayerCounts(*model);

    pile->Extract(center, 0.75f, 200, feedback, true, -Infinity, std::nullopt, Infinity);
    for (int layer = 0; layer < model->LayerCount(); ++layer) {
        if (model->LayerCenter(layer).x > center.x + 0.1f) {
            EXPECT_EQ(model->LayerCounts()[static_cast<std::size_t>(layer)], before[static_cast<std::size_t>(layer)]);
        }
    }

    // The same wall now counts as a fixture, recognised by the address of its game object. Nothing
    // else in the scene changes between the two scoops.
    script->fixture = [&wall](const engine::Collider& collider) { return &collider.GetGameObject() == &wall; };
    // A new snapshot, so that only the second scoop's coins are counted behind the wall.
    const std::vector<int> shielded = LayerCounts(*model);
    pile->Extract(center, 0.75f, 200, feedback, true, -Infinity, std::nullopt, Infinity);
    int behind = 0;
    for (int layer = 0; layer < model->LayerCount(); ++layer) {
        if (model->LayerCenter(layer).x > center.x + 0.1f) {
            behind += shielded[static_cast<std::size_t>(layer)] - model->LayerCounts()[static_cast<std::size_t>(layer)];
        }
    }
    EXPECT_GT(behind, 0) << "pickups see through fixtures";
}

TEST_F(FlatPile, EveryExtractionClearsItsFeedbackAndCapsIt) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    // A request for no coins is still an extraction as far as the buffer is concerned: the two
    // stale poses have to go.
    EXPECT_EQ(pile->Extract(center, 0.75f, 0, feedback, false, -Infinity, std::nullopt, Infinity), 0);
    EXPECT_TRUE(feedback.empty());

    // Fills the buffer again, so that the beam with no reach has something to clear.
    feedback.resize(3);
    const engine::Ray down({center.x, center.y + 1.0f, center.z}, engine::Vec3::Down);
    EXPECT_EQ(pile->ExtractRay(down, 0.0f, 0.3f, 10, feedback, false), 0);
    EXPECT_TRUE(feedback.empty());
    EXPECT_EQ(pile->ExtractRay(down, 3.0f, 0.3f, 100, feedback, false), 100);
    EXPECT_EQ(feedback.size(), 24u);

    // Wall intakes keep only 8 poses, against 24 for scoops and beams. In both cases the cap
    // limits the poses, not the coins taken.
    EXPECT_EQ(pile->ExtractWallCoins(center, -Infinity, Infinity, 50, feedback), 50);
    EXPECT_EQ(feedback.size(), 8u);
    EXPECT_EQ(pile->ExtractWallCoins(center, -Infinity, Infinity, 0, feedback), 0);
    EXPECT_TRUE(feedback.empty());
}

TEST_F(FlatPile, ABeamDrainsTheNearestLayerAlongTheRayFirst) {
    const engine::Vector3 near = model->Center(4 + 8 * 16);
    const engine::Vector3 far = model->Center(8 + 8 * 16);
    // Straight down through one column, then along the row: the first layer met gives all it has inside the beam.
    const engine::Ray down({near.x, near.y + 0.5f, near.z}, engine::Vec3::Down);
    // The ray starts 0.5 above the surface and reaches 1.5, so it ends 1.0 deep in the pile, about
    // 18 coins of 0.055. That leaves a margin over the 10 checked below.
    const int taken = pile->ExtractRay(down, 1.5f, 0.05f, 1000, feedback, false);
    // Every coin taken is missing from the column under the ray, so no neighbour gave any.
    EXPECT_EQ(model->LayerCounts()[4 + 8 * 16], 60 - taken);
    EXPECT_GT(taken, 10);
    EXPECT_EQ(model->LayerCounts()[8 + 8 * 16], 60);
    EXPECT_EQ(far.y, model->Center(8 + 8 * 16).y);
}

TEST_F(FlatPile, AConeWidensFromTwelveCentimetresAtItsOriginToItsRadiusAtTheReach) {
    // Along row 8 at the surface height; row 9's surfaces lie a row distance (0.212 m) beside the axis.
    const engine::Vector3 start = model->Center(2 + 8 * 16);
    // Starts a centimetre before the surface's centre, so that column 2 itself lies in front of
    // the origin, not exactly at it.
    const engine::Ray along({start.x - 0.01f, start.y, start.z}, engine::Vec3::Right);
    const float reach = 2.0f;
    const std::vector<int> before = LayerCounts(*model);

    // Asks for more coins than the pile's 15360, so the count never ends the beam early. With one
    // coin per layer, a layer is either taken or untouched, which shows the shape of the cone.
    pile->ExtractRay(along, reach, 0.5f, 100'000, feedback, true);

    // Beside the axis at distance d a surface is inside once 0.12 + 0.38 t / reach >= d.
    const float rowPitch = model->RowPitch();
    for (int column = 0; column < 16 * 16; ++column) {
        const engine::Vector3 surface = model->LayerCenter(column);
        const float t = surface.x - along.origin.x;
        const bool taken =
            model->LayerCounts()[static_cast<std::size_t>(column)] < before[static_cast<std::size_t>(column)];
        const float side = std::hypot(surface.z - start.z, 0.0f);
        if (t < 0.0f || t > reach) {
            EXPECT_FALSE(taken) << column << " lies behind the origin or beyond the reach";
        } else if (std::abs(side - rowPitch) < 1e-3f) {
            // The width reaches the 0.212 row distance at t = 0.092 x 2 / 0.38, about 0.48.
            // Surfaces within a centimetre of the edge are left unchecked, because rounding could
            // decide them either way.
            const float width = 0.12f + 0.38f * t / reach;
            if (width < rowPitch - 0.01f) {
                EXPECT_FALSE(taken) << column << " at t " << t;
            } else if (width > rowPitch + 0.01f) {
                EXPECT_TRUE(taken) << column << " at t " << t;
            }
        }
    }
}

TEST_F(FlatPile, AWallIntakeTakesOnlyColumnTopsInsideItsBand) {
    // Column 0 stands 20 coins above the rest, column 1 20 coins below.
    std::vector<int> counts(16 * 16, 60);
    // The 20 coins added here are the 20 missing from column 1, so the total passed to the import
    // stays 60 x 256.
    counts[0] = 80;
    counts[1] = 40;
    model->ImportCounts(counts, 60 * 16 * 16);
    const float surface = model->Center(5).y;
    const float tall = model->Center(0).y;

    // Raising the band's bottom by a millimetre shuts out every column at the common surface.
    // Column 0 stays inside it after each coin, since 75 coins are still well above 60.
    EXPECT_EQ(pile->ExtractWallCoins(model->Center(5), surface + 0.001f, tall + 1.0f, 5, feedback), 5);
    EXPECT_EQ(model->Counts()[0], 75) << "only the tall column lies in this band";

    // From the common surface up to just below the tall column's old top: every column at the surface gives its top
    // coin, the tall one comes down to just below the surface, the low one is below the band.
    EXPECT_EQ(pile->ExtractWallCoins(model->Center(5), surface, tall - 0.001f, 5000, feedback), 254 + 16);
    EXPECT_EQ(feedback.size(), 8u);
    EXPECT_EQ(model->Counts()[0], 59);
    EXPECT_EQ(model->Counts()[1], 40);
    for (int column = 2; column < 16 * 16; ++column) {
        EXPECT_EQ(model->Counts()[static_cast<std::size_t>(column)], 59) << column;
    }
    // The upper edge is exclusive: column 1's top lies exactly at the ceiling and is not taken.
    EXPECT_EQ(pile->ExtractWallCoins(model->Center(5), -Infinity, model->Center(1).y, 50, feedback), 0)
        << "every top is at or above the band's ceiling";
}

TEST_F(FlatPile, AWallIntakeTakesTheNearestColumnsFirstWhereverThePileHasMoved) {
    const int last = 16 * 16 - 1;
    // Over the first column's centre: the first column is the nearest.
    const engine::Vector3 corner = model->Center(0);
    ASSERT_EQ(pile->ExtractWallCoins(corner, -Infinity, Infinity, 1, feedback), 1);
    EXPECT_EQ(model->Counts()[0], 59);

    // The pile moves so that its last column lies where the first one was: that one is now the nearest.
    const engine::Vector3 shift = model->Center(0) - model->Center(last);
    // Only x and z are shifted. The height plays no part in which column is meant to be nearest.
    pile->GetTransform().SetPosition(engine::Vector3{shift.x, 0.0f, shift.z});
    ASSERT_EQ(pile->ExtractWallCoins(corner, -Infinity, Infinity, 1, feedback), 1);
    EXPECT_EQ(model->Counts()[static_cast<std::size_t>(last)], 59);
    // Column 0 keeps the 59 from the first intake, so the second one did not measure from the
    // pile's old place.
    EXPECT_EQ(model->Counts()[0], 59);

    // Turned a quarter about the vertical, the pile's first row runs along the world's z axis.
    pile->GetTransform().SetPosition(engine::Vector3{0.0f});
    pile->GetTransform().SetRotation(engine::Quat::AngleAxis(90.0f, engine::Vec3::Up));
    // The intake takes a world point, so the column's centre in the pile's own space has to go
    // through the turned transform first.
    const engine::Vector3 turned = pile->GetTransform().TransformPoint(model->Center(16 * 8));
    ASSERT_EQ(pile->ExtractWallCoins(turned, -Infinity, Infinity, 1, feedback), 1);
    EXPECT_EQ(model->Counts()[16 * 8], 59);
}

TEST_F(FlatPile, AgitationMovesAtMostThreeCoinsTowardsEachOfFourNeighbours) {
    // A lone tall column: its neighbours lie well below its surface.
    std::vector<int> counts(16 * 16, 10);
    const int column = 6 + 6 * 16;
    counts[column] = 60;
    model->ImportCounts(counts, 10 * 255 + 60);
    const engine::Vector3 surface = model->Center(column);

    // Three coins to each of four neighbours make 12, so the column falls from 60 to 48 and each
    // neighbour rises from 10 to 13. Coins are moved, not removed.
    pile->Agitate({surface.x, surface.y - 0.01f, surface.z}, 10);

    EXPECT_EQ(model->Counts()[column], 60 - 12);
    for (const int neighbour : {column - 1, column + 1, column - 16, column + 16}) {
        EXPECT_EQ(model->Counts()[static_cast<std::size_t>(neighbour)], 13) << neighbour;
    }
    pile->Agitate({100.0f, 0.0f, 0.0f}, 3);
    EXPECT_EQ(model->Counts()[column], 48) << "off the grid nothing moves";
}

TEST_F(FlatPile, DensityCountsTheCoinsPresentOverTheColumnsEvenShare) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    EXPECT_FLOAT_EQ(pile->DensityFraction(center, 0.5f), 1.0f);
    EXPECT_EQ(pile->DensityFraction({50.0f, 0.0f, 50.0f}, 0.5f), 0.0f);
    // Takes 30 of the 60 coins from every column, so the fraction must be one half wherever it is
    // measured.
    for (int column = 0; column < 16 * 16; ++column) {
        model->ExtractLayerTopRange(column, 30);
    }
    EXPECT_FLOAT_EQ(pile->DensityFraction(center, 0.5f), 0.5f) << "half of each column's share of the 60 each";
    for (int column = 0; column < 16 * 16; ++column) {
        model->ExtractLayerTopRange(column, 30);
    }
    EXPECT_EQ(pile->DensityFraction(center, 0.5f), 0.0f);
    engine::Vector3 direction;
    // An empty pile has no nearest coin: the search reports failure and the direction is zero.
    EXPECT_FALSE(pile->TryNearestDirection(center, direction));
    EXPECT_EQ(direction, engine::Vec3::Zero);
}

TEST_F(FlatPile, VolumesAndLandingsAreClearOnlyAboveTheCoins) {
    const engine::Vector3 center = model->Center(8 + 8 * 16);
    const float surface = center.y;
    const engine::Bounds above =
        engine::Bounds::FromCenterSize({center.x, surface + 1.0f, center.z}, {0.5f, 0.5f, 0.5f});
    // The box reaches 0.25 below the surface, while the first one ends 0.75 above it.
    const engine::Bounds into = engine::Bounds::FromCenterSize({center.x, surface, center.z}, {0.5f, 0.5f, 0.5f});
    const engine::Bounds past = engine::Bounds::FromCenterSize({3.0f, surface + 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(pile->IsVolumeClear(above));
    EXPECT_FALSE(pile->IsVolumeClear(into));
    // Outside the grid the pile cannot vouch for the space, so the answer is not clear, although
    // no coin is there.
    EXPECT_FALSE(pile->IsVolumeClear(past));

    EXPECT_TRUE(pile->IsLandingClear(center, surface + 0.1f));
    EXPECT_FALSE(pile->IsLandingClear(center, surface - 0.2f));
    EXPECT_FALSE(pile->IsLandingClear({1.5f, surface, 0.0f}, surface + 1.0f)) << "the footprint leaves the grid";

    engine::Vector3 direction;
    ASSERT_TRUE(pile->TryNearestDirection({center.x, surface + 2.0f, center.z}, direction));
    test::ExpectVectorNear(direction, engine::Vec3::Down, 1e-4f);

    // One degree is enough. The box that was clear above is now refused, so a false answer does
    // not always mean that coins are in the way.
    pile->GetTransform().SetRotation(engine::Quat::AngleAxis(1.0f, engine::Vec3::Up));
    EXPECT_FALSE(pile->IsVolumeClear(above)) << "a turned pile answers no box";
}

} // namespace
} // namespace velmora
