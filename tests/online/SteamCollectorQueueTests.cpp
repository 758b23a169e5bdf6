#include "online/support/OnlineTest.h"

#include "run/BankingProfiles.h"
#include "run/LifetimeCoinStats.h"

#include "engine/io/PlayerPrefs.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;

class SteamCollectorQueueTests : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fake().AddBoard("totalcoins", BoardSortMethod::Descending, BoardDisplayType::Numeric);
    }

    FakeSteamClient::Board& Board() { return *fake().FindBoard("totalcoins"); }
    SteamCollectorQueue& Queue() { return *steam().CollectorQueue(); }
    static std::int32_t Pending() { return engine::PlayerPrefs::GetInt(SteamCollectorQueue::PendingKey(User), -1); }
};

TEST_F(SteamCollectorQueueTests, Banking999CoinsQueuesScore0And1000CoinsScore1) {
    fake().RefuseNext(FakeCall::Find, 100);
    StartService();
    Queue().Queue(999);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(steam().CollectorUploadStatus(), "Banked total queued for Steam.");
    Queue().Queue(1000);
    EXPECT_EQ(Pending(), 1);
    EXPECT_EQ(Queue().DesiredScore(), 1);
}

TEST_F(SteamCollectorQueueTests, ABoardBehindTheLedgerIsUploadedAndConfirmed) {
    Ledger(5000);
    StartService();
    Advance(2.0);
    ASSERT_NE(Board().Find(User), nullptr);
    EXPECT_EQ(Board().Find(User)->score, 5);
    EXPECT_TRUE(Queue().InSync());
    EXPECT_EQ(Queue().SyncStatus(), "Up to date");
    EXPECT_EQ(Pending(), -1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SteamCollectorQueue::PendingKey(User) + ".Confirmed"), 5);
}

TEST_F(SteamCollectorQueueTests, ABoardThatIsAheadNeedsRecoveryAndGetsNoUpload) {
    Ledger(4000);
    Board().Put(User, 5);
    StartService();
    Advance(2.0);
    EXPECT_EQ(steam().CollectorUploadStatus(), "Banking history needs recovery.");
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    EXPECT_TRUE(Queue().RemoteAhead());
    EXPECT_EQ(Board().Find(User)->score, 5);
}

TEST_F(SteamCollectorQueueTests, AfterAnUploadTheBoardIsReadBackAfter2Then4Then5Seconds) {
    Ledger(5000);
    // The board is slow to show the upload.
    fake().uploadFilter = [this](ScoreUploaded&) { Board().rows.clear(); };
    StartService();
    Advance(1.0);
    ASSERT_EQ(fake().Requests(FakeCall::Upload), 1);
    std::vector<double> reads;
    int seen = fake().Requests(FakeCall::Download);
    const double uploaded = realTime;
    for (int frame = 0; frame < 100; ++frame) {
        Step(0.25);
        if (fake().Requests(FakeCall::Download) != seen) {
            seen = fake().Requests(FakeCall::Download);
            reads.push_back(realTime - uploaded);
        }
    }
    ASSERT_GE(reads.size(), 4u);
    EXPECT_NEAR(reads[1] - reads[0], 2.0, 0.3);
    EXPECT_NEAR(reads[2] - reads[1], 4.0, 0.3);
    EXPECT_NEAR(reads[3] - reads[2], 5.0, 0.3);
}

TEST_F(SteamCollectorQueueTests, TwoOwnRowsFailTheQueueAndItRetries65SecondsLater) {
    Ledger(5000);
    Board().Put(User, 5);
    fake().downloadFilter = [](std::vector<BoardEntry>& entries) {
        if (!entries.empty()) {
            entries.push_back(entries.front());
        }
    };
    StartService();
    Advance(1.0);
    EXPECT_EQ(steam().CollectorUploadStatus(), "Banked total pending. It will retry when Steam is available.");
    const int downloads = fake().Requests(FakeCall::Download);
    Advance(64.0);
    EXPECT_EQ(fake().Requests(FakeCall::Download), downloads);
    fake().downloadFilter = nullptr;
    Advance(1.5);
    EXPECT_EQ(fake().Requests(FakeCall::Download), downloads + 1);
    EXPECT_EQ(steam().CollectorUploadStatus(), "Your Steam total was checked.");
}

TEST_F(SteamCollectorQueueTests, ABoardOfTheWrongKindIsRefused) {
    fake().AddBoard("totalcoins", BoardSortMethod::Ascending, BoardDisplayType::Numeric);
    StartService();
    Advance(1.0);
    EXPECT_EQ(steam().CollectorUploadStatus(), "Collector rankings must use Descending and Numeric.");
}

TEST_F(SteamCollectorQueueTests, TheStatusLineCountsDownTheBudgetWait) {
    Ledger(5000);
    StartService();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(steam().UploadBudget().TrySpend());
    }
    Advance(1.0);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    EXPECT_EQ(Queue().SyncStatus(), "Coins saved · Steam sync in 609s");
    Advance(10.0);
    EXPECT_EQ(Queue().SyncStatus(), "Coins saved · Steam sync in 599s");
}

TEST_F(SteamCollectorQueueTests, WithoutUploadPermissionTheQueueReadsButNeverUploads) {
    Ledger(5000);
    StartService();
    steam().ReportBankingIssue("Banking history needs recovery");
    Advance(60.0, 1.0);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    EXPECT_EQ(fake().Requests(FakeCall::Download), 1);
    EXPECT_EQ(steam().CollectorUploadStatus(), "Your Steam total was checked.");
    EXPECT_EQ(steam().BankingSyncStatus(), "Banking history needs recovery");
}

} // namespace
} // namespace velmora::test
