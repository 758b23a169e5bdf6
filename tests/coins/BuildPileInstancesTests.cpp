/*
 * Checks how a pile's coin poses become sorted render instances and batches. Most tests describe a
 * small grid through HandLayout, which flattens it into the arrays the job reads, then run Execute
 * and inspect the two output lists. They cover the group order, the batch limit, the bounds, the
 * transforms and the hiding of covered top coins. One test feeds the job from a real
 * GranularPileModel instead, and the last expects a job without output lists to be refused.
 */
#include "coins/BuildPileInstances.h"

#include "coins/GranularPileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Height one coin adds to a stack: 10 coins reach 0.5, the figure the ceilings of the enclosure
// cases are chosen around.
constexpr float Rise = 0.05f;
// An infinite ceiling stands for an air space with no slab over it.
constexpr float Open = std::numeric_limits<float>::infinity();

/// One air space of a hand-made column: its base, ceiling and coins, and the drawn coins it carries.
struct LayerSpec {
    float base = 0.0f;
    float ceiling = Open;
    // Sets the stack height the job sees and creates no poses. Drawn coins come from the two
    // fields below, so a test can have a tall stack with nothing to draw, or 1024 drawn coins on a
    // stack of one.
    int count = 0;
    /// Filled top pose slots (at most five) and side poses, all at `height` above the column's origin.
    int topCoins = 0;
    int sideCoins = 0;
    // Independent of base and count, so coins can be put in any height band without building a
    // stack up to it.
    float height = 0.0f;
};

/// The model's arrays for a grid of `size` x `size` columns laid out by hand, column by column.
class HandLayout {
public:
    // Calls `column` once for each column in index order, x running fastest: c = z * size + x, so
    // (2, 3) on an 8 x 8 grid is column 26. The arrays are filled in that same order, which is
    // also the order coins are built in.
    HandLayout(int size, const std::function<std::vector<LayerSpec>(int x, int z)>& column) : _size(size) {
        _starts.push_back(0);
        // Both start arrays open with 0 and gain an entry after each column or layer, so they end
        // one longer than what they index, and entry i + 1 closes range i.
        _sideStarts.push_back(0);
        for (int c = 0; c < size * size; ++c) {
            for (const LayerSpec& layer : column(c % size, c / size)) {
                AddLayer(c, layer);
            }
            _starts.push_back(static_cast<int>(_columns.size()));
        }
    }

    // Instances and Batches point at this object's own lists, so the layout has to outlive the
    // job. Mesh box, scale, rotation and world matrix keep the job's defaults unless a test sets
    // them before Execute.
    BuildPileInstances Job() {
        return BuildPileInstances{.Poses = _poses,
                                  .Sides = _sides,
                                  .Columns = _columns,
                                  .SideStarts = _sideStarts,
                                  .Starts = _starts,
                                  .Counts = _counts,
                                  .Bases = _bases,
                                  .Ceilings = _ceilings,
                                  .Instances = &instances,
                                  .Batches = &batches,
                                  .Size = _size,
                                  .Rise = Rise};
    }

    std::vector<PileRenderInstance> instances;
    std::vector<PileRenderBatch> batches;

private:
    void AddLayer(int column, const LayerSpec& layer) {
        // Columns stand one unit apart, so a coin's x and z equal its column's grid coordinates
        // and expected positions can be read straight off the layout.
        const engine::Vector3 position{static_cast<float>(column % _size), layer.height,
                                       static_cast<float>(column / _size)};
        _columns.push_back(column);
        _counts.push_back(layer.count);
        _bases.push_back(layer.base);
        _ceilings.push_back(layer.ceiling);
        // Every layer takes ShellLayers slots, filled or not, so the poses of layer i start at i *
        // ShellLayers. Unused slots hold the empty pose.
        for (int k = 0; k < GranularPileModel::ShellLayers; ++k) {
            _poses.push_back(k < layer.topCoins ? Coin(position) : GranularCoinPose::Empty());
        }
        for (int s = 0; s < layer.sideCoins; ++s) {
            _sides.push_back(Coin(position));
        }
        // Must follow the side coins of this layer: the value is the end of its range and the
        // start of the next one's.
        _sideStarts.push_back(static_cast<int>(_sides.size()));
    }

    GranularCoinPose Coin(const engine::Vector3& position) {
        // Ids count up from 0 over top and side coins alike; empty slots use none.
        return GranularCoinPose{_nextId++, position, engine::Quat::Identity};
    }

    int _size;
    int _nextId = 0;
    std::vector<GranularCoinPose> _poses;
    std::vector<GranularCoinPose> _sides;
    std::vector<int> _columns;
    std::vector<int> _sideStarts;
    std::vector<int> _starts;
    std::vector<int> _counts;
    std::vector<float> _bases;
    std::vector<float> _ceilings;
};

constexpr std::int64_t GroupKey(std::int64_t patch, std::uint32_t bandBits) {
    // Puts the patch in the upper 32 bits and the band's bits, read as unsigned, in the lower 32.
    // Patches therefore compare first, and band -1 (0xFFFFFFFF) of patch 1 gives 8589934591, one
    // less than band 0 of patch 2.
    return patch * 4'294'967'296LL + static_cast<std::int64_t>(bandBits);
}

TEST(PileRenderInstance, CompareToOrdersByGroupAsASignedNumber) {
    // The two keys are neighbours, 4294967295 and 4294967296. An unsigned comparison of the lower
    // halves alone would order them the wrong way round.
    const PileRenderInstance low{engine::Mat4::Identity, GroupKey(0, 0xFFFF'FFFFu)};
    const PileRenderInstance high{engine::Mat4::Identity, GroupKey(1, 0)};
    EXPECT_LT(low.CompareTo(high), 0);
    EXPECT_GT(high.CompareTo(low), 0);
    EXPECT_EQ(low.CompareTo(low), 0);
}

TEST(BuildPileInstances, InstancesAreSortedByPatchThenByBandWithNegativeBandsLast) {
    // 16 x 16 columns make 2 x 2 patches of 8 x 8; each listed column holds one coin per height (band 0, 1, -1).
    const std::vector<float> heights{5.0f, -1.0f, 1.0f};
    HandLayout layout(16, [&](int x, int z) {
        std::vector<LayerSpec> layers;
        const bool listed = (x == 9 && z == 0) || (x == 0 && z == 8) || (x == 15 && z == 15);
        if (!listed) {
            // One open layer with no coins: the column exists in the grid but draws nothing.
            return std::vector<LayerSpec>{LayerSpec{}};
        }
        for (const float height : heights) {
            layers.push_back(LayerSpec{.count = 1, .sideCoins = 1, .height = height});
        }
        return layers;
    });
    BuildPileInstances job = layout.Job();
    job.Execute();

    std::vector<std::int64_t> groups;
    for (const PileRenderInstance& instance : layout.instances) {
        groups.push_back(instance.Group);
    }
    // Column (9, 0) lies in patch 1, (0, 8) in patch 2 and (15, 15) in patch 3. Within each,
    // heights 1, 5 and -1 come out as bands 0, 1 and -1, although they were laid out as 5, -1, 1.
    const std::vector<std::int64_t> expected{GroupKey(1, 0), GroupKey(1, 1), GroupKey(1, 0xFFFF'FFFFu),
                                             GroupKey(2, 0), GroupKey(2, 1), GroupKey(2, 0xFFFF'FFFFu),
                                             GroupKey(3, 0), GroupKey(3, 1), GroupKey(3, 0xFFFF'FFFFu)};
    EXPECT_EQ(groups, expected);
    // Nine coins in nine different groups need nine batches, since a batch does not span groups.
    EXPECT_EQ(layout.batches.size(), 9u);
}

TEST(BuildPileInstances, APatchsCoinsAreSortedByBandKeepingTheBuildOrderWithinEachBand) {
    // One patch whose eight columns each hold a coin in every band, the bands in a mixed order up each column:
    // with few bands and with more than a patch is usually spread over.
    for (const std::vector<int>& bands :
         {std::vector<int>{2, -1, 0, 4, 1}, std::vector<int>{3, -2, 7, 0, 5, -3, 1, 8, 2, 6, -1, 4}}) {
        HandLayout layout(8, [&](int, int z) {
            std::vector<LayerSpec> layers;
            for (const int band : bands) {
                // Coins stand in row z = 0 alone, which gives eight per band. The extra 1.0 lifts
                // each one off the lower edge of its band, where rounding could move it into the
                // next band down.
                layers.push_back(LayerSpec{.count = 1,
                                           .sideCoins = z == 0 ? 1 : 0,
                                           .height = static_cast<float>(band) * BuildPileInstances::BandHeight + 1.0f});
            }
            return layers;
        });
        BuildPileInstances job = layout.Job();
        job.Execute();
        // Fatal on purpose: the loop below indexes sortedBands by i / 8 and would run past its end
        // if there were too many instances.
        ASSERT_EQ(layout.instances.size(), 8 * bands.size());
        std::vector<int> sortedBands = bands;
        // Groups order by the band's 32 bits unsigned, so the bands below zero come last.
        std::ranges::sort(sortedBands, {}, [](int band) { return static_cast<std::uint32_t>(band); });
        for (std::size_t i = 0; i < layout.instances.size(); ++i) {
            const PileRenderInstance& instance = layout.instances[i];
            // Eight coins per band: instance 11 is in the second band (11 / 8 = 1) and comes from
            // column 3 (11 % 8).
            const int band = sortedBands[i / 8];
            EXPECT_EQ(instance.Group, GroupKey(0, static_cast<std::uint32_t>(band))) << bands.size() << " bands, " << i;
            EXPECT_EQ(instance.objectToWorld[3].x, static_cast<float>(i % 8))
                << "within a band the coins keep the order they were built in, column by column";
        }
    }
}

TEST(BuildPileInstances, ThousandAndTwentyFourCoinsOfOneGroupMakeBatchesOf1023And1) {
    // All 1024 coins share one column and height, hence one group, so the size limit alone can
    // split them.
    HandLayout layout(8, [](int x, int z) {
        return std::vector<LayerSpec>{LayerSpec{.count = 1, .sideCoins = x == 2 && z == 3 ? 1024 : 0}};
    });
    BuildPileInstances job = layout.Job();
    job.Execute();

    ASSERT_EQ(layout.batches.size(), 2u);
    EXPECT_EQ(layout.batches[0].Start, 0);
    EXPECT_EQ(layout.batches[0].Count, 1023);
    // The second batch starts where the first ended, leaving the last coin on its own.
    EXPECT_EQ(layout.batches[1].Start, 1023);
    EXPECT_EQ(layout.batches[1].Count, 1);
}

TEST(BuildPileInstances, BatchBoundsHoldEveryCoinsMeshBox) {
    // Coins at columns (1, 0) and (3, 0) at height 2 with a mesh box of 1 x 0.2 x 1 around (0, 0.1, 0).
    HandLayout layout(8, [](int x, int z) {
        const bool coin = z == 0 && (x == 1 || x == 3);
        return std::vector<LayerSpec>{LayerSpec{.count = 1, .sideCoins = coin ? 1 : 0, .height = 2.0f}};
    });
    BuildPileInstances job = layout.Job();
    job.MeshCenter = {0.0f, 0.1f, 0.0f};
    job.MeshExtents = {0.5f, 0.1f, 0.5f};
    job.Scale = {2.0f, 1.0f, 1.0f};
    job.Execute();

    ASSERT_EQ(layout.batches.size(), 1u);
    const engine::Bounds& bounds = layout.batches[0].Bounds;
    // Scale doubles the half width to 1, so the coins at x = 1 and 3 span 0 to 4. In y the box
    // reaches from 2 + 0.1 - 0.1 to 2 + 0.1 + 0.1; z keeps its half width of 0.5.
    EXPECT_NEAR(bounds.Min().x, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.Max().x, 4.0f, 1e-5f);
    EXPECT_NEAR(bounds.Min().y, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.Max().y, 2.2f, 1e-5f);
    EXPECT_NEAR(bounds.Min().z, -0.5f, 1e-5f);
    EXPECT_NEAR(bounds.Max().z, 0.5f, 1e-5f);
}

TEST(BuildPileInstances, TheMeshRotationLaysTheCoinsFaceUpAndTheWorldMatrixPlacesThem) {
    HandLayout layout(8, [](int x, int z) {
        return std::vector<LayerSpec>{LayerSpec{.count = 1, .sideCoins = x == 0 && z == 0 ? 1 : 0, .height = 1.0f}};
    });
    BuildPileInstances job = layout.Job();
    job.World = engine::Mat4::TRS({10.0f, 7.0f, 0.0f}, engine::Quat::Identity, engine::Vector3{1.0f});
    // A turn of 270 degrees about x brings the mesh's +z axis to point up, so its length after
    // scaling, 0.7, appears in face.y below.
    job.MeshRotation = engine::Quat::Euler(270.0f, 0.0f, 0.0f);
    job.Scale = engine::Vector3{0.7f};
    job.Execute();

    ASSERT_EQ(layout.instances.size(), 1u);
    const engine::Matrix4x4& m = layout.instances[0].objectToWorld;
    const engine::Vector3 face = engine::Mat4::MultiplyVector(m, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(face.y, 0.7f, 1e-5f);
    // The coin's local position (0, 1, 0) plus the world offset (10, 7, 0) gives (10, 8, 0).
    const engine::Vector3 centre = engine::Mat4::MultiplyPoint(m, engine::Vec3::Zero);
    EXPECT_NEAR(centre.x, 10.0f, 1e-5f);
    // The band follows world height, as local height 1 would be band 0. The patch follows the grid
    // column and stays 0 although world x is 10.
    EXPECT_NEAR(centre.y, 8.0f, 1e-5f);
    // World height 8 lies in band 2 of patch 0.
    EXPECT_EQ(layout.instances[0].Group, GroupKey(0, 2));
}

/// A stack of 10 coins (top 0.5) under a slab at `ceiling`, in column (`x`, 3) of an 8 x 8 grid whose other
/// columns are open stacks of `neighbourCoins` (the column at (x + 1, 3) of `lowNeighbourCoins`).
struct EnclosureCase {
    // Becomes part of the generated test name, so it must be unique and use letters and digits.
    const char* name;
    // At 0 the stack stands on the edge of the grid, with no column on one side to hide it.
    int x;
    // Air above the stack is this minus 0.5: 0.02 at 0.52, less than one coin of 0.05, and 0.06 at
    // 0.56, more than one.
    float ceiling;
    // May also exceed the stack's own 10 coins, as in the case with higher neighbours.
    int lowNeighbourCoins;
    bool topCoinsDrawn;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of EnclosureCase.
void PrintTo(const EnclosureCase& c, std::ostream* out) {
    *out << c.name;
}

class BuildPileInstancesEnclosure : public ::testing::TestWithParam<EnclosureCase> {};

TEST_P(BuildPileInstancesEnclosure, TopCoinsUnderASlabShowOnlyWhereTheyCanBeSeen) {
    const EnclosureCase& c = GetParam();
    constexpr int StackCoins = 10;
    HandLayout layout(8, [&](int x, int z) {
        if (x == c.x && z == 3) {
            // Two air spaces with a slab 0.2 thick between them; the upper one is open and empty.
            return std::vector<LayerSpec>{
                LayerSpec{.base = 0.0f, .ceiling = c.ceiling, .count = StackCoins, .topCoins = 5, .sideCoins = 2},
                LayerSpec{.base = c.ceiling + 0.2f}};
        }
        const int coins = x == c.x + 1 && z == 3 ? c.lowNeighbourCoins : StackCoins;
        // Neighbours have a height but no drawn coins, so each instance counted below belongs to
        // the covered stack.
        return std::vector<LayerSpec>{LayerSpec{.count = coins}};
    });
    BuildPileInstances job = layout.Job();
    job.Execute();

    const int sideCoins = 2;
    // Side coins are expected in every case; the five top coins are what the cover can hide.
    EXPECT_EQ(static_cast<int>(layout.instances.size()), c.topCoinsDrawn ? 5 + sideCoins : sideCoins);
}

// Top coins vanish when the air gap is under one coin and the neighbours reach the stack's top. A
// neighbour of 8 coins ends at 0.4, below 0.5, and leaves them visible; one of 30 ends at 1.5 and
// does not.
INSTANTIATE_TEST_SUITE_P(Cases, BuildPileInstancesEnclosure,
                         ::testing::Values(EnclosureCase{"CoveredWithFullNeighbours", 3, 0.52f, 10, false},
                                           EnclosureCase{"CoveredWithHigherNeighbours", 3, 0.52f, 30, false},
                                           EnclosureCase{"OnTheBorder", 0, 0.52f, 10, true},
                                           EnclosureCase{"MoreThanOneCoinOfAir", 3, 0.56f, 10, true},
                                           EnclosureCase{"ANeighbourLowerThanTheTop", 3, 0.52f, 8, true},
                                           EnclosureCase{"ANeighbourBelowTheSixTopCoins", 3, 0.52f, 2, true}),
                         [](const ::testing::TestParamInfo<EnclosureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BuildPileInstances, AFlatPileOf56ColumnsFillsAtMost49PatchesPerBandInBatchesOfAtMost1023) {
    // 56 columns make 7 patches of 8 along each side, which is where the limit of 49 per band
    // comes from.
    GranularPileModel model(56, 0.245f, 0.055f, 56 * 56 * 12, 0);
    std::vector<PileRenderInstance> instances;
    std::vector<PileRenderBatch> batches;
    BuildPileInstances job{.Poses = model.Poses(),
                           .Sides = model.SidePoses(),
                           .Columns = model.LayerColumns(),
                           .SideStarts = model.SideStarts(),
                           .Starts = model.ColumnLayerStarts(),
                           .Counts = model.LayerCounts(),
                           .Bases = model.LayerBases(),
                           .Ceilings = model.LayerCeilings(),
                           .Instances = &instances,
                           .Batches = &batches,
                           .Size = 56,
                           .Rise = model.PackedRise()};
    job.Execute();

    int posed = static_cast<int>(model.SidePoses().size());
    for (const GranularCoinPose& pose : model.Poses()) {
        // A negative id marks an unused top slot, which must not produce an instance.
        posed += pose.Id >= 0 ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(instances.size()), posed);

    std::map<std::uint32_t, std::set<std::int64_t>> patchesPerBand;
    int next = 0;
    for (const PileRenderBatch& batch : batches) {
        // Each batch has to start where the last one ended; with the check after the loop, this
        // shows that the batches cover all instances without gap or overlap.
        EXPECT_EQ(batch.Start, next);
        EXPECT_GE(batch.Count, 1);
        EXPECT_LE(batch.Count, 1023);
        next = batch.Start + batch.Count;
        const std::int64_t group = instances[static_cast<std::size_t>(batch.Start)].Group;
        for (int i = batch.Start; i < next; ++i) {
            EXPECT_EQ(instances[static_cast<std::size_t>(i)].Group, group);
        }
        // Splits the key back into band and patch, the reverse of GroupKey. The set counts a patch
        // once even when it needed several batches.
        patchesPerBand[static_cast<std::uint32_t>(group & 0xFFFF'FFFF)].insert(group >> 32);
    }
    EXPECT_EQ(next, static_cast<int>(instances.size()));
    for (std::size_t i = 1; i < instances.size(); ++i) {
        EXPECT_LE(instances[i - 1].Group, instances[i].Group);
    }
    for (const auto& [band, patches] : patchesPerBand) {
        EXPECT_LE(patches.size(), 49u) << "band " << band;
    }
}

TEST(BuildPileInstances, ExecuteWithoutOutputListsThrows) {
    // Nothing is assigned, so Instances and Batches are unset, and Execute must report that by
    // throwing.
    BuildPileInstances job;
    EXPECT_THROW(job.Execute(), std::invalid_argument);
}

} // namespace
} // namespace velmora
