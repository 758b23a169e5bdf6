#include "RunTestSupport.h"

#include "run/ProficiencyStats.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

struct PercentCase {
    float current;
    float starting;
    const char* text;
};

TEST(ProficiencyStatsTests, PercentChangeTextsCompareWithTheStartingValue) {
    const PercentCase cases[] = {
        {12.5f, 10.0f, "+25%"},
        {8.8f, 10.0f, "-12%"},
        {10.0f, 10.0f, "Starting value"},
        {10.0004f, 10.0f, "Starting value"},
        {5.0f, 0.0f, ""},
        {5.0f, -1.0f, ""},
        {1234.0f, 1.0f, "+123,300%"},
        {0.5f, 1.0f, "-50%"},
    };
    for (const PercentCase& c : cases) {
        EXPECT_EQ(ProficiencyStats::PercentChange(c.current, c.starting), c.text) << c.current << " / " << c.starting;
    }
}

TEST(ProficiencyStatsTests, NumbersAreGroupedWithAtMostTwoDecimals) {
    EXPECT_EQ(ProficiencyStats::Number(1234.567f), "1,234.57");
    EXPECT_EQ(ProficiencyStats::Number(0.5f), "0.5");
    EXPECT_EQ(ProficiencyStats::Number(2.0f), "2");
}

class ProficiencyCaptureTest : public RunTest {};

const ProficiencyStat& Row(const ProficiencyStats& stats, const std::string& id) {
    for (const ProficiencyStat& row : stats.Rows) {
        if (row.Id == id) {
            return row;
        }
    }
    throw std::out_of_range("no row " + id);
}

TEST_F(ProficiencyCaptureTest, ThePageHasNineRowsInDrawingOrder) {
    StartRun(CatalogVaultLevel());
    const ProficiencyStats stats = ProficiencyStats::Capture(run(), ToolId::Hands, false);
    std::vector<std::string> ids;
    for (const ProficiencyStat& row : stats.Rows) {
        ids.push_back(row.Id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"tool.speed", "tool.coins", "tool.reach", "tool.width", "bag.capacity",
                                             "deposit.rate", "movement.speed", "heavy.coins", "chain.coins"}));
    const ProficiencyStat& coins = Row(stats, "tool.coins");
    EXPECT_EQ(coins.Name, "Coins per use");
    EXPECT_EQ(coins.Value, "1 coin");
    EXPECT_EQ(coins.Change, "Starting value");
    EXPECT_FALSE(coins.Improved);
    EXPECT_EQ(Row(stats, "bag.capacity").Value, "25 coins");
    EXPECT_EQ(Row(stats, "deposit.rate").Value, "6 coins / sec");
    EXPECT_EQ(Row(stats, "movement.speed").Value, "6 m / sec");
    EXPECT_EQ(Row(stats, "tool.reach").Note, "How far away you can collect.");
    const ProficiencyStat& heavy = Row(stats, "heavy.coins");
    EXPECT_EQ(heavy.Value, "Not unlocked");
    EXPECT_EQ(heavy.Change, "");
    EXPECT_FALSE(heavy.Learned);
}

TEST_F(ProficiencyCaptureTest, TheNewestShovelShowsItsStrongerScoopAgainstThePlainRow) {
    StartRun(CatalogVaultLevel());
    const ProficiencyStats stats = ProficiencyStats::Capture(run(), ToolId::Shovel, false);
    EXPECT_EQ(stats.StartingTool.strength, 4);
    EXPECT_EQ(stats.SelectedTool.strength, 5);
    const ProficiencyStat& coins = Row(stats, "tool.coins");
    EXPECT_FLOAT_EQ(coins.Number, 5.0f);
    EXPECT_FLOAT_EQ(coins.StartingValue, 4.0f);
    EXPECT_EQ(coins.Value, "5 coins");
    EXPECT_EQ(coins.Change, "25% more coins");
    EXPECT_TRUE(coins.Improved);
    EXPECT_EQ(Row(stats, "tool.speed").Value, "0.83 / second");
    EXPECT_EQ(Row(stats, "tool.width").Value, "2.5 m");
    EXPECT_EQ(Row(stats, "tool.reach").Note,
              "Aimed shovel pickups have a hard maximum reach of 5 m. Jackhammer has its own 25 m leap range.");
    EXPECT_FLOAT_EQ(Row(stats, "heavy.coins").StartingValue, 12.0f);
}

TEST_F(ProficiencyCaptureTest, AValueBelowItsStartIsShownAsAShortfall) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1528});
    const ProficiencyStats stats = ProficiencyStats::Capture(run(), ToolId::Magnet, false);
    const ProficiencyStat& reach = Row(stats, "tool.reach");
    EXPECT_EQ(reach.Change, "35% below starting value");
    EXPECT_FALSE(reach.Improved);
}

TEST_F(ProficiencyCaptureTest, OtherToolsShowTheHands) {
    StartRun(CatalogVaultLevel());
    const ProficiencyStats stats = ProficiencyStats::Capture(run(), ToolId::Vacuum, true);
    EXPECT_EQ(stats.StartingTool.id, ToolId::Hands);
    EXPECT_EQ(stats.SelectedTool.id, ToolId::Hands);
    EXPECT_FALSE(stats.FullStreak);
}

TEST_F(ProficiencyCaptureTest, AFullStreakNeedsFlowState) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1002});
    const ProficiencyStats stats = ProficiencyStats::Capture(run(), ToolId::Hands, true);
    EXPECT_TRUE(stats.FullStreak);
    EXPECT_EQ(Row(stats, "tool.speed").Change, "60% faster");
}

} // namespace
} // namespace velmora::test
