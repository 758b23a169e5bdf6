#include "run/BankingProfiles.h"

#include "run/BankingCloudSync.h"
#include "run/SaveFileText.h"

#include "coins/WarningRecorder.h"

#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t Account = 76561198000000001ull;
constexpr const char* Owner = "76561198000000001";
constexpr const char* OtherOwner = "76561198000000002";
constexpr const char* Device = "00112233445566778899aabbccddeeff";

class BankingProfilesTests : public testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Reset();
        engine::PlayerPrefs::DeleteAll();
        _root = BankingProfiles::Root();
        fs::remove_all(_root);
        fs::create_directories(_root);
    }

    void GuestBanked(const std::string& run, std::int64_t coins) {
        const auto guest = BankingProfiles::OpenProfile(_root, "", Device);
        guest->Record(run, coins);
        ASSERT_TRUE(guest->Flush());
    }

    fs::path _root;
};

TEST_F(BankingProfilesTests, OwnersAreNonZeroPlainDecimalNumbers) {
    for (const char* owner : {"1", Owner, "18446744073709551615"}) {
        EXPECT_TRUE(BankingProfiles::ValidOwner(owner)) << owner;
    }
    for (const char* owner : {"", "0", "-1", "+5", " 5", "5 ", "1,000", "18446744073709551616", "12a"}) {
        EXPECT_FALSE(BankingProfiles::ValidOwner(owner)) << owner;
    }
    EXPECT_EQ(BankingProfiles::PathForOwner(_root, Owner), _root / "lifetime-coins-76561198000000001.json");
    EXPECT_EQ(BankingProfiles::PathForOwner(_root, ""), _root / "lifetime-coins.json");
    EXPECT_EQ(BankingProfiles::PathForOwner(_root, "0"), _root / "lifetime-coins.json");
}

TEST_F(BankingProfilesTests, OpeningAProfileNeedsAValidAccountAndDevice) {
    EXPECT_THROW(BankingProfiles::OpenProfile(_root, "abc", Device), std::invalid_argument);
    EXPECT_THROW(BankingProfiles::OpenProfile(_root, Owner, "not-a-device"), std::invalid_argument);
    EXPECT_NO_THROW(BankingProfiles::OpenProfile(_root, "", Device));
}

TEST_F(BankingProfilesTests, WithoutABoundAccountTheOwnerIsTheGuest) {
    EXPECT_EQ(BankingProfiles::CurrentOwnerId(), "");
    ASSERT_TRUE(engine::File::WriteAllText(_root / "banking-account.txt", " 76561198000000002\n"));
    EXPECT_EQ(BankingProfiles::CurrentOwnerId(), OtherOwner);
    ASSERT_TRUE(engine::File::WriteAllText(_root / "banking-account.txt", "nobody"));
    EXPECT_EQ(BankingProfiles::CurrentOwnerId(), "");
}

TEST_F(BankingProfilesTests, GuestSavesCreditAnAccountOnlyAfterItClaimedTheGuestHistory) {
    EXPECT_TRUE(BankingProfiles::MayCredit("", ""));
    EXPECT_FALSE(BankingProfiles::MayCredit("", Owner));
    EXPECT_TRUE(BankingProfiles::MayCredit(Owner, Owner));
    EXPECT_FALSE(BankingProfiles::MayCredit(Owner, ""));
    EXPECT_FALSE(BankingProfiles::MayCredit(OtherOwner, Owner));

    GuestBanked("legacy:vault", 4000);
    BankingProfiles::BindAccount(Account);
    EXPECT_EQ(BankingProfiles::CurrentOwnerId(), Owner);
    EXPECT_TRUE(BankingProfiles::MayCredit("", Owner));
    EXPECT_EQ(engine::File::ReadAllText(_root / "lifetime-coins.claim"), Owner);
    EXPECT_EQ(engine::File::ReadAllText(_root / "banking-account.txt"), Owner);
    EXPECT_EQ(BankingProfiles::OpenProfile(_root, Owner, Device)->TotalBanked(), 4000);

    BankingProfiles::BindAccount(76561198000000002ull);
    EXPECT_EQ(BankingProfiles::CurrentOwnerId(), OtherOwner);
    EXPECT_FALSE(BankingProfiles::MayCredit("", OtherOwner));
    EXPECT_EQ(engine::File::ReadAllText(_root / "lifetime-coins.claim"), Owner);
    EXPECT_EQ(BankingProfiles::OpenProfile(_root, OtherOwner, Device)->TotalBanked(), 0);
}

TEST_F(BankingProfilesTests, ImportingTheClaimedHistoryTwiceAddsNothing) {
    GuestBanked("legacy:vault", 4000);
    BankingProfiles::BindAccount(Account);
    const auto stats = BankingProfiles::OpenProfile(_root, Owner, Device);
    BankingProfiles::ImportClaimedHistory(*stats);
    BankingProfiles::ImportClaimedHistory(*stats);
    EXPECT_EQ(stats->TotalBanked(), 4000);
}

TEST_F(BankingProfilesTests, LeftoverHalfWrittenClaimNeverBlocksTheClaim) {
    ASSERT_TRUE(engine::File::WriteAllText(SaveFileText::WithSuffix(_root / "lifetime-coins.claim", ".writing"), ""));
    BankingProfiles::BindAccount(Account);
    EXPECT_EQ(engine::File::ReadAllText(_root / "lifetime-coins.claim"), Owner);
    EXPECT_FALSE(fs::exists(SaveFileText::WithSuffix(_root / "lifetime-coins.claim", ".writing")));
}

TEST_F(BankingProfilesTests, RecoveryCopiesOfEveryDeviceAreMerged) {
    const fs::path folder = _root / "banking-recovery";
    {
        LifetimeCoinStats other(folder / ("76561198000000001-ffeeddccbbaa99887766554433221100.json"), Owner);
        other.Record("elsewhere", 70);
        ASSERT_TRUE(other.Flush());
    }
    const auto stats = BankingProfiles::OpenProfile(_root, Owner, Device);
    EXPECT_TRUE(stats->Available());
    EXPECT_EQ(stats->TotalBanked(), 70);
    stats->Record("here", 5);
    ASSERT_TRUE(stats->Flush());
    EXPECT_EQ(LifetimeCoinStats(folder / ("76561198000000001-" + std::string(Device) + ".json"), Owner).TotalBanked(),
              75);
}

TEST_F(BankingProfilesTests, HistoryThatCannotBeReadRequiresRecovery) {
    // Larger than any ledger is read, so the file cannot be read at all (not merely found damaged).
    const fs::path ledger = BankingProfiles::PathForOwner(_root, Owner);
    ASSERT_TRUE(engine::File::WriteAllText(ledger, ""));
    fs::resize_file(ledger, SaveFileText::MaximumBytes + 1);
    const auto stats = BankingProfiles::OpenProfile(_root, Owner, Device);
    EXPECT_FALSE(stats->Available());
    stats->Record("run", 1);
    EXPECT_FALSE(stats->Flush());
    EXPECT_EQ(fs::file_size(ledger), SaveFileText::MaximumBytes + 1);
}

TEST_F(BankingProfilesTests, DamagedOrNewerLedgersAndRecoveryCopiesAreKeptAsideAndTheLedgerGoesOn) {
    const fs::path ledger = BankingProfiles::PathForOwner(_root, Owner);
    const fs::path ownCopy = _root / "banking-recovery" / ("76561198000000001-" + std::string(Device) + ".json");
    const fs::path otherCopy = _root / "banking-recovery" / "76561198000000001-ffeeddccbbaa99887766554433221100.json";
    const std::string newer = R"({"version":3,"ownerId":"76561198000000001","runs":[]})";
    ASSERT_TRUE(engine::File::WriteAllText(ledger, "damaged"));
    ASSERT_TRUE(engine::File::WriteAllText(ownCopy, "{\"version\":2,"));
    ASSERT_TRUE(engine::File::WriteAllText(otherCopy, newer));
    test::WarningRecorder log;
    const auto stats = BankingProfiles::OpenProfile(_root, Owner, Device);
    EXPECT_TRUE(stats->Available());
    for (const fs::path& file : {ledger, ownCopy, otherCopy}) {
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_EQ(std::count_if(
                      log.warnings.begin(), log.warnings.end(),
                      [&](const std::string& line) { return line.find(file.string() + " (") != std::string::npos; }),
                  1)
            << file;
    }
    stats->Record("run", 1);
    EXPECT_TRUE(stats->Flush());
    EXPECT_EQ(BankingProfiles::OpenProfile(_root, Owner, Device)->TotalBanked(), 1);
    int kept = 0;
    for (const auto& entry : fs::recursive_directory_iterator(_root)) {
        const std::string text = engine::File::ReadAllText(entry.path()).value_or("");
        kept += entry.path().filename().string().find(".json.unreadable-") != std::string::npos &&
                (text == "damaged" || text == "{\"version\":2," || text == newer);
    }
    EXPECT_EQ(kept, 3);
}

TEST_F(BankingProfilesTests, ALedgerPathTakenByAFolderIsNamedOnceWhileTheRecoveryCopyKeepsTheRows) {
    const fs::path ledger = BankingProfiles::PathForOwner(_root, Owner);
    fs::create_directories(ledger);
    test::WarningRecorder log;
    {
        const auto stats = BankingProfiles::OpenProfile(_root, Owner, Device);
        EXPECT_TRUE(stats->Available());
        stats->Record("run", 40);
        EXPECT_TRUE(stats->Flush()) << "the recovery copy holds the row";
        stats->Record("run", 50);
        EXPECT_TRUE(stats->Flush());
    }
    EXPECT_EQ(log.warnings, std::vector<std::string>{"Lifetime banked coins could not be saved to " + ledger.string() +
                                                     ": a folder is in the way"});
    EXPECT_TRUE(fs::is_directory(ledger));
    EXPECT_EQ(BankingProfiles::OpenProfile(_root, Owner, Device)->TotalBanked(), 50);
}

TEST_F(BankingProfilesTests, CollectorsMinimumOnlyRises) {
    EXPECT_EQ(BankingProfiles::MinimumKey(Owner), "Steam.480.76561198000000001.BankingMinimum");
    EXPECT_EQ(BankingProfiles::MinimumScore(Owner), -1);
    EXPECT_EQ(BankingProfiles::MinimumBanked(Owner), 0);
    int flushes = 0;
    BankingProfiles::RememberSteamMinimum(Owner, 1500, [&] { ++flushes; });
    BankingProfiles::RememberSteamMinimum(Owner, 900, [&] { ++flushes; });
    BankingProfiles::RememberSteamMinimum(Owner, -5, [&] { ++flushes; });
    BankingProfiles::RememberSteamMinimum("guest", 9999, [&] { ++flushes; });
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(BankingProfiles::MinimumScore(Owner), 1500);
    EXPECT_EQ(BankingProfiles::MinimumBanked(Owner), 1500000);
    EXPECT_EQ(BankingProfiles::MinimumScore(""), -1);
}

TEST_F(BankingProfilesTests, DeviceIdIsMadeOnceAndKept) {
    const std::string device = BankingCloudSync::DeviceId(_root);
    EXPECT_TRUE(BankingCloudSync::IsDeviceId(device));
    EXPECT_EQ(BankingCloudSync::DeviceId(_root), device);
    engine::PlayerPrefs::Reset();
    const std::string key = "Banking.Device." + engine::Sha256::Hex(fs::absolute(_root).lexically_normal().string());
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), device);
}

} // namespace
} // namespace velmora
