/*
 * Converts older coin stocks into the granular pile and checks that no coin is lost or invented.
 * One group of tests feeds per-cell density strings to the legacy migration, which reports refusal
 * by returning false and logging a warning; the other runs the carpet migration on a dug pile,
 * which refuses by throwing. In both, the coins left and the coins collected have to add up, so
 * most inputs are built around that sum.
 */
#include "coins/PileMigrations.h"

#include "coins/CoinHeightfield.h"
#include "coins/DensityString.h"

#include "coins/PileStringFixture.h"
#include "coins/PileTestSupport.h"
#include "coins/WarningRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Every coin id of the pile, sorted.
std::vector<std::int32_t> SortedIds(const GranularPileModel& pile) {
    // Reads the ids from the captured string through the test's own decoder. Sorting drops which
    // column held a coin, so two results compare equal whenever the same coins exist, wherever
    // they lie.
    std::vector<std::int32_t> ids;
    for (const test::ColumnRecord& column : test::Decode(pile.Capture()).columns) {
        ids.insert(ids.end(), column.ids.begin(), column.ids.end());
    }
    std::ranges::sort(ids);
    return ids;
}

TEST(PileMigrations, ADugHeightfieldBecomesAPileWithTheSameCoinsPerCell) {
    CoinHeightfield field;
    field.SetUp();
    field.RemoveSphere(FieldFrame{}, field.CellSurfacePosition(6, 20), 3.0f, 400, 30'000);
    field.RemoveSphere(FieldFrame{}, field.CellSurfacePosition(25, 5), 1.5f, 900, 9'000);
    // Whatever the two digs took, collected plus remaining is 1,000,000, the sum the migration
    // requires.
    const int collected = 1'000'000 - field.TotalRemaining();
    GranularPileModel pile = test::DefaultPile();
    const int revision = pile.Revision();

    ASSERT_TRUE(PileMigrations::MigrateLegacyDensity(pile, field.Settings(), field.EncodeDensity(), collected));

    EXPECT_EQ(pile.Remaining(), field.TotalRemaining());
    EXPECT_NE(pile.Revision(), revision);
    EXPECT_NO_THROW(pile.ValidateInventory());
    // Each cell's coins are shared by the columns over it, the earlier columns taking the odd coins.
    std::vector<std::vector<int>> perCell(static_cast<std::size_t>(field.CellCount()));
    for (int column = 0; column < 56 * 56; ++column) {
        // Columns are visited in ascending order, so each cell's shares are stored in column
        // order, which the sortedness check below relies on.
        perCell[static_cast<std::size_t>(PileMigrations::LegacyCell(pile, field.Settings(), column))].push_back(
            pile.Counts()[static_cast<std::size_t>(column)]);
    }
    for (int cell = 0; cell < field.CellCount(); ++cell) {
        const std::vector<int>& shares = perCell[static_cast<std::size_t>(cell)];
        ASSERT_FALSE(shares.empty()) << "every cell of the vault lies under a column";
        // A cell with 11 coins under four columns should give 3, 3, 3, 2: the sum is kept, the
        // shares never rise, and first and last differ by at most one.
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), field.RemainingCoins()[cell]) << cell;
        EXPECT_TRUE(std::ranges::is_sorted(shares, std::greater<>())) << cell;
        EXPECT_LE(shares.front() - shares.back(), 1) << cell;
    }
    // Fresh ids, numbered column by column.
    std::vector<std::int32_t> expected(static_cast<std::size_t>(pile.Remaining()));
    std::iota(expected.begin(), expected.end(), 0);
    // After sorting, this proves that the ids are exactly 0 to Remaining() - 1, with no gap and no
    // repeat.
    EXPECT_EQ(SortedIds(pile), expected);
}

// Cells not listed hold zero. Indices must be below `cells`, as they are not checked, and a cell
// listed twice keeps its last count.
std::string DensityOf(int cells, std::initializer_list<std::pair<int, int>> filled) {
    std::vector<int> counts(static_cast<std::size_t>(cells), 0);
    for (const auto& [cell, count] : filled) {
        counts[static_cast<std::size_t>(cell)] = count;
    }
    return DensityString::Encode(counts);
}

TEST(PileMigrations, LegacyDensityIsRefusedWhenTheCoinsDoNotAddUp) {
    GranularPileModel pile = test::SmallPile(8, 6);
    const std::string before = pile.Capture();
    const CoinHeightfieldSettings vault;
    test::WarningRecorder log;

    // 999,999 coins with none collected is one short of a million.
    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, vault, DensityOf(1024, {{0, 999'999}}), 0));
    EXPECT_NE(log.Last().find("do not add up"), std::string::npos) << log.Last();
    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, vault, DensityOf(1024, {{0, 10}}), -5));
    // -1 + 1 + 1,000,000 gives the right total, so the negative cell alone has to cause the
    // refusal.
    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, vault, DensityOf(1024, {{0, -1}, {1, 1}}), 1'000'000));
    // 10 + 999,990 is a million again; here the string is one cell short of the 1024 used above.
    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, vault, DensityOf(1023, {{0, 10}}), 999'990));
    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, vault, "@@@@", 999'990));
    // 500 coins fit no pile of 384.
    const int underColumnZero = PileMigrations::LegacyCell(pile, vault, 0);
    // 500 + 999,500 passes the sum, and the cell lies under column 0, so the pile's capacity of 8
    // * 8 * 6 = 384 is what stops it.
    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, vault, DensityOf(1024, {{underColumnZero, 500}}), 999'500));
    EXPECT_NE(log.Last().find("Invalid inventory total."), std::string::npos) << log.Last();
    // The capture is identical after six refusals, so a refused migration leaves the pile as it
    // was.
    EXPECT_EQ(pile.Capture(), before);
}

TEST(PileMigrations, ACellWithCoinsButNoColumnOverItIsRefused) {
    GranularPileModel pile = test::SmallPile(8, 6);
    CoinHeightfieldSettings fine;
    fine.gridSizeX = 64;
    fine.gridSizeZ = 64;
    std::vector<bool> covered(64 * 64, false);
    for (int column = 0; column < 64; ++column) {
        covered[static_cast<std::size_t>(PileMigrations::LegacyCell(pile, fine, column))] = true;
    }
    // 64 columns can cover at most 64 of the 4096 cells, so a bare cell is sure to be found.
    const int bare = static_cast<int>(std::ranges::find(covered, false) - covered.begin());
    test::WarningRecorder log;

    EXPECT_FALSE(PileMigrations::MigrateLegacyDensity(pile, fine, DensityOf(64 * 64, {{bare, 10}}), 999'990));
    EXPECT_NE(log.Last().find("no pile column"), std::string::npos) << log.Last();
}

TEST(PileMigrations, CarpetMigrationKeepsEveryRemainingCoinAndSettles) {
    GranularPileModel pile = test::SmallPile(16, 24);
    // A pit dug in one corner, a trench along a row.
    int collected = 0;
    for (int z = 0; z < 5; ++z) {
        for (int x = 0; x < 5; ++x) {
            // Asking for 1000 takes whatever the layer has, so the returned count is added rather
            // than the request.
            collected += pile.ExtractLayerTopRange(pile.LayerStart(x + z * 16), 1000);
        }
    }
    for (int x = 0; x < 16; ++x) {
        collected += pile.ExtractLayerTopRange(pile.LayerStart(x + 10 * 16), 12);
    }
    // Settling comes before the ids and the total are recorded, so they describe the pile exactly
    // as the migration receives it.
    pile.SettleForSpawn();
    const std::vector<std::int32_t> ids = SortedIds(pile);
    const int remaining = pile.Remaining();

    PileMigrations::MigrateToCarpet(pile, CoinHeightfieldSettings{}, collected);

    EXPECT_EQ(pile.Remaining(), remaining);
    EXPECT_EQ(SortedIds(pile), ids);
    EXPECT_NO_THROW(pile.ValidateInventory());
    EXPECT_EQ(test::Sum(pile.Counts()), remaining);
    // An inventory tick that moves nothing shows that the migrated pile was already at rest.
    pile.TickInventory();
    EXPECT_EQ(pile.LastMoved(), 0) << "settled";
}

TEST(PileMigrations, CarpetMigrationNeedsTheCollectedCountOfThePile) {
    GranularPileModel pile = test::SmallPile(8, 6);
    ASSERT_EQ(pile.ExtractLayerTopRange(0, 4), 4);
    // Four coins were taken, so 5 and 3 miss by one on either side and -1 is impossible. The same
    // pile goes through all three refusals and must still accept 4 afterwards.
    for (const int collected : {5, 3, -1}) {
        try {
            PileMigrations::MigrateToCarpet(pile, CoinHeightfieldSettings{}, collected);
            FAIL() << collected << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), "Carpet migration requires matching collected stock.");
        }
    }
    EXPECT_NO_THROW(PileMigrations::MigrateToCarpet(pile, CoinHeightfieldSettings{}, 4));
}

} // namespace
} // namespace velmora
