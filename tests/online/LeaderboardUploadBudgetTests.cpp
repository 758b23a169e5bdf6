/*
 * Checks the sliding window that allows ten leaderboard uploads in 610 s. The budget loads its
 * times from a text, asks a clock passed in by the test and hands the new text to a callback after
 * each spend.
 */
#include "online/uploads/LeaderboardUploadBudget.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(LeaderboardUploadBudgetTests, StoredTimesAreCleanedOnLoad) {
    double now = 10000.0;
    std::string saved;
    LeaderboardUploadBudget budget(
        "abc;-1;inf;nan;;9390;9391.5;20000;9999", [&] { return now; }, [&](const std::string& text) { saved = text; });
    // 9390 is exactly 610 s old and goes, while 9391.5 is 608.5 s old and stays. Unreadable,
    // negative and non-finite parts are skipped.
    EXPECT_EQ(budget.Text(), "9391.5;9999;10000") << "610 s old is gone, the future is lowered to now";
    EXPECT_TRUE(saved.empty()) << "loading saves nothing";
}

TEST(LeaderboardUploadBudgetTests, OfMoreThanTenStoredTimesTheNewestTenRemain) {
    double now = 1000.0;
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += std::to_string(900 + i) + ";";
    }
    LeaderboardUploadBudget budget(
        text, [&] { return now; }, nullptr);
    EXPECT_EQ(budget.Text(), "902;903;904;905;906;907;908;909;910;911");
    // The wait lasts until the oldest kept time expires: 902 + 610 - 1000 = 512 s.
    EXPECT_DOUBLE_EQ(budget.WaitSeconds(), 902.0 + 610.0 - 1000.0);
}

TEST(LeaderboardUploadBudgetTests, TenUploadsFillTheWindowUntilTheOldestIs610SecondsOld) {
    double now = 5000.0;
    int saves = 0;
    LeaderboardUploadBudget budget(
        "", [&] { return now; }, [&](const std::string&) { ++saves; });
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(budget.TrySpend());
        now += 1.0;
    }
    EXPECT_EQ(saves, 10);
    EXPECT_FALSE(budget.TrySpend());
    // The spends fell at 5000 to 5009 and the clock shows 5010, so the first expires in 600 s.
    EXPECT_DOUBLE_EQ(budget.WaitSeconds(), 600.0);
    now = 5610.0;
    EXPECT_DOUBLE_EQ(budget.WaitSeconds(), 0.0);
    EXPECT_TRUE(budget.TrySpend());
}

TEST(LeaderboardUploadBudgetTests, TheTextReadsBackToTheSameTimes) {
    // At this size the milliseconds need 13 significant digits; a shorter format would lose them.
    double now = 1766870000.123;
    std::string saved;
    LeaderboardUploadBudget first(
        "", [&] { return now; }, [&](const std::string& text) { saved = text; });
    ASSERT_TRUE(first.TrySpend());
    LeaderboardUploadBudget second(
        saved, [&] { return now; }, nullptr);
    EXPECT_EQ(second.Text(), saved);
    EXPECT_EQ(saved, "1766870000.123");
}

} // namespace
} // namespace velmora
