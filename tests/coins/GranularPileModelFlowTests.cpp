/*
 * Disturbs settled piles and checks how the model recovers: flow passes move coins until no slope
 * is too steep, then poses ease towards the new resting places. Inventory and poses are separate
 * states with their own revisions: TickInventory changes the first, UpdatePoses brings the second
 * after it, and Tick does both. Digging changes the inventory alone, so a test has to run a pass
 * or a pose update before it looks at the result. Expected positions and rotations come from
 * GranularFlowSystem, computed from coin id, column and level.
 */
#include "coins/GranularPileModel.h"

#include "coins/PileGrid.h"
#include "coins/PileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace velmora {
namespace {

using test::ColumnAt;
using test::DefaultPile;
using test::SmallPile;
using test::Sum;

// Steepest slope a settled pile keeps: a step of pitch * tan 32 degrees plus the half coin a spill tolerates.
float ReposeLimitDegrees(const GranularPileModel& pile) {
    // For a pitch of 0.245 and a rise of 0.055 the step is 0.153 + 0.0275 = 0.181, which makes a
    // limit of about 36.4 degrees instead of 32.
    const float step = pile.Pitch() * PileGrid::ReposeSlope + 0.5f * pile.PackedRise();
    return std::atan(step / pile.Pitch()) * 57.29578f;
}

// Empties the layers of a disc of columns around (x, z), as a deep scoop would before any flow.
int DigHole(GranularPileModel& pile, int x, int z, int radius) {
    // The disc is measured in grid steps, so radius 1 empties 5 columns and radius 4 empties 49.
    // All of them must lie inside the grid.
    int taken = 0;
    for (int dz = -radius; dz <= radius; ++dz) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dz * dz <= radius * radius) {
                const int column = ColumnAt(x + dx, z + dz, pile.Size());
                // Asks for more coins than a layer holds and adds up what was really taken. It
                // empties the lowest layer of a column, which is the whole column where nothing
                // divides it.
                taken += pile.ExtractLayerTopRange(pile.LayerStart(column), 1'000'000);
            }
        }
    }
    return taken;
}

TEST(GranularPileModelFlow, SettledPileDoesNotFlowAgain) {
    GranularPileModel pile = SmallPile(16, 30);
    const int revision = pile.Revision();
    pile.TickInventory();
    EXPECT_EQ(pile.LastMoved(), 0);
    EXPECT_EQ(pile.Revision(), revision);
}

TEST(GranularPileModelFlow, FlatPileSettlesWithNoStepSteeperThanTheReposeLimit) {
    GranularPileModel pile = DefaultPile();
    EXPECT_LE(pile.MaximumSlopeDegrees(), ReposeLimitDegrees(pile));

    DigHole(pile, 28, 28, 4);
    // At a pitch of 0.245, 80 degrees mean a drop of about 1.39 to the neighbour. The walls stand
    // that steep because extraction itself starts no flow.
    EXPECT_GT(pile.MaximumSlopeDegrees(), 80.0f);
    pile.SettleForSpawn();
    EXPECT_LE(pile.MaximumSlopeDegrees(), ReposeLimitDegrees(pile));
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModelFlow, EachPassThatMovesCoinsRaisesTheRevisionOnce) {
    GranularPileModel pile = SmallPile(16, 30);
    DigHole(pile, 8, 8, 1);
    int passes = 0;
    int moved = 0;
    // The pass that moves nothing ends the loop and must leave the revision alone, so that
    // followers of the revision do no work for a pile at rest.
    for (;;) {
        const int revision = pile.Revision();
        pile.TickInventory();
        if (pile.LastMoved() == 0) {
            EXPECT_EQ(pile.Revision(), revision);
            break;
        }
        EXPECT_EQ(pile.Revision(), revision + 1);
        moved += pile.LastMoved();
        ++passes;
    }
    EXPECT_GT(passes, 1);
    EXPECT_GT(moved, 0);
    EXPECT_LE(pile.MaximumSlopeDegrees(), ReposeLimitDegrees(pile));
}

TEST(GranularPileModelFlow, InventoryStaysConsistentThroughThousandsOfRandomExtractionsAndTicks) {
    GranularPileModel pile = DefaultPile();
    // A fixed seed repeats the same run each time. The plain remainder is used because the
    // standard library's distributions may give different numbers on different platforms, while
    // the engine's sequence is fixed. Results run from 0 to count - 1, so count must be positive.
    std::mt19937 random(20240611u);
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const int columns = pile.Size() * pile.Size();
    int taken = 0;
    GranularCoinPose coin;
    for (int step = 0; step < 4000; ++step) {
        const int layer = pick(pile.LayerCount());
        switch (pick(6)) {
        case 0:
            // Layers run empty during the test. A failed extraction returns false and must not be
            // counted, or the balance at the end would be off.
            taken += pile.ExtractLayerTop(layer, coin) ? 1 : 0;
            break;
        case 1:
            taken += pile.ExtractLayerTopRange(layer, 1 + pick(40));
            break;
        case 2:
            taken += pile.ExtractTop(pick(columns), coin) ? 1 : 0;
            break;
        case 3: {
            // Picks one of the layer's five top slots. A short layer has empty slots with id -1,
            // and asking for such a coin has to fail without taking one.
            const int id = pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + pick(5))].Id;
            taken += pile.ExtractExposedCoin(layer, id, coin) ? 1 : 0;
            break;
        }
        case 4:
            // Dislodging moves coins within the pile, so it adds nothing to the number taken.
            pile.DislodgeLayer(layer, pick(columns), 1 + pick(4));
            break;
        default:
            pile.Tick(1.0f / 30.0f);
            break;
        }
        if (step % 10 == 0) {
            pile.TickInventory();
        }
    }
    // Two independent balances: the coins taken explain what is missing, and the column counts add
    // up to what remains.
    EXPECT_EQ(pile.Remaining(), pile.InitialCoins() - taken);
    EXPECT_EQ(Sum(pile.Counts()), pile.Remaining());
    EXPECT_NO_THROW(pile.ValidateInventory());

    pile.SettleForSpawn();
    EXPECT_NO_THROW(pile.ValidateInventory());
    // After settling, one more pass must find nothing left to move.
    pile.TickInventory();
    EXPECT_EQ(pile.LastMoved(), 0);
}

TEST(GranularPileModelFlow, PosesEaseForFourTenthsOfASecondAfterAChangeThenSnap) {
    GranularPileModel pile = SmallPile(16, 30);
    DigHole(pile, 8, 8, 1);
    pile.TickInventory();
    ASSERT_GT(pile.LastMoved(), 0);

    // Steps of 1/8 s (exact in binary): 0.4 s runs out during the fourth.
    int poseRevision = pile.PoseRevision();
    // The calls end at 0.125, 0.25, 0.375 and 0.5 s. The fourth passes 0.4 s and snaps the poses,
    // which still counts as a pose change.
    for (int call = 1; call <= 4; ++call) {
        pile.UpdatePoses(0.125f);
        EXPECT_EQ(pile.PoseRevision(), ++poseRevision);
        EXPECT_EQ(pile.PosedInventoryRevision(), pile.Revision());
    }
    // The poses are at rest and the inventory is unchanged, so a fifth call has nothing to do.
    pile.UpdatePoses(0.125f);
    EXPECT_EQ(pile.PoseRevision(), poseRevision);
}

TEST(GranularPileModelFlow, EasedHeightsLagBehindRestUntilTheSnap) {
    GranularPileModel pile = SmallPile(16, 30);
    DigHole(pile, 8, 8, 1);
    pile.TickInventory();
    // Slot k counts down from the top while levels count up from 1: in a layer of 12 coins slot 0
    // is level 12 and slot 4 is level 8.
    const auto restY = [&pile](int layer, int k) {
        const GranularCoinPose& pose =
            pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + k)];
        const int count = pile.LayerCounts()[static_cast<std::size_t>(layer)];
        return GranularFlowSystem::RestPosition(pose.Id, pile.LayerColumn(layer), count - k, pile.Size(), pile.Pitch(),
                                                pile.PackedRise(), pile.LayerBase(layer))
            .y;
    };
    const auto largestLag = [&] {
        float lag = 0.0f;
        for (int layer = 0; layer < pile.LayerCount(); ++layer) {
            for (int k = 0; k < GranularPileModel::ShellLayers; ++k) {
                const GranularCoinPose& pose =
                    pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + k)];
                // Empty slots have no coin and therefore no resting place to compare with.
                if (pose.Id >= 0) {
                    lag = std::max(lag, std::abs(pose.Position.y - restY(layer, k)));
                }
            }
        }
        return lag;
    };
    pile.UpdatePoses(1.0f / 30.0f);
    EXPECT_GT(largestLag(), 1e-4f);
    // The lag is bounded by a quarter of a coin's rise, about 0.014 for a rise of 0.055, so easing
    // coins stay close to their true level.
    EXPECT_LE(largestLag(), 0.25f * pile.PackedRise() + 1e-6f);
    // One second is longer than the 0.4 s of easing, so this call puts the coins at rest.
    pile.UpdatePoses(1.0f);
    EXPECT_LT(largestLag(), 1e-5f);
}

TEST(GranularPileModelFlow, TopPosesRestAtTheirLevelWithTheirIdsRotation) {
    const GranularPileModel pile = SmallPile(8, 12);
    // Without supports each column has one layer, so layer 27 is also column 27 and its base is 0.
    const int layer = 27;
    const int count = pile.LayerCounts()[static_cast<std::size_t>(layer)];
    for (int k = 0; k < GranularPileModel::ShellLayers; ++k) {
        const GranularCoinPose& pose =
            pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + k)];
        const engine::Vector3 rest =
            GranularFlowSystem::RestPosition(pose.Id, 27, count - k, 8, pile.Pitch(), pile.PackedRise(), 0.0f);
        EXPECT_NEAR(pose.Position.x, rest.x, 1e-6f);
        EXPECT_NEAR(pose.Position.y, rest.y, 1e-6f);
        EXPECT_NEAR(pose.Position.z, rest.z, 1e-6f);
        EXPECT_EQ(pose.Rotation, GranularFlowSystem::Rotation(pose.Id));
    }
}

TEST(GranularPileModelFlow, LayerOfFourCoinsHasAnEmptyFifthSlotAndNoSidePoses) {
    GranularPileModel pile = SmallPile(8, 12);
    const int layer = 27;
    // Leaves exactly four coins, one fewer than the shell has slots.
    pile.ExtractLayerTopRange(layer, pile.LayerCounts()[static_cast<std::size_t>(layer)] - 4);
    // A step of zero still brings the poses up to the changed inventory, unlike Tick, which
    // ignores it.
    pile.UpdatePoses(0.0f);
    const GranularCoinPose& fifth = pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + 4)];
    EXPECT_EQ(fifth.Id, -1);
    EXPECT_EQ(fifth.Position, engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(fifth.Rotation, engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_GE(pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + 3)].Id, 0);
    // A layer's side poses run from its own start to the next layer's start, so equal starts mean
    // that it has none.
    EXPECT_EQ(pile.SideStarts()[static_cast<std::size_t>(layer)],
              pile.SideStarts()[static_cast<std::size_t>(layer) + 1]);
}

TEST(GranularPileModelFlow, StacksBesideAnEmptiedColumnShowTheirCoinsBelowTheTopFive) {
    GranularPileModel pile = SmallPile(8, 12);
    // In the settled pile the neighbours hide everything below the top five, so there is no side
    // pose until a column is emptied.
    ASSERT_EQ(pile.SidePoses().size(), 0u);
    const int emptied = ColumnAt(3, 3, 8);
    pile.ExtractLayerTopRange(pile.LayerStart(emptied), 1000);
    pile.UpdatePoses(0.0f);

    // The six neighbours of (3, 3), an odd row: its row, then rows 2 and 4 at x 3 and 4.
    int expected = 0;
    for (const int neighbour : {ColumnAt(2, 3, 8), ColumnAt(4, 3, 8), ColumnAt(3, 2, 8), ColumnAt(4, 2, 8),
                                ColumnAt(3, 4, 8), ColumnAt(4, 4, 8)}) {
        const int layer = pile.LayerStart(neighbour);
        const int count = pile.LayerCounts()[static_cast<std::size_t>(layer)];
        const int start = pile.SideStarts()[static_cast<std::size_t>(layer)];
        // The top five are already in the shell. A stack of 12 coins therefore adds 7 side poses,
        // at depths 5 to 11.
        ASSERT_EQ(pile.SideStarts()[static_cast<std::size_t>(layer) + 1] - start, count - 5);
        // The run starts with the coin at depth 5, posed at rest at its level.
        const GranularCoinPose& first = pile.SidePoses()[static_cast<std::size_t>(start)];
        const engine::Vector3 rest =
            GranularFlowSystem::RestPosition(first.Id, neighbour, count - 5, 8, pile.Pitch(), pile.PackedRise(), 0.0f);
        EXPECT_EQ(first.Position, rest);
        EXPECT_EQ(first.Rotation, GranularFlowSystem::Rotation(first.Id));
        expected += count - 5;
    }
    // The total equals the six runs, so no stack away from the hole adds side poses. The last
    // start closes the last run and is the total as well.
    EXPECT_EQ(static_cast<int>(pile.SidePoses().size()), expected);
    EXPECT_EQ(pile.SideStarts().back(), expected);

    // A side coin can be picked by id.
    const int layer = pile.LayerStart(ColumnAt(2, 3, 8));
    // Copied by value, because the extraction below changes the pile and the pose is compared
    // afterwards.
    const GranularCoinPose side =
        pile.SidePoses()[static_cast<std::size_t>(pile.SideStarts()[static_cast<std::size_t>(layer)])];
    GranularCoinPose coin;
    EXPECT_TRUE(pile.ExtractExposedCoin(layer, side.Id, coin));
    EXPECT_EQ(coin.Position, side.Position);
    std::vector<GranularCoinPose> copied;
    pile.CopyExposedSidePoses(layer, copied);
    EXPECT_FALSE(copied.empty());
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModelFlow, TickFlowsAndPosesButNotForNonPositiveSteps) {
    GranularPileModel pile = SmallPile(16, 30);
    DigHole(pile, 8, 8, 1);
    // Digging has already raised the inventory revision, so both revisions are read after it.
    const int revision = pile.Revision();
    const int poseRevision = pile.PoseRevision();
    pile.Tick(0.0f);
    pile.Tick(-1.0f);
    EXPECT_EQ(pile.Revision(), revision);
    EXPECT_EQ(pile.PoseRevision(), poseRevision);
    // One positive step runs one flow pass and one pose update, so both revisions rise by exactly
    // one.
    pile.Tick(1.0f / 30.0f);
    EXPECT_EQ(pile.Revision(), revision + 1);
    EXPECT_EQ(pile.PoseRevision(), poseRevision + 1);
}

} // namespace
} // namespace velmora
