#include "online/support/OnlineTest.h"

#include "run/BankingCloudSync.h"
#include "run/BankingProfiles.h"
#include "run/LevelCatalog.h"
#include "run/LifetimeCoinStats.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

#include <filesystem>
#include <string>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;
constexpr const char* OtherDevice = "ffeeddccbbaa99887766554433221100";

class SteamBankingTests : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fake().AddBoard("totalcoins", BoardSortMethod::Descending, BoardDisplayType::Numeric);
    }

    static std::string Owner() { return std::to_string(User); }

    static std::string OwnCloudFile() {
        return "banking-v2-" + BankingCloudSync::DeviceId(BankingProfiles::Root()) + ".json";
    }
};

TEST_F(SteamBankingTests, ASyncRequestDuringPlayWaitsUntilTheGameClockStops) {
    Ledger(5000);
    StartService();
    Advance(1.0);
    auto& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    run.ConfigureLevel(LevelCatalog::Vault());
    fake().files.clear();
    steam().SubmitLifetimeBankedCoins(5000);
    Advance(5.0);
    EXPECT_TRUE(steam().BankingGameplayActive());
    EXPECT_FALSE(fake().FileText(OwnCloudFile()).has_value()) << "no full sync while playing";
    engine::Time::setTimeScale(0.0f);
    Step();
    EXPECT_FALSE(steam().BankingGameplayActive());
    EXPECT_TRUE(fake().FileText(OwnCloudFile()).has_value());
    engine::Time::setTimeScale(1.0f);
}

TEST_F(SteamBankingTests, ABoardAheadOfTheLedgerSetsARecoveryAndStopsUploads) {
    Ledger(4000);
    fake().FindBoard("totalcoins")->Put(User, 5);
    StartService();
    Advance(2.0);
    EXPECT_EQ(steam().BankingRecoveryScore(), 5);
    EXPECT_TRUE(steam().BankingRecoveryPending());
    EXPECT_EQ(steam().BankingIssue(), "Banking history needs recovery");
    EXPECT_EQ(steam().BankingSyncStatus(), "Banking history needs recovery");
    EXPECT_EQ(steam().KnownMinimumBanked(), 5000);
    EXPECT_FALSE(steam().CollectorQueue()->UploadAllowed);
    Advance(130.0, 1.0);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SteamService::PreferenceKey(User, "BankingRecovery"), -1), 5)
        << "the recovery marker is stored";
}

TEST_F(SteamBankingTests, AHandledErrorKeepsTheCoinsLocalAndRetries65SecondsLater) {
    Ledger(3000);
    fake().FindBoard("totalcoins")->Put(User, 3);
    StartService();
    // The board read finds a score to remember, and the preference store cannot be written.
    const std::filesystem::path blocker = engine::Application::ConfigPath() / "preferences.json.tmp";
    std::filesystem::create_directories(blocker);
    Advance(1.0);
    EXPECT_EQ(steam().BankingSyncStatus(), "Sync pending · saved locally");
    bool warned = false;
    for (const std::string& warning : warnings) {
        warned = warned || warning.rfind("Banking sync will retry: ", 0) == 0;
    }
    EXPECT_TRUE(warned);
    std::filesystem::remove_all(blocker);
    Advance(63.0);
    EXPECT_EQ(steam().BankingSyncStatus(), "Sync pending · saved locally");
    Advance(2.0);
    EXPECT_NE(steam().BankingSyncStatus(), "Sync pending · saved locally");
    EXPECT_FALSE(steam().BankingIssue().has_value());
}

TEST_F(SteamBankingTests, ASyncMergesASecondDevicesSnapshotFromTheCloud) {
    Ledger(1000);
    LifetimeCoinStats other(BankingProfiles::Root() / "elsewhere.json", Owner());
    other.Record("run-b", 7000);
    fake().StoreText(std::string("banking-v2-") + OtherDevice + ".json", other.Snapshot());
    StartService();
    EXPECT_EQ(steam().BankingCloudStatus(), BankingCloudResult::Saved);
    EXPECT_EQ(BankingProfiles::OpenDefault()->TotalBanked(), 8000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SteamCollectorQueue::PendingKey(User), -1), 8);
    EXPECT_TRUE(fake().FileText(OwnCloudFile()).has_value()) << "this device's snapshot is stored";
}

TEST_F(SteamBankingTests, ALedgerOfAnotherAccountNeedsAccountRecovery) {
    Ledger(5000);
    StartService();
    Advance(1.0);
    BankingProfiles::BindAccount(76561198000000002ull);
    steam().SubmitLifetimeBankedCoins(5000);
    Step();
    EXPECT_EQ(steam().BankingSyncStatus(), "Banking account needs recovery");
    EXPECT_FALSE(steam().CollectorQueue()->UploadAllowed);
    BankingProfiles::BindAccount(User);
}

TEST_F(SteamBankingTests, ComingBackOnlineReadsTheBoardAndSyncsAtOnce) {
    Ledger(5000);
    StartService();
    Advance(1.0);
    fake().loggedOn = false;
    Advance(1.0);
    EXPECT_EQ(steam().BankingSyncStatus(), "Offline · saved locally");
    const int downloads = fake().Requests(FakeCall::Download);
    fake().files.clear();
    fake().loggedOn = true;
    Step();
    EXPECT_TRUE(fake().FileText(OwnCloudFile()).has_value()) << "a sync ran on the frame Steam came back";
    Step();
    EXPECT_EQ(fake().Requests(FakeCall::Download), downloads + 1) << "the board is read again at once";
}

TEST_F(SteamBankingTests, TheStatusLineNamesTheStateOfTheHistory) {
    fake().cloudForAccount = false;
    StartService();
    EXPECT_EQ(steam().BankingSyncStatus(), "Saved locally · Cloud unavailable");
    steam().ReportBankingIssue("Saved run belongs to another account");
    EXPECT_EQ(steam().BankingSyncStatus(), "Saved run belongs to another account");
    steam().SubmitLifetimeBankedCoins(0);
    EXPECT_EQ(steam().BankingSyncStatus(), "Saved locally · Cloud unavailable");
}

TEST_F(SteamBankingTests, WithoutSteamTheHistoryIsSavedLocally) {
    next().startResult = SteamStartResult{SteamStartKind::Failed, "offline"};
    StartService();
    EXPECT_EQ(steam().BankingSyncStatus(), "Offline · saved locally");
    EXPECT_EQ(steam().KnownMinimumBanked(), 0);
}

TEST_F(SteamBankingTests, InDeveloperModeNoSyncRuns) {
    engine::Application::SetEditorForTests(true);
    Ledger(5000);
    StartService();
    Advance(70.0, 1.0);
    EXPECT_EQ(steam().BankingSyncStatus(), "Editor · uploads disabled");
    EXPECT_TRUE(fake().files.empty());
}

} // namespace
} // namespace velmora::test
