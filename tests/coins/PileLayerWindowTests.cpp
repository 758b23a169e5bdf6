/*
 * Digs up a small tilted-in-the-world pile and runs each coin search twice, once over every layer
 * and once over the layers the window picks from the search's world bounds, then demands the same
 * answer. The fixture holds the pile, its world matrix and inverse, the full layer list and one
 * window that later selections reuse. A search object comes back from its builder with no layers,
 * so a test must give it some before executing it. The last two tests check the selection itself:
 * how small it is, and what it does with boxes that are not finite or are empty.
 */
#include "coins/PileLayerWindow.h"

#include "coins/FindExposedCoinsNearPoint.h"
#include "coins/GranularPileModel.h"
#include "coins/PickPileInstance.h"

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace velmora {
namespace {

// Columns along each side, so 24 * 24 = 576 columns, addressed as x + z * Size.
constexpr int Size = 24;

/// A pile turned, scaled and moved in the world, with pits dug so that deep coins show on their sides, and poses
/// caught half way through their easing.
class PlacedPile : public ::testing::Test {
protected:
    // The pits are two neighbouring columns, 125 and 126, one inner column, 305, one on the x = 0
    // edge, 480, and one in a corner, 23. Inner, edge and corner cells thus all have exposed
    // neighbours.
    void SetUp() override {
        GranularCoinPose coin;
        for (const int column : {5 + 5 * Size, 6 + 5 * Size, 17 + 12 * Size, 0 + 20 * Size, 23 + 0 * Size}) {
            for (int taken = 0; taken < 25; ++taken) {
                // Only the removal matters; the coin handed back is overwritten by the next call.
                model.ExtractTop(column, coin);
            }
        }
        // A single 16 ms step leaves the poses part of the way to their targets. Updating until
        // they came to rest would lose the half-eased case.
        model.UpdatePoses(0.016f);
        // The list 0, 1, 2 and so on up to LayerCount() - 1 is the reference selection that leaves
        // nothing out.
        std::vector<int> all(static_cast<std::size_t>(model.LayerCount()));
        std::iota(all.begin(), all.end(), 0);
        everyLayer = all;
    }

    /// World point over pile-local (x, z), `height` above the pile's local origin.
    engine::Vector3 World(float x, float height, float z) const {
        return engine::Mat4::MultiplyPoint(world, engine::Vector3(x, height, z));
    }

    // Layers stays empty here and must be set before Execute. The direction is normalised, so
    // callers may pass plain offsets such as (0, -1.6, 1), whose length is about 1.89.
    PickPileInstance Pick(const engine::Vector3& origin, const engine::Vector3& direction, float distance) const {
        return PickPileInstance{.Poses = model.Poses(),
                                .Sides = model.SidePoses(),
                                .SideStarts = model.SideStarts(),
                                .Layers = {},
                                .World = world,
                                .WorldRotation = rotation,
                                .MeshRotation = engine::Quat::Euler({270.0f, 0.0f, 0.0f}),
                                .Scale = engine::Vector3{0.7f},
                                .Origin = origin,
                                .Direction = engine::Vec3::Normalize(direction),
                                .MeshCenter = {0.0f, 0.0f, 0.0f},
                                .MeshExtents = {0.1f, 0.1f, 0.015f},
                                .Distance = distance};
    }

    // The results land in the caller's vector, which therefore has to outlive the search. Mind the
    // argument order: the eye comes before the focus, both in world space.
    FindExposedCoinsNearPoint Find(std::vector<ExposedPickupCandidate>& candidates, const engine::Vector3& eye,
                                   const engine::Vector3& focus, float radius, float reach) const {
        return FindExposedCoinsNearPoint{.Poses = model.Poses(),
                                         .Sides = model.SidePoses(),
                                         .SideStarts = model.SideStarts(),
                                         .Layers = {},
                                         .Candidates = candidates,
                                         .World = world,
                                         .WorldRotation = rotation,
                                         .MeshRotation = engine::Quat::Euler({270.0f, 0.0f, 0.0f}),
                                         .Scale = engine::Vector3{0.7f},
                                         .Focus = focus,
                                         .Eye = eye,
                                         .MeshCenter = {0.0f, 0.0f, 0.0f},
                                         .MeshExtents = {0.1f, 0.1f, 0.015f},
                                         .Radius = radius,
                                         .Reach = reach};
    }

    /// Runs `search` over the layers its world bounds select and returns how many were selected.
    template <class Search> std::size_t Windowed(Search& search) {
        // The order is fixed: the bounds come from the search's own fields, the selection from the
        // bounds, and Execute reads the layers selected. The result refers to the shared window,
        // so the next call replaces the selection.
        engine::Vector3 low;
        engine::Vector3 high;
        search.WorldBounds(low, high);
        window.Select(model, worldToLocal, low, high);
        search.Layers = window.Layers();
        search.Execute();
        return window.Layers().size();
    }

    // 24 * 24 * 30 = 17,280 coins, an average of 30 per column, so taking 25 from one column digs
    // deep.
    GranularPileModel model{Size, 0.245f, 0.055f, Size* Size * 30, 0};
    // These three members are initialised in the order they are declared, and each uses the one
    // before it. Moving rotation below world, or world below worldToLocal, would read an
    // uninitialised value.
    engine::Quaternion rotation = engine::Quat::Euler({0.0f, 30.0f, 0.0f});
    engine::Matrix4x4 world = engine::Mat4::TRS({3.0f, -1.5f, 7.0f}, rotation, engine::Vector3{1.3f});
    engine::Matrix4x4 worldToLocal = engine::Mat4::Inverse(world);
    std::vector<int> everyLayer;
    PileLayerWindow window;
};

/// Pile-local (x, z) points across the grid and up to a third of its width beyond every edge.
std::vector<engine::Vector3> Spots(const GranularPileModel& model) {
    std::vector<engine::Vector3> spots;
    const float half = model.Width() * 0.5f;
    // u and v count half widths from the centre, so -1 and 1 are the grid's edges and larger
    // values lie outside the pile. Steps of 0.1 give about 27 values each way, some 700 spots.
    for (float u = -1.3f; u <= 1.3f; u += 0.1f) {
        for (float v = -1.3f; v <= 1.3f; v += 0.1f) {
            spots.emplace_back(u * half, 0.0f, v * half);
        }
    }
    return spots;
}

// Four rays per spot are compared, so a failing "ray 10" means spot 10 / 4 = 2 and aim 10 % 4 = 2,
// the one skimming the surface.
TEST_F(PlacedPile, ARayFindsTheSameCoinInItsWindowAsOverEveryLayer) {
    struct Aim {
        engine::Vector3 eye;
        engine::Vector3 along;
        float distance;
    };
    const float surface = model.InitialSurfaceHeight();
    int found = 0;
    int rays = 0;
    for (const engine::Vector3& spot : Spots(model)) {
        const engine::Vector3 target = World(spot.x, surface, spot.z);
        // From a standing eye, steeply from above, skimming the surface, and a long beam.
        for (const Aim& aim :
             {Aim{{0.0f, 1.6f, -1.0f}, {0.0f, -1.6f, 1.0f}, 2.6f}, Aim{{0.2f, 2.5f, 0.1f}, {-0.2f, -2.5f, -0.1f}, 5.0f},
              Aim{{-2.0f, 0.05f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f},
              Aim{{0.0f, 3.0f, -6.0f}, {0.0f, -3.0f, 6.0f}, 30.0f}}) {
            // The eye offset is added after the spot has been taken to world space, so the aims do
            // not turn or scale with the pile.
            PickPileInstance everywhere = Pick(target + aim.eye, aim.along, aim.distance);
            everywhere.Layers = everyLayer;
            everywhere.Execute();
            PickPileInstance windowed = Pick(target + aim.eye, aim.along, aim.distance);
            Windowed(windowed);
            // Layer and id must both agree, misses included. Stopping at the first mismatch avoids
            // hundreds of repeats of one error.
            ASSERT_EQ(windowed.ResultLayer, everywhere.ResultLayer) << "ray " << rays;
            ASSERT_EQ(windowed.ResultId, everywhere.ResultId) << "ray " << rays;
            // Hits are counted from the full search, so a faulty window cannot influence the check
            // that the rays were varied enough.
            found += everywhere.ResultId >= 0 ? 1 : 0;
            ++rays;
        }
    }
    EXPECT_GT(found, rays / 10) << "the rays must meet coins for the comparison to mean something";
    EXPECT_LT(found, rays) << "and some must miss";
}

TEST_F(PlacedPile, APointListsTheSameCandidatesInItsWindowAsOverEveryLayer) {
    const float surface = model.InitialSurfaceHeight();
    std::vector<ExposedPickupCandidate> expected;
    std::vector<ExposedPickupCandidate> actual;
    int listed = 0;
    int points = 0;
    for (const engine::Vector3& spot : Spots(model)) {
        for (const float height : {surface, surface - 0.4f, 0.0f}) {
            const engine::Vector3 focus = World(spot.x, height, spot.z);
            for (const auto& [radius, reach] : {std::pair{0.27f, 2.6f}, std::pair{1.5f, 5.0f}, std::pair{0.6f, 1.0f}}) {
                // The eye is about 1.91 from the focus, which is inside the reaches 2.6 and 5.0
                // but outside 1.0.
                const engine::Vector3 eye = focus + engine::Vector3(0.3f, 1.6f, -1.0f);
                FindExposedCoinsNearPoint everywhere = Find(expected, eye, focus, radius, reach);
                everywhere.Layers = everyLayer;
                everywhere.Execute();
                FindExposedCoinsNearPoint windowed = Find(actual, eye, focus, radius, reach);
                Windowed(windowed);
                // Sizes must match before the bytes are compared, since the comparison reads
                // actual.size() entries from both lists. Comparing bytes also makes the order of
                // the candidates count.
                ASSERT_EQ(actual.size(), expected.size()) << "point " << points;
                // An empty list may hold no storage at all, and memcmp must not be handed a null pointer.
                EXPECT_TRUE(expected.empty() || std::memcmp(actual.data(), expected.data(),
                                                            actual.size() * sizeof(ExposedPickupCandidate)) == 0)
                    << "point " << points;
                listed += expected.empty() ? 0 : 1;
                ++points;
            }
        }
    }
    EXPECT_GT(listed, points / 10) << "the points must lie near coins for the comparison to mean something";
    EXPECT_LT(listed, points) << "and some must lie beyond them";
}

TEST_F(PlacedPile, TheFloorBeyondTheEdgeSelectsNoLayerAndAPointNearTheSurfaceOnlyAFew) {
    const float half = model.Width() * 0.5f;
    std::vector<ExposedPickupCandidate> candidates;
    // The focus lies 2.5 local units past the edge, which the scale of 1.3 makes 3.25 in the
    // world, far more than the radius of 0.27.
    FindExposedCoinsNearPoint beyond =
        Find(candidates, World(0.0f, 1.6f, -half - 4.0f), World(0.0f, 0.0f, -half - 2.5f), 0.27f, 2.6f);
    EXPECT_EQ(Windowed(beyond), 0u);
    EXPECT_TRUE(candidates.empty());

    const engine::Vector3 surface = World(0.0f, model.InitialSurfaceHeight(), 0.0f);
    FindExposedCoinsNearPoint near =
        Find(candidates, surface + engine::Vector3(0.0f, 1.6f, -1.0f), surface, 0.27f, 2.6f);
    // Fewer than 100 of the 576 shows that the window narrows the search, and the non-empty
    // candidate list shows that it did not narrow it too far.
    const std::size_t selected = Windowed(near);
    EXPECT_GT(selected, 0u);
    EXPECT_LT(selected, 100u) << "of 576";
    EXPECT_FALSE(candidates.empty());
}

TEST_F(PlacedPile, ABoxWithoutAFiniteImageSelectsEveryLayerAndAnEmptyOneNone) {
    const float infinity = std::numeric_limits<float>::infinity();
    // A box with an infinite or NaN corner cannot be bounded in pile space, so the expected answer
    // is every layer: slower, but no coin is lost.
    window.Select(model, worldToLocal, engine::Vector3{0.0f}, engine::Vector3{infinity});
    EXPECT_EQ(window.Layers().size(), static_cast<std::size_t>(model.LayerCount()));
    window.Select(model, worldToLocal, engine::Vector3{0.0f}, engine::Vector3{std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(window.Layers().size(), static_cast<std::size_t>(model.LayerCount()));
    // Low x of 1.0 exceeds high x of 0.9 while y and z are in order, so one reversed axis is
    // enough to make the box empty.
    window.Select(model, worldToLocal, engine::Vector3{1.0f, 0.0f, 0.0f}, engine::Vector3{0.9f, 1.0f, 1.0f});
    EXPECT_TRUE(window.Layers().empty());
}

} // namespace
} // namespace velmora
