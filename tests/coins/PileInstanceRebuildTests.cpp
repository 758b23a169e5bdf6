/*
 * Checks that drawing lists rebuilt patch by patch are the same as lists built from nothing. The
 * pile is dug, left to flow, moved or swapped; a drawing that keeps its patches is refreshed, and
 * its instances and batches are compared with those of a fresh drawing run on one thread. Further
 * tests compare pose easing on many threads with easing on one, and follow the matrices into the
 * graphics buffer. Comparisons of lists and poses are made byte by byte, so order and rounding
 * must agree too.
 */
#include "coins/GranularPileDrawing.h"

#include "coins/BuildPileInstances.h"
#include "coins/GranularCoinPileSettings.h"
#include "coins/GranularPileDrawingSlots.h"
#include "coins/GranularPileModel.h"

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"

#include <oneapi/tbb/task_arena.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

constexpr int Size = 40;
constexpr int ScoopCoins = 24;

/// Takes 24 top coins from a 5 x 5-column block that moves across the pile from scoop to scoop.
void Scoop(GranularPileModel& pile, int scoop) {
    // The remainder is at most 31, so the block starts between 2 and 33 and ends at 37 at most,
    // inside the 40 columns. Scoop 3, for example, starts at x 2 + 21 = 23 and z 2 + 33 % 32 = 3.
    const int x0 = 2 + (scoop * 7) % (Size - 8);
    const int z0 = 2 + (scoop * 11) % (Size - 8);
    GranularCoinPose coin;
    // Goes over the 25 columns up to eight times (200 cells). Empty columns give nothing and are
    // passed over, and the cell limit ends the loop when the block has too few coins left.
    for (int taken = 0, cell = 0; taken < ScoopCoins && cell < 200; ++cell) {
        const int column = x0 + cell % 5 + (z0 + cell / 5 % 5) * Size;
        taken += pile.ExtractTop(column, coin) ? 1 : 0;
    }
}

/// The lists a drawing with nothing kept builds for the pile on one thread.
void ExpectSameAsOneThreadFromScratch(GranularPileModel& pile, const GranularPileDrawing& kept,
                                      const engine::Matrix4x4& placement, const engine::Quaternion& rotation,
                                      const GranularCoinPileSettings& settings) {
    GranularPileDrawing scratch;
    // An arena of one thread makes TBB run the work on the calling thread alone, which gives a
    // reference that does not depend on how the work is split.
    tbb::task_arena oneThread(1);
    // This refreshes the same pile a second time. It must not pose any columns anew, because the
    // easing test later expects the kept drawing to find nothing changed.
    oneThread.execute([&] { scratch.Refresh(pile, placement, rotation, settings); });
    const auto expected = scratch.Instances();
    const auto actual = kept.Instances();
    // ASSERT stops this helper when the lengths differ, before memcmp could read past the end of
    // the shorter list. It returns from the helper only, not from the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size_bytes()), 0);
    const auto expectedBatches = scratch.Batches();
    const auto actualBatches = kept.Batches();
    ASSERT_EQ(actualBatches.size(), expectedBatches.size());
    for (std::size_t i = 0; i < actualBatches.size(); ++i) {
        EXPECT_EQ(actualBatches[i].Start, expectedBatches[i].Start);
        EXPECT_EQ(actualBatches[i].Count, expectedBatches[i].Count);
        EXPECT_EQ(actualBatches[i].Bounds.center, expectedBatches[i].Bounds.center);
        EXPECT_EQ(actualBatches[i].Bounds.extents, expectedBatches[i].Bounds.extents);
    }
}

TEST(PileInstanceRebuild, AfterEveryScoopTheKeptPatchesGiveTheListsOfAFullBuildOnOneThread) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    const GranularCoinPileSettings settings;
    // A turned and shifted placement makes errors in applying the rotation or the offset visible,
    // which the identity would hide.
    const engine::Quaternion rotation = engine::Quat::Euler({0.0f, 30.0f, 0.0f});
    const engine::Matrix4x4 placement = engine::Mat4::TRS({3.0f, -1.5f, 7.0f}, rotation, engine::Vector3{1.0f});
    GranularPileDrawing kept;
    // The first refresh has nothing kept and fills each patch. Only the refreshes after it
    // exercise the reuse of patches.
    kept.Refresh(pile, placement, rotation, settings);
    ExpectSameAsOneThreadFromScratch(pile, kept, placement, rotation, settings);
    for (int scoop = 0; scoop < 12; ++scoop) {
        Scoop(pile, scoop);
        ASSERT_TRUE(kept.Refresh(pile, placement, rotation, settings));
        ExpectSameAsOneThreadFromScratch(pile, kept, placement, rotation, settings);
    }
}

TEST(PileInstanceRebuild, WhileStacksEaseAndFlowTheKeptPatchesGiveTheListsOfAFullBuildOnOneThread) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    const GranularCoinPileSettings settings;
    const engine::Quaternion rotation = engine::Quat::Euler({0.0f, 30.0f, 0.0f});
    const engine::Matrix4x4 placement = engine::Mat4::TRS({3.0f, -1.5f, 7.0f}, rotation, engine::Vector3{1.0f});
    GranularPileDrawing kept;
    kept.Refresh(pile, placement, rotation, settings);
    for (int scoop = 0; scoop < 12; ++scoop) {
        // Digging the same few spots deeper makes the walls slide; between builds one to three fixed steps of flow
        // and easing run, so a build sees columns posed by several updates since the last one.
        Scoop(pile, scoop % 4);
        for (int step = 0; step < 8; ++step) {
            // Runs one to three ticks: for scoop 1 and step 1, (1 + 1) % 3 = 2 gives ticks 0, 1
            // and 2.
            for (int tick = 0; tick <= (scoop + step) % 3; ++tick) {
                pile.Tick(1.0f / 60.0f);
            }
            // The result is not asserted here, since ticks on a pile that has come to rest may
            // leave nothing to rebuild.
            kept.Refresh(pile, placement, rotation, settings);
            ExpectSameAsOneThreadFromScratch(pile, kept, placement, rotation, settings);
        }
    }
    EXPECT_FALSE(kept.Refresh(pile, placement, rotation, settings)) << "nothing changed since the last build";
}

TEST(PileInstanceRebuild, APitDugUpToAPatchsEdgeShowsTheSidesOfTheUntouchedColumnsOfTheNextPatch) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    const GranularCoinPileSettings settings;
    GranularPileDrawing kept;
    kept.Refresh(pile, engine::Mat4::Identity, engine::Quat::Identity, settings);
    // The last x of the second patch along a row. The next column already belongs to another
    // patch.
    const int lastOfPatch = BuildPileInstances::PatchColumns * 2 - 1;
    GranularCoinPose coin;
    // No flow runs between the digs, so the next patch's columns keep their coins while the pit beside them deepens.
    for (int depth = 0; depth < 10; ++depth) {
        for (int z = 10; z < 15; ++z) {
            // The pit is five columns wide and ends exactly on the patch's edge. Its digging
            // uncovers side coins of stacks across the edge whose own counts stay the same, so a
            // patch has to be gathered again when a column next to it changes, not only when one
            // of its own does.
            for (int x = lastOfPatch - 4; x <= lastOfPatch; ++x) {
                ASSERT_TRUE(pile.ExtractTop(x + z * Size, coin));
            }
        }
        ASSERT_TRUE(kept.Refresh(pile, engine::Mat4::Identity, engine::Quat::Identity, settings));
        ExpectSameAsOneThreadFromScratch(pile, kept, engine::Mat4::Identity, engine::Quat::Identity, settings);
    }
}

TEST(PileInstanceRebuild, ADrawingHandedAnotherPileGathersEveryPatchOfIt) {
    GranularPileModel first(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    // Both piles have the same grid, so patches kept from the first would fit the second in number
    // and shape. The drawing has to notice by other means that it was given a different pile.
    GranularPileModel second(Size, 0.245f, 0.055f, Size * Size * 20, 0);
    const GranularCoinPileSettings settings;
    GranularPileDrawing kept;
    kept.Refresh(first, engine::Mat4::Identity, engine::Quat::Identity, settings);
    Scoop(second, 0);
    ASSERT_TRUE(kept.Refresh(second, engine::Mat4::Identity, engine::Quat::Identity, settings));
    ExpectSameAsOneThreadFromScratch(second, kept, engine::Mat4::Identity, engine::Quat::Identity, settings);
}

TEST(PileInstanceRebuild, AMovedPileIsPlacedAgainInEveryPatch) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    const GranularCoinPileSettings settings;
    GranularPileDrawing kept;
    kept.Refresh(pile, engine::Mat4::Identity, engine::Quat::Identity, settings);
    // The scoop changes one block of 5 x 5 columns, while the new placement changes the matrix of
    // each instance. Rebuilding only the patches near the scoop would leave the rest 2 units too
    // low.
    Scoop(pile, 0);
    const engine::Matrix4x4 moved =
        engine::Mat4::TRS({0.0f, 2.0f, 0.0f}, engine::Quat::Identity, engine::Vector3{1.0f});
    ASSERT_TRUE(kept.Refresh(pile, moved, engine::Quat::Identity, settings));
    ExpectSameAsOneThreadFromScratch(pile, kept, moved, engine::Quat::Identity, settings);
}

TEST(PileInstanceRebuild, PosesEasedOnManyThreadsMatchThoseEasedOnOne) {
    GranularPileModel parallel(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    GranularPileModel single(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    tbb::task_arena oneThread(1);
    for (int scoop = 0; scoop < 6; ++scoop) {
        Scoop(parallel, scoop);
        // The second pile is also dug inside the arena, so no part of its changes runs on more
        // than one thread.
        oneThread.execute([&] { Scoop(single, scoop); });
        // Two steps of easing are followed by a step of zero length, the same call BuildPatches
        // makes before it gathers. Each is compared, so a difference shows at the step where it
        // first appears.
        for (const float dt : {0.016f, 0.016f, 0.0f}) {
            parallel.UpdatePoses(dt);
            oneThread.execute([&] { single.UpdatePoses(dt); });
            ASSERT_EQ(parallel.Poses().size(), single.Poses().size());
            EXPECT_EQ(std::memcmp(parallel.Poses().data(), single.Poses().data(), parallel.Poses().size_bytes()), 0);
            ASSERT_EQ(parallel.SidePoses().size(), single.SidePoses().size());
            EXPECT_EQ(
                std::memcmp(parallel.SidePoses().data(), single.SidePoses().data(), parallel.SidePoses().size_bytes()),
                0);
        }
    }
}

/// The pile's patches as a build with kept patches leaves them, placed where the pile stands, gathering again only
/// the patches around the columns posed since the pose revision `built` (which it then moves on).
void BuildPatches(GranularPileModel& pile, std::vector<PilePatchInstances>& patches,
                  std::vector<PileRenderInstance>& instances, std::vector<PileRenderBatch>& batches, int& built) {
    // Must come first: it brings the poses up to date, and both the changed columns and the new
    // revision are read from the result.
    pile.UpdatePoses(0.0f);
    std::vector<std::uint8_t> changed;
    // On the first build there are no patches to keep, so the list of changed columns stays empty.
    // Later it holds one flag for each column, in column order.
    if (!patches.empty()) {
        for (int column = 0; column < Size * Size; ++column) {
            changed.push_back(pile.ColumnPosedSince(column, built) ? 1 : 0);
        }
    }
    // Moved on only after the loop above has used the old value. Setting it earlier would make the
    // columns just posed look unchanged, and their patches would keep outdated instances.
    built = pile.PoseRevision();
    // The job only borrows the pile's arrays and the flags, which outlive Execute. The patches,
    // however, belong to the caller and carry over from one build to the next.
    BuildPileInstances job{.Poses = pile.Poses(),
                           .Sides = pile.SidePoses(),
                           .Columns = pile.LayerColumns(),
                           .SideStarts = pile.SideStarts(),
                           .Starts = pile.ColumnLayerStarts(),
                           .Counts = pile.LayerCounts(),
                           .Bases = pile.LayerBases(),
                           .Ceilings = pile.LayerCeilings(),
                           .Instances = &instances,
                           .Batches = &batches,
                           .Patches = &patches,
                           .ChangedColumns = changed,
                           .World =
                               engine::Mat4::TRS({3.0f, -1.5f, 7.0f}, engine::Quat::Identity, engine::Vector3{1.0f}),
                           .Size = pile.Size(),
                           .Rise = pile.PackedRise()};
    job.Execute();
}

/// Every batch's matrices lie in the buffer from its start, a multiple of four, as the instance list holds them.
void ExpectEveryBatchDrawnFromItsInstances(const GranularPileDrawingSlots& slots,
                                           std::span<const PileRenderInstance> instances,
                                           std::span<const PileRenderBatch> batches) {
    ASSERT_EQ(slots.BatchStarts().size(), batches.size());
    ASSERT_NE(slots.Matrices(), nullptr);
    // Reads the buffer's bytes on the CPU side as matrices, so the check needs nothing drawn.
    const auto* stored = reinterpret_cast<const engine::Matrix4x4*>(slots.Matrices()->CpuData().data());
    for (std::size_t b = 0; b < batches.size(); ++b) {
        // A batch has two starts: this one in the buffer, and batches[b].Start in the packed
        // instance list. They can differ because patches have room to grow in the buffer, so each
        // index must be used with its own array.
        const int start = slots.BatchStarts()[b];
        EXPECT_EQ(start % 4, 0);
        // Checked before the loop, so that a wrong start cannot make the reads run past the
        // buffer.
        ASSERT_LE(start + batches[b].Count, slots.Matrices()->Count());
        for (int i = 0; i < batches[b].Count; ++i) {
            ASSERT_EQ(stored[start + i], instances[static_cast<std::size_t>(batches[b].Start + i)].objectToWorld)
                << "batch " << b << ", instance " << i;
        }
    }
}

TEST(PileInstanceRebuild, AfterEveryScoopEachBatchIsDrawnFromTheMatricesOfItsInstances) {
    GranularPileModel pile(Size, 0.245f, 0.055f, Size * Size * 30, 0);
    std::vector<PilePatchInstances> patches;
    std::vector<PileRenderInstance> instances;
    std::vector<PileRenderBatch> batches;
    GranularPileDrawingSlots slots;
    int built = 0;
    BuildPatches(pile, patches, instances, batches, built);
    slots.Upload(patches);
    ExpectEveryBatchDrawnFromItsInstances(slots, instances, batches);
    // Kept only to be compared. A different buffer later on shows that the slots were laid out
    // afresh.
    const engine::GraphicsBuffer* first = slots.Matrices().get();
    // Deep digging in one place uncovers side coins until a patch outgrows its room and everything moves.
    bool laidOutAgain = false;
    // Forty scoops over three separate blocks give 13 or 14 scoops each. That is at most 14 * 24 =
    // 336 coins from 25 columns, about 13 deep, so stacks of about 30 do not run out.
    for (int scoop = 0; scoop < 40; ++scoop) {
        Scoop(pile, scoop % 3);
        BuildPatches(pile, patches, instances, batches, built);
        slots.Upload(patches);
        ExpectEveryBatchDrawnFromItsInstances(slots, instances, batches);
        // Once true it stays true, whichever scoop caused the new layout.
        laidOutAgain = laidOutAgain || slots.Matrices().get() != first;
    }
    // Makes sure the digging really reached the case of a patch outgrowing its room. If patches
    // were given more room, the loop might pass without testing it, and it would then need more or
    // deeper scoops.
    EXPECT_TRUE(laidOutAgain);
    // Then the walls slide and the stacks ease between builds, so patches that only eased are written again too.
    for (int round = 0; round < 10; ++round) {
        Scoop(pile, round % 3);
        for (int tick = 0; tick <= round % 3; ++tick) {
            pile.Tick(1.0f / 60.0f);
        }
        BuildPatches(pile, patches, instances, batches, built);
        slots.Upload(patches);
        ExpectEveryBatchDrawnFromItsInstances(slots, instances, batches);
    }
}

} // namespace
} // namespace velmora
