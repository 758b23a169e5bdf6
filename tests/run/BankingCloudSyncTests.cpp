#include "run/BankingCloudSync.h"

#include "run/BankingReceipt.h"
#include "run/DirectoryBankingCloud.h"

#include "support/TempDir.h"

#include "engine/io/File.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* Owner = "76561198000000001";
constexpr const char* Device = "00112233445566778899aabbccddeeff";
constexpr const char* OtherDevice = "ffeeddccbbaa99887766554433221100";

std::string OwnFile() {
    return std::string("banking-v2-") + Device + ".json";
}

class BankingCloudSyncTests : public testing::Test {
protected:
    std::string Snapshot(const std::map<std::string, std::int64_t>& rows) {
        LifetimeCoinStats stats(_scratch / ("snapshot-" + std::to_string(_made++) + ".json"), Owner);
        for (const auto& [id, banked] : rows) {
            stats.Record(id, banked);
        }
        return stats.Snapshot();
    }

    BankingCloudResult Sync(std::int32_t recoveryScore = -1) {
        return BankingCloudSync::Sync(_local, _cloud, Device, recoveryScore);
    }

    test::TempDir _scratch;
    int _made = 0;
    LifetimeCoinStats _local{_scratch / "local" / "lifetime-coins-76561198000000001.json", Owner};
    test::DirectoryBankingCloud _cloud{_scratch / "cloud"};
};

TEST_F(BankingCloudSyncTests, MergesEveryDeviceAndUploadsThisDevicesSnapshot) {
    _cloud.Put(std::string("banking-v2-") + OtherDevice + ".json", Snapshot({{"a", 100}}));
    _cloud.Put(std::string("banking-v2-") + OtherDevice + ".json.bak", Snapshot({{"b", 7}}));
    _local.Record("c", 1);
    EXPECT_EQ(Sync(), BankingCloudResult::Saved);
    EXPECT_EQ(_local.TotalBanked(), 108);
    EXPECT_EQ(_cloud.Peek(OwnFile()), _local.Snapshot());
    EXPECT_EQ(LifetimeCoinStats(_local.ProfilePath(), Owner).TotalBanked(), 108);
}

TEST_F(BankingCloudSyncTests, PreviousUploadBecomesTheBackup) {
    _local.Record("a", 1);
    ASSERT_EQ(Sync(), BankingCloudResult::Saved);
    const std::string first = *_cloud.Peek(OwnFile());
    _local.Record("a", 2);
    ASSERT_EQ(Sync(), BankingCloudResult::Saved);
    EXPECT_EQ(_cloud.Peek(OwnFile() + ".bak"), first);
    EXPECT_EQ(_cloud.Peek(OwnFile()), _local.Snapshot());
}

TEST_F(BankingCloudSyncTests, UpToDateCloudFileIsNotWrittenAgain) {
    _local.Record("a", 5);
    ASSERT_EQ(Sync(), BankingCloudResult::Saved);
    const int writes = _cloud.Writes();
    EXPECT_EQ(Sync(), BankingCloudResult::Saved);
    EXPECT_EQ(_cloud.Writes(), writes);
}

TEST_F(BankingCloudSyncTests, MoreThan256CloudFilesNeedRecoveryWithoutReadingAny) {
    for (int i = 0; i < 257; ++i) {
        _cloud.Put("banking-v2-" + std::to_string(i) + ".json", "{}");
    }
    _cloud.Put("unrelated.txt", "x");
    EXPECT_EQ(Sync(), BankingCloudResult::RecoveryNeeded);
    EXPECT_EQ(_cloud.Reads(), 0);
}

TEST_F(BankingCloudSyncTests, MoreThan32MiBOfCloudTextNeedsRecovery) {
    const std::string big(3u * 1024 * 1024, ' ');
    for (int i = 0; i < 11; ++i) {
        _cloud.Put("banking-v2-" + std::to_string(i) + ".json", big + Snapshot({{"a", 1}}));
    }
    EXPECT_EQ(Sync(), BankingCloudResult::RecoveryNeeded);
}

TEST_F(BankingCloudSyncTests, UnreadableCloudHistoryNeedsRecoveryAndIsKeptAside) {
    const std::string other = std::string("banking-v2-") + OtherDevice + ".json";
    _cloud.Put(other, "broken");
    EXPECT_EQ(Sync(), BankingCloudResult::RecoveryNeeded);
    _cloud.Put(other + ".bak", Snapshot({{"a", 3}}));
    EXPECT_EQ(Sync(), BankingCloudResult::Saved) << "a valid backup vouches for the base name";

    _cloud.Put(OwnFile(), "garbage");
    _cloud.Put(OwnFile() + ".bak", Snapshot({{"a", 3}}));
    EXPECT_EQ(Sync(), BankingCloudResult::Saved);
    EXPECT_EQ(_cloud.Peek(OwnFile() + ".unreadable-" + BankingReceipt::Hash("garbage")), "garbage");
    EXPECT_EQ(_cloud.Peek(OwnFile()), _local.Snapshot());
}

TEST_F(BankingCloudSyncTests, InvalidOwnBackupIsKeptAsideAndReplaced) {
    _cloud.Put(OwnFile() + ".bak", "old junk");
    _cloud.Put(OwnFile(), Snapshot({{"a", 9}}));
    EXPECT_EQ(Sync(), BankingCloudResult::Saved);
    EXPECT_EQ(_cloud.Peek(OwnFile() + ".bak.unreadable-" + BankingReceipt::Hash("old junk")), "old junk");
    bool future = false;
    EXPECT_TRUE(LifetimeCoinStats::ValidSnapshot(_cloud.Peek(OwnFile() + ".bak").value_or(""), Owner, future));
}

TEST_F(BankingCloudSyncTests, CloudLedgerFromANewerGameNeedsRecovery) {
    _cloud.Put(std::string("banking-v2-") + OtherDevice + ".json", R"({"version":3,"ownerId":"x","runs":[]})");
    _cloud.Put(std::string("banking-v2-") + OtherDevice + ".json.bak", Snapshot({{"a", 1}}));
    EXPECT_EQ(Sync(), BankingCloudResult::RecoveryNeeded);
}

TEST_F(BankingCloudSyncTests, RecoveryScoreMustBeReachedByACloudSnapshot) {
    _cloud.Put(std::string("banking-v2-") + OtherDevice + ".json", Snapshot({{"a", 4000}}));
    EXPECT_EQ(Sync(5), BankingCloudResult::RecoveryNeeded);
    EXPECT_EQ(Sync(4), BankingCloudResult::Saved);
}

TEST_F(BankingCloudSyncTests, WithoutCloudAccountOrDeviceNothingHappens) {
    _cloud.SetEnabled(false);
    EXPECT_EQ(Sync(), BankingCloudResult::Unavailable);
    _cloud.SetEnabled(true);
    LifetimeCoinStats guest(_scratch / "guest.json", "");
    EXPECT_EQ(BankingCloudSync::Sync(guest, _cloud, Device, -1), BankingCloudResult::Unavailable);
    EXPECT_EQ(BankingCloudSync::Sync(_local, _cloud, "device", -1), BankingCloudResult::Unavailable);
    EXPECT_EQ(_cloud.Reads() + _cloud.Writes(), 0);
}

TEST_F(BankingCloudSyncTests, LocalWriteFailureIsReported) {
    LifetimeCoinStats blocked(_scratch / "file-not-folder" / "lifetime-coins-76561198000000001.json", Owner);
    ASSERT_TRUE(engine::File::WriteAllText(_scratch / "file-not-folder", "x"));
    blocked.Record("a", 1);
    EXPECT_EQ(BankingCloudSync::Sync(blocked, _cloud, Device, -1), BankingCloudResult::LocalSaveFailed);
}

TEST_F(BankingCloudSyncTests, FullQuotaLeavesTheSyncUnavailable) {
    test::DirectoryBankingCloud small(_scratch / "small", 10);
    _local.Record("a", 1);
    EXPECT_EQ(BankingCloudSync::Sync(_local, small, Device, -1), BankingCloudResult::Unavailable);
}

} // namespace
} // namespace velmora
