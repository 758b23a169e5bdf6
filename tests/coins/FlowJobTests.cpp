#include "coins/FlowJob.h"

#include "coins/CoinColumnStore.h"
#include "coins/PileGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmora {
namespace {

constexpr float Open = std::numeric_limits<float>::infinity();
// Default pile: pitch 0.245 and a packed rise of 0.055 allow a step of 0.153093 between neighbours.
constexpr float DefaultPitch = 0.245f;
constexpr float DefaultRise = 0.055f;
// A floor far above every surface in these grids, so columns based on it take part in no exchange.
constexpr float Unreachable = 100.0f;

/// A hand-built grid of columns, each with its air spaces and coins numbered from 0 upwards.
struct Layout {
    struct Space {
        float base;
        float ceiling;
        int coins;
    };

    explicit Layout(int size, const std::vector<std::vector<Space>>& columns) : size(size), store(size * size) {
        int nextId = 0;
        for (int c = 0; c < size * size; ++c) {
            starts.push_back(static_cast<int>(bases.size()));
            int total = 0;
            for (const Space& space : columns[static_cast<std::size_t>(c)]) {
                bases.push_back(space.base);
                ceilings.push_back(space.ceiling);
                layerCounts.push_back(space.coins);
                for (int k = 0; k < space.coins; ++k) {
                    store.Append(c, StoredPileCoin{nextId++});
                }
                total += space.coins;
            }
            counts.push_back(total);
        }
        starts.push_back(static_cast<int>(bases.size()));
    }

    int Pass(int phase, float rise, float allowedDifference, std::uint64_t unchangedSince = 0) {
        int moved = 0;
        FlowJob job{.Starts = starts,
                    .Bases = bases,
                    .Ceilings = ceilings,
                    .Counts = counts,
                    .LayerCounts = layerCounts,
                    .Moved = moved,
                    .Buffers = store,
                    .Size = size,
                    .Phase = phase,
                    .Rise = rise,
                    .AllowedDifference = allowedDifference,
                    .UnchangedSince = unchangedSince};
        job.Execute();
        return moved;
    }

    /// Takes the top coin of the column's highest layer with coins, as an extraction does.
    void TakeTop(int column) {
        for (int layer = starts[static_cast<std::size_t>(column) + 1] - 1;
             layer >= starts[static_cast<std::size_t>(column)]; --layer) {
            if (layerCounts[static_cast<std::size_t>(layer)] > 0) {
                int offset = 0;
                for (int below = starts[static_cast<std::size_t>(column)]; below <= layer; ++below) {
                    offset += layerCounts[static_cast<std::size_t>(below)];
                }
                store.RemoveAt(column, offset - 1);
                --layerCounts[static_cast<std::size_t>(layer)];
                --counts[static_cast<std::size_t>(column)];
                return;
            }
        }
    }

    std::vector<int> Ids(int column) const {
        std::vector<int> ids;
        for (const StoredPileCoin& coin : store.Column(column)) {
            ids.push_back(coin.Id);
        }
        return ids;
    }

    int size;
    CoinColumnStore store;
    std::vector<int> starts;
    std::vector<float> bases;
    std::vector<float> ceilings;
    std::vector<int> layerCounts;
    std::vector<int> counts;
};

// A 2 x 2 grid where only columns 0 and 1 meet: columns 2 and 3 stand on unreachable floors.
Layout PairOfColumns(Layout::Space first, Layout::Space second) {
    return Layout(2, {{first}, {second}, {{Unreachable, Open, 0}}, {{Unreachable, Open, 0}}});
}

struct SpillCase {
    const char* name;
    int coins;
    int expectedMoved;
};
void PrintTo(const SpillCase& spill, std::ostream* out) {
    *out << spill.name;
}

class FlowJobSpill : public ::testing::TestWithParam<SpillCase> {};

TEST_P(FlowJobSpill, StackBesideAnEmptyColumnSpillsAtMostTwoCoinsPerExchange) {
    const SpillCase& spill = GetParam();
    Layout layout = PairOfColumns({0.0f, Open, spill.coins}, {0.0f, Open, 0});
    EXPECT_EQ(layout.Pass(0, DefaultRise, DefaultPitch * PileGrid::ReposeSlope), spill.expectedMoved);
    EXPECT_EQ(layout.counts[0], spill.coins - spill.expectedMoved);
    EXPECT_EQ(layout.counts[1], spill.expectedMoved);
    EXPECT_EQ(layout.layerCounts[1], spill.expectedMoved);
}

// 10 coins: excess 0.55 - 0.153093 = 0.3969, ceil(0.3969 / 0.11) = 4, capped at 2.
// 3 coins: excess 0.165 - 0.153093 = 0.0119, not above half a coin (0.0275).
// 4 coins: excess 0.0669, ceil(0.0669 / 0.11) = 1.
INSTANTIATE_TEST_SUITE_P(Stacks, FlowJobSpill,
                         ::testing::Values(SpillCase{"TenCoins", 10, 2}, SpillCase{"FourCoins", 4, 1},
                                           SpillCase{"ThreeCoins", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlowJob, MovesTopCoinsOneAtATimeSoTheyLandInReverseOrder) {
    Layout layout = PairOfColumns({0.0f, Open, 10}, {0.0f, Open, 0});
    layout.Pass(0, DefaultRise, DefaultPitch * PileGrid::ReposeSlope);
    EXPECT_EQ(layout.Ids(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(layout.Ids(1), (std::vector<int>{9, 8}));
}

// With a pitch of 1 and a rise of 0.25 every height below is exact in binary, so the step can equal the limit.
TEST(FlowJob, StepEqualToTheReposeStepPlusHalfACoinDoesNotFlow) {
    const float allowed = PileGrid::ReposeSlope;
    Layout layout = PairOfColumns({allowed - 0.125f, Open, 1}, {0.0f, Open, 0});
    EXPECT_EQ(layout.Pass(0, 0.25f, allowed), 0);
}

TEST(FlowJob, StepSlightlyAboveTheLimitMovesOneCoin) {
    const float allowed = PileGrid::ReposeSlope;
    Layout layout = PairOfColumns({allowed - 0.125f + 0.01f, Open, 1}, {0.0f, Open, 0});
    EXPECT_EQ(layout.Pass(0, 0.25f, allowed), 1);
    EXPECT_EQ(layout.counts[1], 1);
}

struct RoomCase {
    const char* name;
    float airSpaceInCoins;
    int expectedMoved;
};
void PrintTo(const RoomCase& room, std::ostream* out) {
    *out << room.name;
}

class FlowJobRoom : public ::testing::TestWithParam<RoomCase> {};

// The target's lower air space holds 2 coins; one coin standing well above it slides in only where a third fits,
// within a tolerance of a ten-thousandth of a coin. The source's raised floor keeps the coin from sliding back.
TEST_P(FlowJobRoom, TargetUnderASlabTakesOnlyWhatFits) {
    const RoomCase& room = GetParam();
    const float rise = 0.25f;
    const float ceiling = room.airSpaceInCoins * rise;
    Layout layout(2, {{{0.62f, Open, 1}},
                      {{0.0f, ceiling, 2}, {ceiling + 1.0f, Open, 0}},
                      {{Unreachable, Open, 0}},
                      {{Unreachable, Open, 0}}});
    EXPECT_EQ(layout.Pass(0, rise, 0.01f), room.expectedMoved);
    EXPECT_EQ(layout.layerCounts[1], 2 + room.expectedMoved);
    EXPECT_EQ(layout.layerCounts[2], 0);
}

INSTANTIATE_TEST_SUITE_P(AirSpaces, FlowJobRoom,
                         ::testing::Values(RoomCase{"AlmostThree", 2.999f, 0},
                                           RoomCase{"ThreeWithinTolerance", 2.99995f, 1},
                                           RoomCase{"RoomForThree", 3.2f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Column 1 holds 10 coins between two empty neighbours, 0 and 3 (column 2 is out of reach). Its two top coins
// (ids 9 and 8) go to whichever neighbour exchanges with it first.
TEST(FlowJob, EvenPassesVisitColumnZeroFirstAndOddPassesTheLastColumn) {
    const auto build = [] {
        return Layout(2, {{{0.0f, Open, 0}}, {{0.0f, Open, 10}}, {{Unreachable, Open, 0}}, {{0.0f, Open, 0}}});
    };
    Layout even = build();
    even.Pass(0, DefaultRise, DefaultPitch * PileGrid::ReposeSlope);
    EXPECT_EQ(even.Ids(0), (std::vector<int>{9, 8}));
    EXPECT_EQ(even.Ids(3), (std::vector<int>{7, 6}));

    Layout odd = build();
    odd.Pass(1, DefaultRise, DefaultPitch * PileGrid::ReposeSlope);
    EXPECT_EQ(odd.Ids(3), (std::vector<int>{9, 8}));
    EXPECT_EQ(odd.Ids(0), (std::vector<int>{7, 6}));
}

TEST(FlowJob, CoinsSlideIntoTheAirSpaceThatHoldsTheTopCoinsMiddle) {
    // Column 1 has a slab from 0.2 to 0.3; the top coin of column 0 (middle at 0.5225) faces the upper space.
    Layout layout(
        2,
        {{{0.0f, Open, 10}}, {{0.0f, 0.2f, 0}, {0.3f, Open, 0}}, {{Unreachable, Open, 0}}, {{Unreachable, Open, 0}}});
    // Excess 0.55 - 0.3 - 0.153093 = 0.0969: one coin.
    EXPECT_EQ(layout.Pass(0, DefaultRise, DefaultPitch * PileGrid::ReposeSlope), 1);
    EXPECT_EQ(layout.layerCounts[1], 0);
    EXPECT_EQ(layout.layerCounts[2], 1);
}

// Columns of uneven heights, a band of them under a slab, so that the flow runs for many passes.
Layout UnevenPile() {
    constexpr int size = 16;
    std::vector<std::vector<Layout::Space>> columns;
    for (int c = 0; c < size * size; ++c) {
        const int coins = 5 + (c * 37) % 25;
        if (c % size >= 5 && c % size < 8) {
            columns.push_back({{0.0f, 0.5f, std::min(coins, 9)}, {0.8f, Open, coins / 2}});
        } else {
            columns.push_back({{0.0f, Open, coins}});
        }
    }
    return Layout(size, columns);
}

TEST(FlowJob, SkippingPairsThatDidNotChangeSinceTheLastPassGivesEveryPassOfAFullVisit) {
    Layout skipping = UnevenPile();
    Layout full = UnevenPile();
    std::uint64_t lastPassStart = 0;
    int moving = 0;
    for (int pass = 0; pass < 80; ++pass) {
        if (pass % 9 == 4) {
            // Coins taken between passes, as a scoop does.
            for (const int column : {20, 21, 100, 101, 102, 200}) {
                skipping.TakeTop(column);
                full.TakeTop(column);
            }
        }
        const std::uint64_t passStart = skipping.store.Changes();
        const int moved = skipping.Pass(pass, DefaultRise, DefaultPitch * PileGrid::ReposeSlope, lastPassStart);
        lastPassStart = passStart;
        ASSERT_EQ(moved, full.Pass(pass, DefaultRise, DefaultPitch * PileGrid::ReposeSlope)) << "pass " << pass;
        moving += moved > 0 ? 1 : 0;
        ASSERT_EQ(skipping.counts, full.counts) << "pass " << pass;
        ASSERT_EQ(skipping.layerCounts, full.layerCounts) << "pass " << pass;
        for (int column = 0; column < full.size * full.size; ++column) {
            ASSERT_EQ(skipping.Ids(column), full.Ids(column)) << "pass " << pass << ", column " << column;
        }
    }
    EXPECT_GT(moving, 10) << "the pile should flow for many passes, and again after the coins taken";
}

} // namespace
} // namespace velmora
