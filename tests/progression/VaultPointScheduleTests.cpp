/*
 * Checks the conversion between collected coins and skill points in both directions. Up to 125
 * points, at 900,000 coins, the capped and open schedules share one table. Past that the capped
 * one stops, while the open one adds a point per 25,704 coins until the tree's total cost is
 * reached. The PointsAt functions return the points and write two outputs: the coins beyond the
 * last threshold and the full size of the current step. The last test confirms that the three
 * catalogs give the same kind of answers.
 */
#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/V11SkillCatalog.h"
#include "progression/VaultPointSchedule.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One row: the coins that must have been collected in total to own this many points.
struct ThresholdCase {
    std::int32_t points;
    std::int32_t coins;
};

// Entries of the design's threshold table, including both places where the step falls back.
constexpr ThresholdCase TableEntries[] = {
    {0, 0},       {1, 25},       {2, 60},       {9, 980},      {12, 1780},    {13, 1980},
    {14, 2200},   {40, 12970},   {41, 13976},   {79, 74327},   {81, 77778},   {82, 80644},
    {99, 266647}, {100, 283972}, {119, 722173}, {124, 869133}, {125, 900000},
};

TEST(VaultPointScheduleTests, ThresholdsFollowTheDesignTable) {
    for (const ThresholdCase& entry : TableEntries) {
        EXPECT_EQ(VaultPointSchedule::CappedThreshold(entry.points), entry.coins) << entry.points;
        // The total of 300 lies above every table entry, so the open schedule's upper limit plays
        // no part here.
        EXPECT_EQ(VaultPointSchedule::OpenThreshold(entry.points, 300), entry.coins) << entry.points;
    }
}

TEST(VaultPointScheduleTests, CappedThresholdsClampBothEnds) {
    EXPECT_EQ(VaultPointSchedule::CappedThreshold(-4), 0);
    // One past the table repeats the last entry; the capped schedule has no 126th point.
    EXPECT_EQ(VaultPointSchedule::CappedThreshold(126), 900000);
    EXPECT_EQ(V11SkillCatalog::CoinThreshold(126), 900000);
    EXPECT_EQ(LegacySkillCatalog::CoinThreshold(500), 900000);
}

TEST(VaultPointScheduleTests, OpenThresholdsStepOnBy25704UntilEveryPointIsPaidFor) {
    EXPECT_EQ(VaultPointSchedule::OpenThreshold(-1, 300), 0);
    EXPECT_EQ(VaultPointSchedule::OpenThreshold(126, 300), 900000 + 25704);
    // 130 points are five steps past the table: 900,000 + 128,520 = 1,028,520.
    EXPECT_EQ(VaultPointSchedule::OpenThreshold(130, 300), 900000 + 5 * 25704);
    EXPECT_EQ(VaultPointSchedule::OpenThreshold(300, 300), 900000 + 175 * 25704);
    // Asking beyond the tree's total gives the threshold of the total itself, the same as for 300.
    EXPECT_EQ(VaultPointSchedule::OpenThreshold(400, 300), 900000 + 175 * 25704);
}

TEST(VaultPointScheduleTests, CoinsForNextPointIsTheGapToTheNextEntryThen25704) {
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(0), 25);
    // A negative count is treated as zero points.
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(-5), 25);
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(12), 200);    // 1980 - 1780
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(81), 2866);   // 80644 - 77778
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(124), 30867); // 900000 - 869133
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(125), 25704);
    // This function takes no total, so it goes on naming the fixed step for however many points
    // are given.
    EXPECT_EQ(VaultPointSchedule::CoinsForNextPoint(9000), 25704);
}

// The remainder is what has been collected since the last threshold, and required is the whole
// step, not what is left of it. At 80,000 coins: 81 points, 80000 - 77778 = 2222 of 2866.
struct PointsCase {
    std::int64_t collected;
    std::int32_t points;
    std::int32_t remainder;
    std::int32_t required;
};

// Counts below 900,000 read the same in every version.
constexpr PointsCase TableCounts[] = {
    {-50, 0, 0, 25},      {0, 0, 0, 25},           {24, 0, 24, 25},
    {25, 1, 0, 35},       {1779, 11, 289, 290},    {1780, 12, 0, 200},
    {77778, 81, 0, 2866}, {80000, 81, 2222, 2866}, {899999, 124, 30866, 30867},
};

TEST(VaultPointScheduleTests, PointsBelowTheFinalThresholdComeFromTheTable) {
    for (const PointsCase& c : TableCounts) {
        std::int32_t remainder = -1;
        std::int32_t required = -1;
        SCOPED_TRACE(c.collected);
        // The capped function is given 32-bit coins, hence the cast; every count in this table
        // fits.
        EXPECT_EQ(VaultPointSchedule::CappedPointsAt(static_cast<std::int32_t>(c.collected), remainder, required),
                  c.points);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(required, c.required);
        EXPECT_EQ(VaultPointSchedule::OpenPointsAt(c.collected, 300, remainder, required), c.points);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(required, c.required);
    }
}

TEST(VaultPointScheduleTests, CappedPointsStopAt125) {
    // 925,704 would buy point 126 in the open schedule. Here surplus coins are dropped, so the
    // remainder is 0, yet the step size is still reported.
    for (const std::int32_t collected : {900000, 925704, 1000000, 5000000}) {
        std::int32_t remainder = -1;
        std::int32_t required = -1;
        EXPECT_EQ(VaultPointSchedule::CappedPointsAt(collected, remainder, required), 125) << collected;
        EXPECT_EQ(remainder, 0);
        EXPECT_EQ(required, 25704);
    }
}

constexpr PointsCase OpenCounts[] = {
    {900000, 125, 0, 25704},
    {925703, 125, 25703, 25704},
    {925704, 126, 0, 25704},
    // Three full steps past 900,000; the rest of the 100,000 coins carry over.
    {1000000, 128, 100000 - 3 * 25704, 25704},
    // Several completed vaults counted together need 64 bits only once they pass 2^31.
    {5000000000LL, 200, 0, 25704},
};

TEST(VaultPointScheduleTests, OpenPointsGoOnPastTheTableUntilTheTreeIsPaidFor) {
    for (const PointsCase& c : OpenCounts) {
        // No row expects -1, so an output that was left unwritten would fail.
        std::int32_t remainder = -1;
        std::int32_t required = -1;
        SCOPED_TRACE(c.collected);
        // With a total of 200 the tree is paid for at 900,000 + 75 * 25,704 = 2,827,800 coins, so
        // only the last row reaches the limit.
        EXPECT_EQ(VaultPointSchedule::OpenPointsAt(c.collected, 200, remainder, required), c.points);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(required, c.required);
    }
}

TEST(VaultPointScheduleTests, OpenPointsStayAtTheTotalWithNoRemainderOnceEveryPointIsEarned) {
    constexpr std::int32_t total = 200;
    const std::int64_t allPaid = 900000 + 25704LL * (total - 125);
    // Exactly paid, one coin over and several steps over must read alike: coins past the total
    // leave no progress towards a further point.
    for (const std::int64_t collected : {allPaid, allPaid + 1, allPaid + 25704 * 3 + 17}) {
        std::int32_t remainder = -1;
        std::int32_t required = -1;
        EXPECT_EQ(VaultPointSchedule::OpenPointsAt(collected, total, remainder, required), total) << collected;
        EXPECT_EQ(remainder, 0);
        EXPECT_EQ(required, 25704);
    }
    std::int32_t remainder = -1;
    std::int32_t required = -1;
    // One coin short is the other side of the limit: 199 points and a step that lacks a single
    // coin.
    EXPECT_EQ(VaultPointSchedule::OpenPointsAt(allPaid - 1, total, remainder, required), total - 1);
    EXPECT_EQ(remainder, 25703);
}

TEST(VaultPointScheduleTests, OlderCatalogsCountThirtyTwoBitCoinsUpTo125Points) {
    std::int32_t remainder = -1;
    std::int32_t required = -1;
    EXPECT_EQ(V11SkillCatalog::PointsAt(1000000, remainder, required), 125);
    EXPECT_EQ(remainder, 0);
    EXPECT_EQ(LegacySkillCatalog::PointsAt(0, remainder, required), 0);
    EXPECT_EQ(required, 25);
    // The current catalog is asked with a 64-bit count; below the final threshold it reads the
    // same table as the older ones.
    EXPECT_EQ(SkillCatalog::PointsAt(899999LL, remainder, required), 124);
    EXPECT_EQ(remainder, 30866);
    EXPECT_EQ(required, 30867);
}

} // namespace
} // namespace velmora
