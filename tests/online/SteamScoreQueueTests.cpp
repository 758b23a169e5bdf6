#include "online/support/OnlineTest.h"

#include "run/LevelCatalog.h"

#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;
constexpr const char* Board = "speedruns_vault_v1-2";

class SteamScoreQueueTests : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fake().AddBoard(Board);
        fake().AddBoard("speedruns");
        fake().AddBoard("speedruns_vault_v1-1");
    }

    static std::string Key() { return SteamService::PendingScoreKey(User, "vault", Board); }
    SteamScoreQueue& Queue() { return steam().ScoreQueue(LevelCatalog::Vault(), Board); }
    std::optional<SpeedrunSubmission> Record(double seconds) {
        return SpeedrunSubmission::Capture(&CompletedVaultRun(seconds), User);
    }
    const FakeSteamClient::Row* Uploaded(const char* board = Board) { return fake().FindBoard(board)->Find(User); }
};

TEST_F(SteamScoreQueueTests, AFinishedRunIsQueuedUploadedAndClearedOnConfirmation) {
    StartService();
    GameProgressManager& run = CompletedVaultRun(3000.0);
    steam().SubmitCompletedRun(&run);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 3000000);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Key() + ".Run"));
    Step();
    EXPECT_EQ(steam().UploadStatus(), "Uploading your personal best…");
    Step();
    EXPECT_EQ(steam().UploadStatus(), "Personal best uploaded to Steam.");
    EXPECT_EQ(steam().CompletionUploadStatus(&run), "Personal best uploaded to Steam.");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key()));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key() + ".Run"));
    ASSERT_NE(Uploaded(), nullptr);
    EXPECT_EQ(Uploaded()->score, 3000000);
    ASSERT_EQ(Uploaded()->details.size(), 15u);
    EXPECT_EQ(Uploaded()->details[0], 0x564C5352);
}

TEST_F(SteamScoreQueueTests, TheKeyOfTheVaultsBaseBoardIsBare) {
    EXPECT_EQ(SteamService::PendingScoreKey(User, "vault", "speedruns"), "Steam.480.76561198000000001.PendingSpeedrun");
    EXPECT_EQ(SteamService::PendingScoreKey(User, "vault", Board),
              "Steam.480.76561198000000001.PendingSpeedrun.speedruns_vault_v1-2");
    EXPECT_EQ(SteamService::PendingScoreKey(User, "level-2", "speedruns_level-2"),
              "Steam.480.76561198000000001.PendingSpeedrun.level-2");
    EXPECT_EQ(SteamService::PendingScoreKey(User, "unknown", "b"),
              "Steam.480.76561198000000001.PendingSpeedrun.unknown.b");
}

TEST_F(SteamScoreQueueTests, ABetterRunQueuedDuringAnUploadSurvivesItsConfirmation) {
    StartService();
    fake().HoldResults(3);
    Queue().Queue(Record(3000.0));
    Advance(1.0);
    ASSERT_EQ(fake().Requests(FakeCall::Upload), 1);
    Queue().Queue(Record(2000.0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 2000000);
    Advance(2.0);
    EXPECT_EQ(Uploaded()->score, 3000000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 2000000) << "the better run is still pending";
    fake().HoldResults(0);
    Advance(65.0);
    EXPECT_EQ(Uploaded()->score, 2000000);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key()));
}

TEST_F(SteamScoreQueueTests, AnEqualOrSlowerTimeIsRefusedWhileOneIsPending) {
    fake().RefuseNext(FakeCall::Find, 10);
    StartService();
    Queue().Queue(Record(3000.0));
    Queue().Queue(Record(3000.0));
    EXPECT_EQ(steam().UploadStatus(), "A matching or faster completed run is already queued for this leaderboard.");
    Queue().Queue(Record(3500.0));
    EXPECT_EQ(steam().UploadStatus(), "A matching or faster completed run is already queued for this leaderboard.");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 3000000);
}

TEST_F(SteamScoreQueueTests, ACallWithoutAnswerTimesOutAfter20SecondsAndRetries65SecondsAfterItBegan) {
    fake().silentBoards = {Board};
    StartService();
    const auto searches = [this] {
        return std::count(fake().SearchedBoards().begin(), fake().SearchedBoards().end(), Board);
    };
    Queue().Queue(Record(3000.0));
    Advance(19.75);
    EXPECT_EQ(steam().UploadStatus(), "Personal best queued for Steam.");
    Advance(0.5);
    EXPECT_EQ(steam().UploadStatus(), "Upload pending. Your time is saved locally and will retry.");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 3000000);
    fake().silentBoards.clear();
    Advance(44.5);
    EXPECT_EQ(searches(), 1);
    Advance(0.5);
    EXPECT_EQ(searches(), 2);
    Advance(1.0);
    EXPECT_EQ(Uploaded()->score, 3000000);
}

TEST_F(SteamScoreQueueTests, AHeldUploadLockRetriesAQuarterSecondLater) {
    StartService();
    const int otherOwner = 0;
    ASSERT_TRUE(steam().TryBeginLeaderboardUpload(&otherOwner));
    Queue().Queue(Record(3000.0));
    Step();
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    steam().EndLeaderboardUpload(&otherOwner);
    Step(0.2);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    Step(0.1);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 1);
}

TEST_F(SteamScoreQueueTests, TheEleventhUploadIn610SecondsWaitsForTheOldest) {
    StartService();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(steam().UploadBudget().TrySpend());
    }
    Queue().Queue(Record(3000.0));
    Step();
    EXPECT_NEAR(steam().LeaderboardUploadWait(), 610.0 - 0.016, 0.01);
    Advance(609.0, 1.0);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    Advance(2.0, 1.0);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 1);
}

TEST_F(SteamScoreQueueTests, ALegacyPendingTimeIsMigratedOnceAndUploadedWithoutDetails) {
    const std::string bare = SteamService::PendingScoreKey(User, "vault", "speedruns");
    engine::PlayerPrefs::SetInt(bare, 123456);
    StartService();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(bare + ".Format"), 1);
    Advance(1.0);
    ASSERT_NE(Uploaded("speedruns"), nullptr);
    EXPECT_EQ(Uploaded("speedruns")->score, 123456);
    EXPECT_TRUE(Uploaded("speedruns")->details.empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(bare));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(bare + ".LegacyScore"));
}

TEST_F(SteamScoreQueueTests, AStoredRecordOfAnotherAccountIsHeldNotUploaded) {
    fake().RefuseNext(FakeCall::Find);
    StartService();
    Queue().Queue(Record(3000.0));
    StopService();
    next().user = 76561198000000002ull;
    next().AddBoard(Board);
    engine::PlayerPrefs::SetString(SteamService::PendingScoreKey(next().user, "vault", Board) + ".Run",
                                   engine::PlayerPrefs::GetString(Key() + ".Run"));
    engine::PlayerPrefs::SetInt(SteamService::PendingScoreKey(next().user, "vault", Board), 3000000);
    const std::uint64_t other = next().user;
    StartService();
    Advance(1.0);
    EXPECT_EQ(steam().UploadStatus(),
              "Pending time held: its completion record is missing or inconsistent. Complete a new run to submit.");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SteamService::PendingScoreKey(other, "vault", Board)), 3000000)
        << "the stored time stays";
    EXPECT_EQ(fake().FindBoard(Board)->Find(other), nullptr);
}

TEST_F(SteamScoreQueueTests, APendingRecordAndTheBudgetSurviveARestart) {
    fake().RefuseNext(FakeCall::Find, 100);
    StartService();
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(steam().UploadBudget().TrySpend());
    }
    Queue().Queue(Record(3000.0));
    StopService();
    engine::PlayerPrefs::Reset();

    next().AddBoard(Board);
    StartService();
    Advance(1.0);
    ASSERT_NE(Uploaded(), nullptr);
    EXPECT_EQ(Uploaded()->score, 3000000);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key()));
    EXPECT_GT(steam().LeaderboardUploadWait(), 600.0) << "nine stored uploads and this one fill the budget";
}

TEST_F(SteamScoreQueueTests, DeveloperModeUploadsNothingAndLeavesPendingEntriesUntouched) {
    engine::Application::SetEditorForTests(true);
    engine::PlayerPrefs::SetInt(SteamService::PendingScoreKey(User, "vault", "speedruns"), 123456);
    StartService();
    GameProgressManager& run = CompletedVaultRun(3000.0);
    steam().SubmitCompletedRun(&run);
    EXPECT_EQ(steam().CompletionUploadStatus(&run), "Editor run: leaderboard submission disabled.");
    Advance(130.0, 1.0);
    EXPECT_EQ(fake().Requests(FakeCall::Upload), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SteamService::PendingScoreKey(User, "vault", "speedruns")), 123456);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SteamService::PendingScoreKey(User, "vault", "speedruns") + ".Format"));
}

TEST_F(SteamScoreQueueTests, ARunFinishedWithoutSteamIsNotQueued) {
    next().startResult = SteamStartResult{SteamStartKind::Failed, "offline"};
    StartService();
    GameProgressManager& run = CompletedVaultRun(3000.0);
    steam().SubmitCompletedRun(&run);
    EXPECT_EQ(steam().CompletionUploadStatus(&run), "Steam is unavailable. This run has not been submitted.");
    EXPECT_EQ(steam().CompletionUploadStatus(nullptr), "Leaderboard submission is unavailable for this completion.");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SteamService::PendingScoreKey(0, "vault", Board)));
}

TEST_F(SteamScoreQueueTests, AnIncompleteRunIsNotEligible) {
    StartService();
    auto& run = CompletedVaultRun(3000.0);
    GameSaveData unfinished = CompletedVaultSave(3000.0);
    unfinished.collectedCoins = unfinished.money = 10;
    unfinished.finalCoinStage = FinalCoinStage::Locked;
    run.Restore(unfinished);
    steam().SubmitCompletedRun(&run);
    EXPECT_EQ(steam().CompletionUploadStatus(&run), "This run is not eligible for Steam rankings.");
}

TEST_F(SteamScoreQueueTests, ARecordThatCannotBeSavedStaysInMemoryAndIsSavedOnTheNextFrame) {
    StartService();
    fake().RefuseNext(FakeCall::Find, 100);
    const std::filesystem::path blocker = engine::Application::ConfigPath() / "preferences.json.tmp";
    std::filesystem::create_directories(blocker);
    Queue().Queue(Record(3000.0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 3000000);
    EXPECT_FALSE(warnings.empty());
    std::filesystem::remove_all(blocker);
    Step();
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Key()), 3000000) << "on disk now";
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Key() + ".Run"));
}

} // namespace
} // namespace velmora::test
