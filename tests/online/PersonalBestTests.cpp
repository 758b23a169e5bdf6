/*
 * Checks how the service reads the player's own best time for each vault ruleset from its own
 * board. A refresh searches the boards over several frames, and each result replaces, removes or
 * keeps one record independently of the others.
 */
#include "online/support/OnlineTest.h"

#include <algorithm>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;

class PersonalBestTests : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fake().AddBoard("speedruns_vault_v1-2").Put(User, 3000000);
        fake().AddBoard("speedruns_vault_v1-1").Put(User, 4000000);
        // Left without a row, so the 1.0 ruleset is read successfully but has no time.
        fake().AddBoard("speedruns");
    }
};

TEST_F(PersonalBestTests, EachRulesetsBoardGivesItsBestTime) {
    StartService();
    EXPECT_EQ(steam().PersonalBest("vault-1.2"), 0);
    steam().RefreshPersonalRecords();
    Advance(3.0);
    EXPECT_FALSE(steam().PersonalRecordsLoading());
    EXPECT_FALSE(steam().PersonalRecordsReadFailed());
    EXPECT_EQ(steam().PersonalBest("vault-1.2"), 3000000);
    EXPECT_EQ(steam().PersonalBest("vault-1.1"), 4000000);
    EXPECT_EQ(steam().PersonalBest("vault-1.0"), 0) << "no row removes the record and counts as success";
    EXPECT_EQ(steam().PersonalBest(""), 0);
}

TEST_F(PersonalBestTests, AFailedRulesetKeepsTheRecordsReadBefore) {
    StartService();
    steam().RefreshPersonalRecords();
    Advance(3.0);
    // The wrong sort order makes this one read fail, so 4000000 must survive while the
    // neighbouring board still updates to 2000000.
    fake().AddBoard("speedruns_vault_v1-1", BoardSortMethod::Descending);
    fake().FindBoard("speedruns_vault_v1-2")->Put(User, 2000000);
    Advance(5.0);
    steam().RefreshPersonalRecords();
    Advance(3.0);
    EXPECT_TRUE(steam().PersonalRecordsReadFailed());
    EXPECT_EQ(steam().PersonalBest("vault-1.2"), 2000000);
    EXPECT_EQ(steam().PersonalBest("vault-1.1"), 4000000);
}

TEST_F(PersonalBestTests, ReadsStartAtMostEvery5Seconds) {
    StartService();
    // Each refresh searches this board once, so the number of searches equals the number of reads.
    const auto reads = [this] {
        return std::count(fake().SearchedBoards().begin(), fake().SearchedBoards().end(), "speedruns_vault_v1-2");
    };
    steam().RefreshPersonalRecords();
    Advance(3.0);
    ASSERT_EQ(reads(), 1);
    // Asked 3 s after the first read began, so it waits: nothing at 4.5 s, then at 5.5 s the
    // remembered request runs without another call.
    steam().RefreshPersonalRecords();
    Advance(1.5);
    EXPECT_EQ(reads(), 1) << "5 s after the last read began";
    Advance(1.0);
    EXPECT_EQ(reads(), 2);
}

} // namespace
} // namespace velmora::test
