/*
 * Checks the calculations behind the ranking views, without a service or client: time and coin
 * texts, valid scores, the friends' top ten and the separate own row.
 */
#include "online/records/CollectorsRanking.h"
#include "online/records/SpeedrunRanking.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

TEST(SpeedrunRankingTests, TimesReadAsHoursMinutesSecondsAndMilliseconds) {
    // 3723004 ms is 3600 + 120 + 3 seconds and 4 ms. Negative times read as zero, and the hours
    // grow past two digits instead of wrapping.
    EXPECT_EQ(SpeedrunRanking::FormatTime(3723004), "01:02:03.004");
    EXPECT_EQ(SpeedrunRanking::FormatTime(-5), "00:00:00.000");
    EXPECT_EQ(SpeedrunRanking::FormatTime(360000000), "100:00:00.000");
    EXPECT_EQ(SpeedrunRanking::FormatTime(59999), "00:00:59.999");
}

TEST(SpeedrunRankingTests, DownloadedScoresAreValidByBoard) {
    // The second argument is true for the banked coins board, where 0 is a real score; a time must
    // be at least 1 ms.
    EXPECT_TRUE(SpeedrunRanking::ValidDownloadedScore(0, true));
    EXPECT_FALSE(SpeedrunRanking::ValidDownloadedScore(-1, true));
    EXPECT_FALSE(SpeedrunRanking::ValidDownloadedScore(0, false));
    EXPECT_TRUE(SpeedrunRanking::ValidDownloadedScore(1, false));
}

std::shared_ptr<SpeedrunEntry> Entry(std::uint64_t user, std::int32_t rank) {
    return std::make_shared<SpeedrunEntry>(SpeedrunEntry{user, "user", rank, 1000, 0});
}

TEST(SpeedrunRankingTests, TheFriendsTopTenKeepsEachUsersBestRank) {
    std::vector<std::shared_ptr<SpeedrunEntry>> entries;
    for (std::uint64_t user = 1; user <= 12; ++user) {
        // Ranks fall as ids rise, from 99 for user 1 to 88 for user 12, so the input is in reverse
        // rank order.
        entries.push_back(Entry(user, static_cast<std::int32_t>(100 - user)));
    }
    // A second row for user 12, added last so that keeping the first row found would pick the
    // wrong one. Sorted by rank, the ten users are 12 down to 3, with user 3 last at rank 97.
    const auto better = Entry(12, 5);
    entries.push_back(better);
    const auto top = SpeedrunRanking::FriendsTopTen(entries, 3);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front(), better) << "user 12 is listed once, with his better rank";
    for (std::size_t i = 1; i < top.size(); ++i) {
        EXPECT_LT(top[i - 1]->GlobalRank, top[i]->GlobalRank);
    }
    EXPECT_NE(std::find_if(top.begin(), top.end(), [](const auto& e) { return e->SteamId == 3; }), top.end())
        << "the signed-in user stays in the list";
}

TEST(SpeedrunRankingTests, TheOwnRowShowsSeparatelyOnlyBelowTheTop) {
    EXPECT_FALSE(SpeedrunRanking::ShowSeparateSelf(nullptr, 100));
    SpeedrunEntry own{1, "me", 101, 5, 0};
    EXPECT_TRUE(SpeedrunRanking::ShowSeparateSelf(&own, 100));
    // Rank 100 is still inside a list of 100, so the row would otherwise appear twice.
    own.GlobalRank = 100;
    EXPECT_FALSE(SpeedrunRanking::ShowSeparateSelf(&own, 100));
}

// The score is checked for refused totals as well, which must set it to 0.
struct ScoreCase {
    std::int64_t banked;
    bool scored;
    std::int32_t score;
};

TEST(SpeedrunRankingTests, TheBankedCoinsScoreIsTheTotalInThousands) {
    // Whole thousands only: 999 gives 0 and 4999 gives 4. The last total would be one more than a
    // 32-bit score can hold, so it is capped.
    const std::vector<ScoreCase> cases{{0, false, 0},
                                       {-5, false, 0},
                                       {999, true, 0},
                                       {1000, true, 1},
                                       {4999, true, 4},
                                       {2147483647000, true, 2147483647},
                                       {2147483648000, true, 2147483647}};
    for (const ScoreCase& c : cases) {
        std::int32_t score = -1;
        EXPECT_EQ(CollectorsRanking::TryScore(c.banked, score), c.scored) << c.banked;
        EXPECT_EQ(score, c.score) << c.banked;
    }
    EXPECT_EQ(CollectorsRanking::FormatCoins(1), "1,000");
    EXPECT_EQ(CollectorsRanking::FormatCoins(-3), "0");
    // The largest score may stand for a capped total, so the text gives it as a lower bound.
    EXPECT_EQ(CollectorsRanking::FormatCoins(2147483647), "≥ 2,147,483,647,000");
}

} // namespace
} // namespace velmora
