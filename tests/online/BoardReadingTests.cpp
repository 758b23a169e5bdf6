/*
 * Reads leaderboards from a fake Steam client through the service and checks the published rows,
 * ranks and status texts. The fixture adds the timed board, a test fills it and starts the
 * service, and selecting a view begins a read that advances frame by frame. Rows without a valid
 * time are skipped and the remaining ranks are counted from 1, which on a long board takes a
 * search for the first valid rank. The other tests cover refreshing, changes of view, timeouts and
 * client failures.
 */
#include "online/support/OnlineTest.h"

#include "presentation/GameNavigation.h"

#include "run/LevelCatalog.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;
// The name the vault's current season resolves to; the rows must be on this board for the reads to
// find them.
constexpr const char* Board = "speedruns_vault_v1-2";

class BoardReadingTests : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fake().AddBoard(Board);
    }

    // Needs the board added in SetUp, since the result of the search is dereferenced unchecked.
    FakeSteamClient::Board& Timed() { return *fake().FindBoard(Board); }

    /// `invalid` rows of time 0 for users 1.., then `valid` rows of rising times for the next users.
    void Fill(int invalid, int valid) {
        // Fill(3, 5) gives users 1 to 3 the time 0 and users 4 to 8 the times 1000 to 1004. Ids
        // restart at 1 on each call, so a second call on the same board would repeat users.
        std::vector<FakeSteamClient::Row>& rows = Timed().rows;
        for (int i = 0; i < invalid; ++i) {
            rows.push_back({static_cast<std::uint64_t>(i + 1), 0, {}});
        }
        for (int i = 0; i < valid; ++i) {
            rows.push_back({static_cast<std::uint64_t>(invalid + i + 1), 1000 + i, {}});
        }
    }

    /// Selects the vault's current board and reads it to the end; fails when a frame asks for two downloads.
    void Read() {
        steam().SelectLeaderboard(LevelCatalog::Vault(), 0, true);
        // The limit of 200 frames turns a read that never ends into a failure instead of a hang.
        for (int frame = 0; frame < 200 && steam().IsLoading(); ++frame) {
            const int before = fake().Downloads(Board);
            Step();
            // A fatal assertion leaves only this helper; the calling test goes on with its own
            // checks.
            ASSERT_LE(fake().Downloads(Board) - before, 1) << "at most one request a frame";
        }
        ASSERT_FALSE(steam().IsLoading());
    }
};

TEST_F(BoardReadingTests, InvalidTimesAtRanks1To3AreHiddenAndTheRanksStartAt1) {
    Fill(3, 5);
    StartService();
    Read();
    // Eight rows less the three invalid ones. User 4 holds raw rank 4 and is published as rank 1.
    ASSERT_EQ(steam().GlobalEntries().size(), 5u);
    EXPECT_EQ(steam().GlobalEntries().front()->SteamId, 4u);
    EXPECT_EQ(steam().GlobalEntries().front()->GlobalRank, 1);
    EXPECT_EQ(steam().GlobalEntries().back()->GlobalRank, 5);
    EXPECT_TRUE(steam().InvalidScoresHidden());
    EXPECT_EQ(steam().BoardStatus(), "Personal bests · Fastest first · Invalid entries excluded from ranks");
}

TEST_F(BoardReadingTests, TheFirstValidTimeAtRank1450IsFoundByARankSearch) {
    // The first valid row belongs to user 1450 at raw rank 1450; subtracting the 1449 invalid rows
    // before it gives rank 1.
    Fill(1449, 20);
    StartService();
    Read();
    EXPECT_FALSE(steam().LeaderboardReadFailed()) << steam().BoardStatus();
    ASSERT_EQ(steam().GlobalEntries().size(), 20u);
    EXPECT_EQ(steam().GlobalEntries().front()->SteamId, 1450u);
    EXPECT_EQ(steam().GlobalEntries().front()->GlobalRank, 1);
}

TEST_F(BoardReadingTests, ABoardOfInvalidTimesOnlyPublishesAnEmptyList) {
    for (int invalid : {50, 1200}) {
        TearDown();
        SetUp();
        Fill(invalid, 0);
        StartService();
        Read();
        EXPECT_FALSE(steam().LeaderboardReadFailed()) << invalid << ": " << steam().BoardStatus();
        // An empty list still counts as a result, which sets a board without valid times apart
        // from one that failed or was never read.
        EXPECT_TRUE(steam().HasResults());
        EXPECT_TRUE(steam().GlobalEntries().empty());
    }
}

TEST_F(BoardReadingTests, RanksShiftingDuringTheRankSearchFailTheRead) {
    Fill(1449, 20);
    fake().downloadFilter = [](std::vector<BoardEntry>& entries) {
        // The rank search asks for single rows, so only its answers are shifted. The returned rank
        // then differs from the one requested, and the read has to stop rather than publish wrong
        // positions.
        if (entries.size() == 1) {
            ++entries.front().globalRank;
        }
    };
    StartService();
    Read();
    EXPECT_TRUE(steam().LeaderboardReadFailed());
    EXPECT_EQ(steam().BoardStatus(), "Rankings changed while loading. Retry to refresh positions.");
}

TEST_F(BoardReadingTests, ABoardThatLostEntriesBelowThePagesReadFails) {
    Fill(1449, 20);
    // Fill added 1469 rows, but the board now reports 900 entries, fewer than the invalid rows
    // that come before the first valid one.
    Timed().entryCount = 900;
    StartService();
    Read();
    EXPECT_EQ(steam().BoardStatus(), "Rankings changed while loading. Retry to refresh positions.");
}

TEST_F(BoardReadingTests, RefreshesAreAtLeast2SecondsApart) {
    Fill(0, 3);
    StartService();
    Read();
    const int finds = fake().Requests(FakeCall::Find);
    const int downloads = fake().Downloads(Board);
    steam().RefreshLeaderboard();
    // The refresh follows the finished read too closely, so even a full step brings no download.
    Step();
    EXPECT_EQ(fake().Downloads(Board), downloads) << "too soon";
    Advance(2.0);
    steam().RefreshLeaderboard();
    // The text changes with the call itself, before any frame has passed.
    EXPECT_EQ(steam().BoardStatus(), "Refreshing…");
    Advance(1.0);
    EXPECT_GT(fake().Downloads(Board), downloads);
    EXPECT_EQ(fake().Requests(FakeCall::Find), finds) << "the board handle is kept";
}

TEST_F(BoardReadingTests, TheBankedCoinsBoardHasNoFriendsListButTheOwnRow) {
    // Users 2 and 3 are friends and both have rows, so only the rule of this board can keep them
    // out of the friends list.
    fake().friends = {2, 3};
    FakeSteamClient::Board& coins =
        fake().AddBoard("totalcoins", BoardSortMethod::Descending, BoardDisplayType::Numeric);
    coins.Put(2, 9);
    coins.Put(User, 7);
    coins.Put(3, 0);
    StartService();
    // A started service already views the collectors board. Choosing the vault first, without
    // reading it, makes the next call a real change of view.
    steam().SelectLeaderboard(LevelCatalog::Vault(), 0, false);
    steam().SelectCollectorsLeaderboard(true);
    Advance(1.0);
    ASSERT_TRUE(steam().HasResults()) << steam().BoardStatus();
    EXPECT_EQ(steam().GlobalEntries().size(), 3u) << "a score of 0 counts on this board";
    ASSERT_EQ(steam().FriendEntries().size(), 1u);
    // Compares the entries themselves and not their contents: the list refers to the same row as
    // OwnEntry.
    EXPECT_EQ(steam().FriendEntries().front(), steam().OwnEntry());
    EXPECT_EQ(steam().OwnEntry()->BankedThousands, 7);
    EXPECT_EQ(steam().BoardStatus(), "Lifetime banked coins · Most first");
}

TEST_F(BoardReadingTests, TheMenusLevelChoiceSelectsAndReadsItsBoard) {
    Fill(0, 3);
    StartService();
    EXPECT_TRUE(steam().ViewingCollectors());
    // The menu is given no service, so it has to reach the running one by itself; loading has
    // begun by the time the call returns.
    ASSERT_TRUE(GameNavigation::SelectLevel(LevelCatalog::Vault()));
    EXPECT_FALSE(steam().ViewingCollectors());
    EXPECT_EQ(steam().SelectedLeaderboardName(), Board);
    EXPECT_TRUE(steam().IsLoading());
    Advance(1.0);
    EXPECT_EQ(steam().GlobalEntries().size(), 3u);
}

TEST_F(BoardReadingTests, SelectingTheSameViewAgainDoesNothing) {
    Fill(0, 3);
    StartService();
    Read();
    steam().SelectLeaderboard(LevelCatalog::Vault(), 0, true);
    EXPECT_TRUE(steam().HasResults());
    // An unknown season is ignored and leaves both the view and its results as they were.
    steam().SelectLeaderboard(LevelCatalog::Vault(), 3, true);
    EXPECT_TRUE(steam().HasResults()) << "season 3 does not exist";
    // A real change of season drops the old rows at once. With false nothing is read, so the
    // status asks the player to open the board.
    steam().SelectLeaderboardSeason(1, false);
    EXPECT_FALSE(steam().HasResults());
    EXPECT_EQ(steam().SelectedLeaderboardName(), "speedruns_vault_v1-1");
    EXPECT_TRUE(steam().ViewingArchivedSeason());
    EXPECT_EQ(steam().BoardStatus(), "Open the leaderboard to load times.");
}

TEST_F(BoardReadingTests, AReadWithoutAnAnswerTimesOutAfter20Seconds) {
    StartService();
    // Set just before the selection, so that the lost answer is the one to this board's search.
    fake().DropNext(FakeCall::Find);
    steam().SelectLeaderboard(LevelCatalog::Vault(), 0, true);
    // 19.5 s is inside the 20 s limit and 20.5 s is past it.
    Advance(19.5);
    EXPECT_EQ(steam().BoardStatus(), "Loading rankings…");
    Advance(1.0);
    EXPECT_EQ(steam().BoardStatus(), "Steam took too long to respond. Retry to load the leaderboard.");
}

TEST_F(BoardReadingTests, FailuresOfTheClientShowTheirTexts) {
    struct Case {
        std::function<void(FakeSteamClient&)> setUp;
        std::string status;
    };
    const std::vector<Case> cases{
        {[](FakeSteamClient& f) { f.RefuseNext(FakeCall::Find); }, "Could not request the Steam leaderboard. Retry."},
        {[](FakeSteamClient& f) { f.RefuseNext(FakeCall::Download); }, "Steam could not load the rankings. Retry."},
        {[](FakeSteamClient& f) { f.FailNext(FakeCall::Download); }, "Could not load all rankings. Retry."},
        {[](FakeSteamClient& f) { f.failEntryFetches = true; }, "Steam returned an incomplete ranking. Retry."},
        {[](FakeSteamClient& f) { f.AddBoard(Board, BoardSortMethod::Descending); },
         "Leaderboard configuration must use Ascending and Milliseconds."},
        {[](FakeSteamClient& f) { f.loggedOn = false; }, "Steam is offline. Connect to Steam, then Retry."},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Fill(0, 3);
        StartService();
        // Applied after the start and before the selection, so the failure meets the board read
        // and not the start of the service.
        c.setUp(fake());
        steam().SelectLeaderboard(LevelCatalog::Vault(), 0, true);
        Advance(1.0);
        EXPECT_EQ(steam().BoardStatus(), c.status);
        EXPECT_TRUE(steam().LeaderboardReadFailed());
    }
}

} // namespace
} // namespace velmora::test
