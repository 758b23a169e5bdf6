/*
 * Checks how a granular coin pile is built, queried, emptied and refilled. Coins stand in columns
 * on a square grid whose odd rows are shifted; a column has one or more air spaces, and each air
 * space is a layer with its own coin count and a block of ShellLayers shown poses. A typical test
 * finds a layer through LayerStart, changes it, and compares counts, Remaining and Revision with
 * values noted beforehand. ValidateInventory then has to accept the result without throwing. Poses
 * lag behind extraction, so the tests that compare them depend on when the poses are read.
 */
#include "coins/GranularPileModel.h"

#include "coins/PileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::ColumnAt;
using test::DefaultPile;
using test::SmallPile;
using test::Sum;

// One set of constructor arguments, in the constructor's own order, that must be refused.
struct LimitCase {
    const char* name;
    int size;
    float pitch;
    float rise;
    int initialCoins;
    int firstId;
};
// gtest finds this by argument-dependent lookup, so a failing case prints its name instead of the
// raw bytes of the struct. It must stay in the struct's own namespace for that.
void PrintTo(const LimitCase& limit, std::ostream* out) {
    *out << limit.name;
}

class GranularPileModelLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(GranularPileModelLimits, ConstructorRejectsArgumentsOutOfRange) {
    const LimitCase& limit = GetParam();
    EXPECT_THROW(GranularPileModel(limit.size, limit.pitch, limit.rise, limit.initialCoins, limit.firstId),
                 std::out_of_range);
}

// Each case bends one argument of a pile that does build (8, 0.245, 0.055, 384, 0). Where the size
// changes, the coin count follows it (6 * 49 for size 7), so that only the named limit can be the
// cause. With 384 coins, a first id of 1,000,000 - 384 + 1 would make the last id 1,000,000, one
// past the highest allowed, 999,999. The names become test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Limits, GranularPileModelLimits,
                         ::testing::Values(LimitCase{"SizeSeven", 7, 0.245f, 0.055f, 6 * 49, 0},
                                           LimitCase{"SizeOneHundredTwentyNine", 129, 0.245f, 0.055f, 6 * 129 * 129, 0},
                                           LimitCase{"FewerThanSixCoinsPerColumn", 8, 0.245f, 0.055f, 6 * 64 - 1, 0},
                                           LimitCase{"MoreThanTheGoal", 8, 0.245f, 0.055f, 1'000'001, 0},
                                           LimitCase{"NegativeFirstId", 8, 0.245f, 0.055f, 384, -1},
                                           LimitCase{"IdsBeyondTheGoal", 8, 0.245f, 0.055f, 384, 1'000'000 - 384 + 1},
                                           LimitCase{"ZeroPitch", 8, 0.0f, 0.055f, 384, 0},
                                           LimitCase{"NegativeRise", 8, 0.245f, -0.055f, 384, 0},
                                           LimitCase{"NotANumberPitch", 8, std::numeric_limits<float>::quiet_NaN(),
                                                     0.055f, 384, 0},
                                           // A coin taller than twice the repose step (0.01 * tan 32) could hop between
                                           // two columns for ever; such a pile would never settle.
                                           LimitCase{"CoinsTooTallToSettle", 8, 0.01f, 0.055f, 384, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The accepting side of two limits tested above: 384 is exactly 6 * 64 coins, and the ids run from
// 999,616 to 999,999. Moving either bound by one must break this test or its rejecting partner.
TEST(GranularPileModel, AcceptsSixCoinsPerColumnAndTheLastIds) {
    const GranularPileModel pile(8, 0.245f, 0.055f, 384, 1'000'000 - 384);
    EXPECT_EQ(pile.Remaining(), 384);
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, GeometryMustHaveOneStartPerColumnPlusOne) {
    // An 8 x 8 grid has 64 columns, so a geometry for 64 columns fits and one for 63 does not.
    EXPECT_NO_THROW(GranularPileModel(8, 0.245f, 0.055f, 384, 0, std::nullopt, PileSupportGeometry::SingleSurface(64)));
    try {
        GranularPileModel(8, 0.245f, 0.055f, 384, 0, std::nullopt, PileSupportGeometry::SingleSurface(63));
        // Reached only if the constructor did not throw. FAIL records the failure and returns from
        // the test. The try block is used instead of EXPECT_THROW because the message has to be
        // compared as well as the type.
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Geometry does not match grid.");
    }
}

TEST(GranularPileModel, SupportHeightsAreCheckedLikeAirSpaces) {
    std::vector<float> supports(64, 0.0f);
    // One bad height among 64 is enough to refuse the grid. Its length is right, so the error must
    // come from the check of the layer and not from the check of the grid.
    supports[10] = -0.5f;
    try {
        GranularPileModel(8, 0.245f, 0.055f, 384, 0, std::span<const float>(supports));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid pile layer.");
    }
    // The heights themselves are valid here and only the count is one short, which has to give the
    // other message.
    const std::vector<float> tooFew(63, 0.0f);
    try {
        GranularPileModel(8, 0.245f, 0.055f, 384, 0, std::span<const float>(tooFew));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid support grid.");
    }
}

TEST(GranularPileModel, DefaultPileHoldsEveryCoinOnceInOneLayerPerColumn) {
    const GranularPileModel pile = DefaultPile();
    // 3136 is 56 * 56. With a single air space per column, the number of layers equals the number
    // of columns, and both sums must reach the same million coins.
    EXPECT_EQ(pile.Counts().size(), 3136u);
    EXPECT_EQ(pile.LayerCount(), 3136);
    EXPECT_EQ(Sum(pile.Counts()), 1'000'000);
    EXPECT_EQ(Sum(pile.LayerCounts()), 1'000'000);
    EXPECT_EQ(pile.Remaining(), 1'000'000);
    EXPECT_NEAR(pile.PackedRise(), 0.055f, 1e-6f);
    EXPECT_TRUE(pile.IsCreated());
    EXPECT_NO_THROW(pile.ValidateInventory());
}

// A grid whose floor varies by column. The floor is a plain function pointer, so the lambdas that
// fill it cannot capture anything; column and size are handed in instead.
struct CarpetCase {
    const char* name;
    int size;
    int initialCoins;
    // Floor height of column i, local units.
    float (*floor)(int column, int size);
};
void PrintTo(const CarpetCase& carpet, std::ostream* out) {
    *out << carpet.name;
}

class GranularPileModelCarpet : public ::testing::TestWithParam<CarpetCase> {};

TEST_P(GranularPileModelCarpet, DistributionSumsToTheInitialCount) {
    const CarpetCase& carpet = GetParam();
    std::vector<float> supports;
    // Columns are numbered row by row, so c % size is the x of a column and c / size its row. The
    // constructor wants one height for each column in this order.
    for (int c = 0; c < carpet.size * carpet.size; ++c) {
        supports.push_back(carpet.floor(c, carpet.size));
    }
    const GranularPileModel pile(carpet.size, 0.245f, 0.055f, carpet.initialCoins, 0, std::span<const float>(supports));
    EXPECT_EQ(Sum(pile.LayerCounts()), carpet.initialCoins);
    EXPECT_EQ(pile.Remaining(), carpet.initialCoins);
    EXPECT_NO_THROW(pile.ValidateInventory());
}

// OddCount has 17 coins more than 40 per column, so the remainder must be shared out and not lost.
// In FloorAboveTheCarpetTop, 86 of the 256 columns have their floor at 20. Even if the 2560 coins
// all lay on the other 170 columns, they would make stacks of about 15 coins, or 0.83 high, far
// below those raised floors.
INSTANTIATE_TEST_SUITE_P(Carpets, GranularPileModelCarpet,
                         ::testing::Values(CarpetCase{"SmallestGrid", 8, 384, [](int, int) { return 0.0f; }},
                                           CarpetCase{"OddCount", 24, 24 * 24 * 40 + 17, [](int, int) { return 0.0f; }},
                                           CarpetCase{
                                               "RaisedStep", 32, 32 * 32 * 50,
                                               [](int c, int size) { return c % size < size / 2 ? 0.0f : 1.5f; }},
                                           CarpetCase{"FloorAboveTheCarpetTop", 16, 16 * 16 * 10,
                                                      [](int c, int) { return c % 3 == 0 ? 20.0f : 0.0f; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GranularPileModel, SlabLayersHoldAtMostTheirAirSpace) {
    // Lower air spaces 0.3 high hold 5 coins of 0.055 at most; the rest of the carpet lies on the slabs.
    const GranularPileModel pile(12, 0.245f, 0.055f, 12 * 12 * 30, 0, std::nullopt,
                                 test::TwoSpaceGeometry(12, 0.3f, 0.5f));
    EXPECT_EQ(Sum(pile.LayerCounts()), 12 * 12 * 30);
    // Each column has two layers here, the lower one first, so the even indices are the lower air
    // spaces. Five coins reach 0.275 and fit below 0.3; a sixth would reach 0.33.
    for (int layer = 0; layer < pile.LayerCount(); layer += 2) {
        EXPECT_LE(pile.LayerCounts()[static_cast<std::size_t>(layer)] * pile.PackedRise(), 0.3f + 1e-4f);
    }
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, FootprintOfTheDefaultGrid) {
    const GranularPileModel pile = SmallPile(56, 6);
    // Rows lie closer together than columns: 0.245 * sqrt(3) / 2 = 0.2121762. The width is 56
    // pitches plus the half pitch by which odd rows stick out, 13.72 + 0.1225 = 13.8425. The depth
    // is 56 row pitches, 11.88187.
    EXPECT_NEAR(pile.RowPitch(), 0.2121762f, 1e-6f);
    EXPECT_NEAR(pile.Width(), 13.8425f, 1e-4f);
    EXPECT_NEAR(pile.Depth(), 11.88187f, 1e-4f);
}

struct CentreCase {
    int column;
    float x;
    float z;
};
void PrintTo(const CentreCase& centre, std::ostream* out) {
    *out << "column " << centre.column;
}

class GranularPileModelCentres : public ::testing::TestWithParam<CentreCase> {};

// Checks that Center and TryCell are inverses of each other. Column 0 lies half a pitch inside the
// left edge: -13.8425 / 2 + 0.1225 = -6.79875. Column 57 adds one pitch and the half-pitch shift
// of its row, which gives -6.43125.
TEST_P(GranularPileModelCentres, ColumnCentresAndTheCellsThatHoldThem) {
    // Built once and shared by the cases of this suite, which only read it.
    static const GranularPileModel pile = SmallPile(56, 6);
    const CentreCase& centre = GetParam();
    const engine::Vector3 at = pile.Center(centre.column);
    EXPECT_NEAR(at.x, centre.x, 1e-4f);
    EXPECT_NEAR(at.z, centre.z, 1e-4f);
    // Starts at a value that is no column, so the check below passes only if TryCell wrote the
    // index.
    int index = -1;
    EXPECT_TRUE(pile.TryCell({centre.x, 0.0f, centre.z}, index));
    EXPECT_EQ(index, centre.column);
}

// Column 57 is x 1 of the odd row 1, shifted half a pitch towards +x.
INSTANTIATE_TEST_SUITE_P(DefaultGrid, GranularPileModelCentres,
                         ::testing::Values(CentreCase{0, -6.79875f, -5.83485f}, CentreCase{57, -6.43125f, -5.62267f},
                                           CentreCase{3135, 6.79875f, 5.83485f}),
                         [](const auto& info) { return "Column" + std::to_string(info.param.column); });

TEST(GranularPileModel, TryCellJustLeftOfAnOddRowIsOutsideButStillWritesAnIndex) {
    const GranularPileModel pile = SmallPile(56, 6);
    // Column 56 (x 0, row 1) is centred at -6.67625 and starts half a pitch to its left, at -6.79875.
    int index = 123456;
    // The point is 0.00125 left of the row's first cell, yet still right of the grid's own left
    // edge at -6.92125, so a test against the full width alone would let it in. Since the index is
    // written on failure too, callers have to go by the returned bool.
    EXPECT_FALSE(pile.TryCell({-6.80f, 0.0f, -5.62267f}, index));
    EXPECT_NE(index, 123456);
    EXPECT_TRUE(pile.TryCell({-6.79f, 0.0f, -5.62267f}, index));
    EXPECT_EQ(index, 56);
}

// In C++, converting a float to int is undefined when the value does not fit, and NaN fails
// ordinary comparisons. Both kinds of point must therefore come back as outside the grid.
TEST(GranularPileModel, TryCellRejectsFarAndNotANumberPoints) {
    const GranularPileModel pile = SmallPile(8, 6);
    int index = 0;
    EXPECT_FALSE(pile.TryCell({1e30f, 0.0f, 0.0f}, index));
    EXPECT_FALSE(pile.TryCell({0.0f, 0.0f, -1e30f}, index));
    EXPECT_FALSE(pile.TryCell({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}, index));
}

TEST(GranularPileModel, FindLayerMatchesTheUpperOfTwoTouchingAirSpacesWithinATolerance) {
    const GranularPileModel touching(8, 0.245f, 0.055f, 64 * 30, 0, std::nullopt,
                                     test::TwoSpaceGeometry(8, 1.0f, 1.0f));
    const int column = 9;
    const int lower = touching.LayerStart(column);
    // Height 1.0 is both the ceiling of the lower space and the floor of the upper one, and the
    // upper one wins. Below the lowest floor, a point still counts down to about 0.001 and gives
    // -1 beyond that.
    EXPECT_EQ(touching.FindLayer(column, 1.0f), lower + 1);
    EXPECT_EQ(touching.FindLayer(column, 0.5f), lower);
    EXPECT_EQ(touching.FindLayer(column, -0.0009f), lower);
    EXPECT_EQ(touching.FindLayer(column, -0.0011f), -1);

    const GranularPileModel slab(8, 0.245f, 0.055f, 64 * 30, 0, std::nullopt, test::TwoSpaceGeometry(8, 1.0f, 2.0f));
    // With a slab from 1.0 to 2.0, the same tolerance reaches into the slab from both sides. The
    // middle of the slab belongs to no layer.
    EXPECT_EQ(slab.FindLayer(column, 1.0009f), lower);
    EXPECT_EQ(slab.FindLayer(column, 1.5f), -1);
    EXPECT_EQ(slab.FindLayer(column, 1.9991f), lower + 1);
}

TEST(GranularPileModel, ExtractTopOfAnEmptyColumnGivesNothingAndAnAllZeroPose) {
    GranularPileModel pile = SmallPile(8, 6);
    const int column = 20;
    const int layer = pile.LayerStart(column);
    // More coins are asked for than the layer holds, which empties it whatever its exact count is.
    pile.ExtractLayerTopRange(layer, 1000);
    const int revision = pile.Revision();
    GranularCoinPose coin = GranularCoinPose::Empty();
    // A position other than zero, so that the checks below prove the failed call cleared the pose.
    // The cleared id 0 is also a valid coin id and the cleared rotation is no unit quaternion, so
    // only the returned bool tells whether a coin was taken.
    coin.Position = {1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(pile.ExtractTop(column, coin));
    EXPECT_EQ(coin.Id, 0);
    EXPECT_EQ(coin.Position, engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(coin.Rotation, engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pile.Revision(), revision);
}

TEST(GranularPileModel, ExtractTopTakesTheShownTopCoinOfTheColumn) {
    GranularPileModel pile = SmallPile(8, 6);
    const int column = 27;
    const int layer = pile.LayerStart(column);
    // A layer's shown poses start at layer * ShellLayers with the top coin first. The pose is
    // copied before the extraction so that it stays as it was shown.
    const GranularCoinPose shown = pile.Poses()[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers)];
    const int revision = pile.Revision();
    GranularCoinPose coin;
    ASSERT_TRUE(pile.ExtractTop(column, coin));
    EXPECT_EQ(coin.Id, shown.Id);
    EXPECT_EQ(coin.Position, shown.Position);
    // The expected rotation is worked out from the id alone, so a coin taken from the pile has a
    // rotation that can be found again without the pile.
    EXPECT_EQ(coin.Rotation, GranularFlowSystem::Rotation(shown.Id));
    EXPECT_EQ(pile.Remaining(), pile.InitialCoins() - 1);
    EXPECT_EQ(pile.Revision(), revision + 1);
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, ExtractTopTakesFromTheHighestLayerWithCoins) {
    GranularPileModel pile(8, 0.245f, 0.055f, 64 * 30, 0, std::nullopt, test::TwoSpaceGeometry(8, 0.3f, 0.5f));
    const int column = 18;
    const int upper = pile.LayerStart(column) + 1;
    ASSERT_GT(pile.LayerCounts()[static_cast<std::size_t>(upper)], 0);
    const int lowerCount = pile.LayerCounts()[static_cast<std::size_t>(upper - 1)];
    GranularCoinPose coin;
    ASSERT_TRUE(pile.ExtractTop(column, coin));
    // The poses are read after the extraction and still show the coin just taken, because
    // extraction does not refresh them. Refreshing the poses before this line would put the next
    // coin in the slot and break the comparison.
    EXPECT_EQ(coin.Id, pile.Poses()[static_cast<std::size_t>(upper * GranularPileModel::ShellLayers)].Id);
    EXPECT_EQ(pile.LayerCounts()[static_cast<std::size_t>(upper - 1)], lowerCount);
}

TEST(GranularPileModel, ExtractLayerTopRangeTakesAtMostTheLayersCoins) {
    GranularPileModel pile = SmallPile(8, 20);
    const int layer = 30;
    // Leaves exactly 7 coins, whatever share of the carpet this column was given.
    pile.ExtractLayerTopRange(layer, pile.LayerCounts()[static_cast<std::size_t>(layer)] - 7);
    ASSERT_EQ(pile.LayerCounts()[static_cast<std::size_t>(layer)], 7);
    const int revision = pile.Revision();
    EXPECT_EQ(pile.ExtractLayerTopRange(layer, 1000), 7);
    EXPECT_EQ(pile.LayerCounts()[static_cast<std::size_t>(layer)], 0);
    // A range extraction counts one revision for each coin taken, not one for the call.
    // DislodgeLayer and SetEndingFill differ in this: they count one for the whole call.
    EXPECT_EQ(pile.Revision(), revision + 7);
    EXPECT_EQ(pile.ExtractLayerTopRange(layer, 1000), 0);
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, ExtractionWithBadArgumentsChangesNothing) {
    GranularPileModel pile = SmallPile(8, 6);
    const int revision = pile.Revision();
    GranularCoinPose coin;
    // The indices tried are the nearest ones outside each range: -1, and 64 or LayerCount(), one
    // past the last. Zero and negative amounts are refused as well. An unchanged revision shows
    // that no refused call touched the pile.
    EXPECT_FALSE(pile.ExtractTop(-1, coin));
    EXPECT_FALSE(pile.ExtractTop(64, coin));
    EXPECT_FALSE(pile.ExtractLayerTop(-1, coin));
    EXPECT_FALSE(pile.ExtractLayerTop(pile.LayerCount(), coin));
    EXPECT_EQ(pile.ExtractLayerTopRange(-1, 5), 0);
    EXPECT_EQ(pile.ExtractLayerTopRange(pile.LayerCount(), 5), 0);
    EXPECT_EQ(pile.ExtractLayerTopRange(3, 0), 0);
    EXPECT_EQ(pile.ExtractLayerTopRange(3, -4), 0);
    EXPECT_FALSE(pile.ExtractExposedCoin(-1, 0, coin));
    EXPECT_FALSE(pile.ExtractExposedCoin(pile.LayerCount(), 0, coin));
    EXPECT_EQ(pile.Revision(), revision);
    EXPECT_EQ(pile.Remaining(), 384);
}

TEST(GranularPileModel, ExtractExposedCoinTakesAShownCoinByIdAndNoOther) {
    GranularPileModel pile = SmallPile(8, 12);
    const int layer = 21;
    const std::size_t slot = static_cast<std::size_t>(layer * GranularPileModel::ShellLayers);
    // Slot + 2 is the third coin from the top, so the extraction has to go by id and cannot simply
    // take the top coin.
    const GranularCoinPose second = pile.Poses()[slot + 2];
    const int revision = pile.Revision();
    GranularCoinPose coin;
    ASSERT_TRUE(pile.ExtractExposedCoin(layer, second.Id, coin));
    EXPECT_EQ(coin.Id, second.Id);
    EXPECT_EQ(coin.Position, second.Position);
    EXPECT_EQ(pile.Revision(), revision + 1);
    EXPECT_EQ(pile.Remaining(), pile.InitialCoins() - 1);

    // A coin of another layer is not shown on this one.
    const int elsewhere = pile.Poses()[slot + GranularPileModel::ShellLayers].Id;
    EXPECT_FALSE(pile.ExtractExposedCoin(layer, elsewhere, coin));
    EXPECT_EQ(pile.Remaining(), pile.InitialCoins() - 1);
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, ExtractExposedCoinSnapsStalePosesBeforeLooking) {
    GranularPileModel pile = SmallPile(8, 12);
    const int layer = 21;
    const std::size_t slot = static_cast<std::size_t>(layer * GranularPileModel::ShellLayers);
    // The coin one below the top, which becomes the top once the first extraction is done. The
    // poses still show the old top at that moment, so the pose revision must rise by one before
    // the id is looked up.
    const int nextTop = pile.Poses()[slot + 1].Id;
    GranularCoinPose coin;
    ASSERT_TRUE(pile.ExtractLayerTop(layer, coin));
    const int poseRevision = pile.PoseRevision();
    ASSERT_TRUE(pile.ExtractExposedCoin(layer, nextTop, coin));
    EXPECT_EQ(pile.PoseRevision(), poseRevision + 1);
    EXPECT_EQ(coin.Id, nextTop);
}

TEST(GranularPileModel, DislodgeLayerMovesCoinsIntoTheNeighboursAirSpace) {
    GranularPileModel pile = SmallPile(8, 12);
    const int from = ColumnAt(3, 3, 8);
    const int to = ColumnAt(4, 3, 8);
    const int source = pile.LayerStart(from);
    const int before = pile.Counts()[static_cast<std::size_t>(to)];
    const int revision = pile.Revision();
    // The first argument is a layer and the second a column: the model itself picks the target
    // layer in that column. All three coins move under one revision, and the total stays the same.
    pile.DislodgeLayer(source, to, 3);
    EXPECT_EQ(pile.Counts()[static_cast<std::size_t>(to)], before + 3);
    EXPECT_EQ(pile.Revision(), revision + 1);
    EXPECT_EQ(pile.Remaining(), pile.InitialCoins());
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, DislodgeLayerMovesNothingToItsOwnColumnOrWhereNoAirSpaceHoldsItsSurface) {
    // Column 19 has a low air space up to 0.3 and its open one from 2.5, above the carpet's top of about 0.55:
    // the surfaces of its neighbours lie in its slab.
    const int walled = ColumnAt(3, 2, 8);
    // The target column is 19 = 3 + 2 * 8, and the source is its left neighbour in the same row.
    GranularPileModel pile(8, 0.245f, 0.055f, 64 * 10, 0, std::nullopt, test::GeometryOf(8, [walled](int column) {
                               return column == walled ? std::vector<test::AirSpace>{{0.0f, 0.3f}, {2.5f, test::Open}}
                                                       : std::vector<test::AirSpace>{{0.0f, test::Open}};
                           }));
    const int source = pile.LayerStart(ColumnAt(2, 2, 8));
    // Guards the premise of the test. If the source surface lay within 0.3 plus the 0.001
    // tolerance, the lower air space would match it and coins could rightly move.
    ASSERT_GT(pile.LayerCenter(source).y, 0.3f + 0.001f);
    const int revision = pile.Revision();
    pile.DislodgeLayer(source, ColumnAt(2, 2, 8), 5);
    pile.DislodgeLayer(source, walled, 5);
    pile.DislodgeLayer(source, -1, 5);
    pile.DislodgeLayer(source, 64, 5);
    pile.DislodgeLayer(-1, walled, 5);
    EXPECT_EQ(pile.Revision(), revision);
    // The column's total equals the count of its lower layer, so its upper air space holds no
    // coins.
    EXPECT_EQ(pile.Counts()[static_cast<std::size_t>(walled)],
              pile.LayerCounts()[static_cast<std::size_t>(pile.LayerStart(walled))]);
}

TEST(GranularPileModel, SetEndingFillEmptiesAndRestoresTheInitialLayers) {
    GranularPileModel pile = SmallPile(12, 20);
    const std::vector<int> initial(pile.LayerCounts().begin(), pile.LayerCounts().end());
    const int revision = pile.Revision();

    // Emptying the whole pile counts as one revision, and asking for the same fill again returns
    // false and counts none. The initial counts were copied first, because LayerCounts shows the
    // current state.
    EXPECT_TRUE(pile.SetEndingFill(0.0f));
    EXPECT_EQ(Sum(pile.LayerCounts()), 0);
    EXPECT_EQ(pile.Remaining(), 0);
    EXPECT_EQ(pile.Revision(), revision + 1);
    EXPECT_FALSE(pile.SetEndingFill(0.0f));
    EXPECT_EQ(pile.Revision(), revision + 1);

    EXPECT_TRUE(pile.SetEndingFill(1.0f));
    EXPECT_EQ(std::vector<int>(pile.LayerCounts().begin(), pile.LayerCounts().end()), initial);
    EXPECT_EQ(pile.Remaining(), pile.InitialCoins());
    // Refilled columns number their coins from their initial first id, so every id is still unique.
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModel, SetEndingFillNeverFlows) {
    GranularPileModel pile = SmallPile(12, 20);
    ASSERT_TRUE(pile.SetEndingFill(0.5f));
    const int revision = pile.Revision();
    // A cut at half height could leave steps that would normally slide. The tick must still move
    // nothing, so the cut pile keeps its shape, with no layer surface above half the initial
    // surface height.
    pile.TickInventory();
    EXPECT_EQ(pile.LastMoved(), 0);
    EXPECT_EQ(pile.Revision(), revision);
    for (int layer = 0; layer < pile.LayerCount(); ++layer) {
        EXPECT_LE(pile.LayerCenter(layer).y, 0.5f * pile.InitialSurfaceHeight() + 1e-5f);
    }
}

TEST(GranularPileModel, DisposedPileNoLongerTicksOrGivesCoins) {
    GranularPileModel pile = SmallPile(8, 6);
    pile.Dispose();
    // A second Dispose must do no harm. After it, ticks have no effect and the extraction and fill
    // calls report failure through their usual return values, so callers need not ask IsCreated
    // first.
    pile.Dispose();
    EXPECT_FALSE(pile.IsCreated());
    pile.Tick(1.0f / 30.0f);
    pile.TickInventory();
    GranularCoinPose coin;
    EXPECT_FALSE(pile.ExtractTop(0, coin));
    EXPECT_EQ(pile.ExtractLayerTopRange(0, 5), 0);
    EXPECT_FALSE(pile.SetEndingFill(1.0f));
}

} // namespace
} // namespace velmora
