#include "run/LifetimeCoinStats.h"

#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"

#include "support/TempDir.h"

#include "engine/io/File.h"
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* Owner = "76561198000000001";

std::string LedgerText(const std::string& owner, const std::map<std::string, std::int64_t>& rows) {
    test::TempDir scratch;
    LifetimeCoinStats stats(scratch / "ledger.json", owner);
    for (const auto& [id, banked] : rows) {
        stats.Record(id, banked);
    }
    return stats.Snapshot();
}

std::map<std::string, std::int64_t> RowsOf(const std::string& snapshot) {
    std::map<std::string, std::int64_t> rows;
    const engine::Json document = engine::Json::parse(snapshot);
    for (const auto& row : document["runs"]) {
        rows[row["id"].get<std::string>()] = row["banked"].get<std::int64_t>();
    }
    return rows;
}

std::string Bytes(const fs::path& path) {
    return engine::File::ReadAllText(path).value_or("<missing>");
}

class LifetimeCoinStatsTests : public testing::Test {
protected:
    fs::path Ledger() const { return _scratch / "lifetime-coins-76561198000000001.json"; }
    fs::path Side(std::string_view suffix) const { return SaveFileText::WithSuffix(Ledger(), suffix); }
    void Write(const fs::path& path, const std::string& text) { ASSERT_TRUE(engine::File::WriteAllText(path, text)); }
    /// How many files beside `file` are named `file` + ".unreadable-..." and hold exactly `text`.
    int KeptAside(const fs::path& file, const std::string& text) const {
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            kept += name.starts_with(file.filename().string() + ".unreadable-") && Bytes(entry) == text;
        }
        return kept;
    }

    test::TempDir _scratch;
};

TEST_F(LifetimeCoinStatsTests, SnapshotIsCompactSortedAndSealedByItsChecksum) {
    const std::string text = LedgerText(Owner, {{"b", 5}, {"a", 7}});
    const engine::Json document = engine::Json::parse(text);
    EXPECT_EQ(document["version"], 2);
    EXPECT_EQ(document["ownerId"], Owner);
    EXPECT_EQ(document["runs"][0]["id"], "a");
    std::string unsealed = text;
    const std::string checksum = document["checksum"];
    unsealed.replace(unsealed.find(checksum), checksum.size(), "");
    EXPECT_EQ(checksum, BankingReceipt::Hash(unsealed));
    EXPECT_EQ(text.rfind(R"({"version":2,"ownerId":"76561198000000001","runs":[{"id":"a","banked":7},)", 0), 0u);

    // The text is the ledger record's own, odd characters in ids included.
    const std::string odd = "quote\" back\\ line\n \xE9\x87\x91 \xFF";
    LifetimeCoinStats::Data data{2, Owner, {{"a", 7}, {odd, 3}}, ""};
    data.checksum = BankingReceipt::Hash(engine::JsonUtility::ToJson(data));
    EXPECT_EQ(LedgerText(Owner, {{odd, 3}, {"a", 7}}), engine::JsonUtility::ToJson(data));
}

TEST_F(LifetimeCoinStatsTests, MergingIsCommutativeIdempotentAndNeverShrinksARow) {
    const std::string a = LedgerText(Owner, {{"run1", 100}, {"run2", 900}});
    const std::string b = LedgerText(Owner, {{"run1", 300}, {"run3", 5}});
    LifetimeCoinStats ab(_scratch / "ab.json", Owner);
    LifetimeCoinStats ba(_scratch / "ba.json", Owner);
    ASSERT_TRUE(ab.MergeSnapshot(a) && ab.MergeSnapshot(b));
    ASSERT_TRUE(ba.MergeSnapshot(b) && ba.MergeSnapshot(a));
    EXPECT_EQ(ab.Snapshot(), ba.Snapshot());
    EXPECT_EQ(RowsOf(ab.Snapshot()), (std::map<std::string, std::int64_t>{{"run1", 300}, {"run2", 900}, {"run3", 5}}));
    EXPECT_EQ(ab.TotalBanked(), 1205);
    const std::string merged = ab.Snapshot();
    ASSERT_TRUE(ab.MergeSnapshot(a));
    EXPECT_EQ(ab.Snapshot(), merged);
    EXPECT_EQ(ab.TotalBanked(), 1205);
}

TEST_F(LifetimeCoinStatsTests, MergingSmallerRowsChangesNothingAndWritesNothing) {
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.Record("run1", 500);
    ASSERT_TRUE(stats.Flush());
    fs::remove(Ledger());
    ASSERT_TRUE(stats.MergeSnapshot(LedgerText(Owner, {{"run1", 400}})));
    EXPECT_TRUE(stats.Flush());
    EXPECT_FALSE(fs::exists(Ledger())) << "a merge that added nothing must not write";
    EXPECT_EQ(stats.TotalBanked(), 500);
}

TEST_F(LifetimeCoinStatsTests, RecordVaultCountsEveryCompletedVaultAsAMillion) {
    LifetimeCoinStats stats(Ledger(), Owner);
    EXPECT_TRUE(stats.RecordVault("run", 1, 250000));
    EXPECT_EQ(stats.TotalBanked(), 1250000);
    EXPECT_TRUE(stats.RecordVault("run", 0, 900000));
    EXPECT_EQ(stats.TotalBanked(), 1250000);
    EXPECT_FALSE(stats.HistoryIssue());
}

TEST_F(LifetimeCoinStatsTests, ImpossibleVaultCountsNeedRecovery) {
    for (const auto& [vaults, banked] :
         {std::pair{0, std::int64_t{1000001}}, std::pair{-1, std::int64_t{5}}, std::pair{0, std::int64_t{-1}}}) {
        LifetimeCoinStats stats(Ledger(), Owner);
        EXPECT_FALSE(stats.RecordVault("run", vaults, banked));
        EXPECT_EQ(stats.HistoryIssue(), "Banking history needs recovery");
        EXPECT_EQ(stats.TotalBanked(), 0);
    }
}

TEST_F(LifetimeCoinStatsTests, RowsOutsideTheirLimitsAreIgnored) {
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.Record("", 5);
    stats.Record(std::string(161, 'x'), 5);
    stats.Record("run", -1);
    stats.Record("run", LifetimeCoinStats::MaximumRunTotal + 1);
    EXPECT_EQ(stats.TotalBanked(), 0);
    stats.Record(std::string(160, 'x'), LifetimeCoinStats::MaximumRunTotal);
    EXPECT_EQ(stats.TotalBanked(), LifetimeCoinStats::MaximumRunTotal);
}

TEST_F(LifetimeCoinStatsTests, FlushWritesThroughATemporaryFileAndKeepsTheBackup) {
    {
        LifetimeCoinStats stats(Ledger(), Owner);
        stats.Record("run", 10);
        ASSERT_TRUE(stats.Flush());
    }
    const std::string first = Bytes(Ledger());
    LifetimeCoinStats stats(Ledger(), Owner);
    EXPECT_EQ(stats.TotalBanked(), 10);
    stats.Record("run", 20);
    ASSERT_TRUE(stats.Flush());
    EXPECT_EQ(Bytes(Side(".bak")), first);
    EXPECT_FALSE(fs::exists(Side(".tmp")));
    EXPECT_EQ(LifetimeCoinStats(Ledger(), Owner).TotalBanked(), 20);
}

TEST_F(LifetimeCoinStatsTests, FlushMergesWhatAnotherHolderWroteFirst) {
    LifetimeCoinStats mine(Ledger(), Owner);
    LifetimeCoinStats theirs(Ledger(), Owner);
    theirs.Record("other", 70);
    ASSERT_TRUE(theirs.Flush());
    mine.Record("mine", 30);
    ASSERT_TRUE(mine.Flush());
    EXPECT_EQ(LifetimeCoinStats(Ledger(), Owner).TotalBanked(), 100);
}

TEST_F(LifetimeCoinStatsTests, BadChecksumIsKeptAsideAndTheLedgerOpensFromTheBackup) {
    Write(Side(".bak"), LedgerText(Owner, {{"run", 40}}));
    std::string tampered = LedgerText(Owner, {{"run", 90}});
    tampered.replace(tampered.find("90"), 2, "99");
    Write(Ledger(), tampered);

    LifetimeCoinStats stats(Ledger(), Owner);
    EXPECT_TRUE(stats.Available());
    EXPECT_EQ(stats.TotalBanked(), 40);
    EXPECT_EQ(KeptAside(Ledger(), tampered), 1);
    const std::string goodBackup = Bytes(Side(".bak"));
    ASSERT_TRUE(stats.Flush());
    EXPECT_EQ(RowsOf(Bytes(Ledger())), (std::map<std::string, std::int64_t>{{"run", 40}}));
    EXPECT_EQ(Bytes(Side(".bak")), goodBackup);
    EXPECT_EQ(KeptAside(Ledger(), tampered), 1);
}

TEST_F(LifetimeCoinStatsTests, LedgerFromANewerGameIsKeptAsideUntouchedAndANewOneStarts) {
    const std::string future = R"({"version":3,"ownerId":"76561198000000001","runs":[],"checksum":""})";
    Write(Ledger(), future);
    LifetimeCoinStats stats(Ledger(), Owner);
    EXPECT_TRUE(stats.Available());
    EXPECT_EQ(KeptAside(Ledger(), future), 1);
    stats.Record("run", 10);
    ASSERT_TRUE(stats.Flush());
    EXPECT_EQ(RowsOf(Bytes(Ledger())), (std::map<std::string, std::int64_t>{{"run", 10}}));
    EXPECT_EQ(KeptAside(Ledger(), future), 1);
    EXPECT_FALSE(fs::exists(Side(".tmp")));
}

TEST_F(LifetimeCoinStatsTests, DamagedFileAndBackupAreBothKeptAsideAndTheLedgerStartsAfresh) {
    Write(Ledger(), "garbage");
    Write(Side(".bak"), "more garbage");
    LifetimeCoinStats stats(Ledger(), Owner);
    EXPECT_TRUE(stats.Available());
    EXPECT_EQ(stats.TotalBanked(), 0);
    EXPECT_EQ(KeptAside(Ledger(), "garbage"), 1);
    EXPECT_EQ(KeptAside(Side(".bak"), "more garbage"), 1);
    ASSERT_TRUE(stats.MergeSnapshot(LedgerText(Owner, {{"cloud", 12}})));
    ASSERT_TRUE(stats.Flush());
    EXPECT_EQ(LifetimeCoinStats(Ledger(), Owner).TotalBanked(), 12);
}

TEST_F(LifetimeCoinStatsTests, HistoryThatNeedsRecoveryIsReplacedOnlyByAMergedSnapshotWithEveryFileKeptAside) {
    const std::string main = LedgerText(Owner, {{"local", 30}});
    const std::string backup = LedgerText(Owner, {{"local", 20}});
    Write(Ledger(), main);
    Write(Side(".bak"), backup);
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.RequireHistoryRecovery(false);
    ASSERT_TRUE(stats.MergeSnapshot(LedgerText(Owner, {{"cloud", 12}})));
    ASSERT_TRUE(stats.Flush());
    EXPECT_EQ(KeptAside(Ledger(), main), 1);
    EXPECT_EQ(KeptAside(Side(".bak"), backup), 1);
    EXPECT_EQ(Bytes(Side(".bak")), Bytes(Ledger()));
    EXPECT_EQ(LifetimeCoinStats(Ledger(), Owner).TotalBanked(), 12);
}

TEST_F(LifetimeCoinStatsTests, ATemporaryFileLeftByACrashIsRemovedWhenTheLedgerOpens) {
    Write(Side(".tmp"), R"({"version":2,"ownerId":"7656)");
    LifetimeCoinStats stats(Ledger(), Owner);
    EXPECT_FALSE(fs::exists(Side(".tmp")));
}

TEST_F(LifetimeCoinStatsTests, SnapshotsOfAnotherOwnerOrWithoutChecksumAreRefused) {
    bool future = false;
    EXPECT_TRUE(LifetimeCoinStats::ValidSnapshot(LedgerText(Owner, {{"a", 1}}), Owner, future));
    EXPECT_FALSE(LifetimeCoinStats::ValidSnapshot(LedgerText("76561198000000002", {{"a", 1}}), Owner, future));
    EXPECT_FALSE(LifetimeCoinStats::ValidSnapshot(R"({"version":1,"runs":[{"id":"a","banked":1}]})", Owner, future));
    EXPECT_FALSE(LifetimeCoinStats::ValidSnapshot(R"({"version":2,"ownerId":"76561198000000001"})", Owner, future));
    EXPECT_FALSE(future);
    EXPECT_FALSE(LifetimeCoinStats::ValidSnapshot(R"({"version":7,"runs":[]})", Owner, future));
    EXPECT_TRUE(future);
}

TEST_F(LifetimeCoinStatsTests, HostileRowsAreRefused) {
    const std::string prefix = R"({"version":1,"runs":[)";
    const std::string rows[] = {
        R"({"id":"","banked":1})",
        R"({"id":"a","banked":-1})",
        R"({"id":"a","banked":2147483648000001})",
        R"({"id":"a","banked":1},{"id":"a","banked":2})",
        R"(null)",
        R"({"id":")" + std::string(161, 'x') + R"(","banked":1})",
    };
    for (const std::string& row : rows) {
        LifetimeCoinStats guest(_scratch / "guest.json", "");
        EXPECT_FALSE(guest.ImportLegacySnapshot(prefix + row + "]}")) << row;
    }
    std::string many = prefix;
    for (int i = 0; i < 4400; ++i) {
        many += (i == 0 ? "" : ",") + (R"({"id":"r)" + std::to_string(i) + R"(","banked":2147483648000000})");
    }
    LifetimeCoinStats guest(_scratch / "guest.json", "");
    EXPECT_FALSE(guest.ImportLegacySnapshot(many + "]}")) << "a total past 64 bits";
    EXPECT_EQ(guest.TotalBanked(), 0);
}

TEST_F(LifetimeCoinStatsTests, SnapshotScoreIsTheTotalInThousands) {
    std::int32_t score = 0;
    EXPECT_TRUE(LifetimeCoinStats::SnapshotScore(LedgerText(Owner, {{"a", 1999}, {"b", 2}}), Owner, score));
    EXPECT_EQ(score, 2);
    EXPECT_FALSE(LifetimeCoinStats::SnapshotScore(LedgerText(Owner, {}), Owner, score));
    EXPECT_EQ(score, 0);
    EXPECT_FALSE(LifetimeCoinStats::SnapshotScore("nope", Owner, score));
    EXPECT_EQ(score, -1);
    EXPECT_TRUE(LifetimeCoinStats::SnapshotScore(
        LedgerText(Owner, {{"a", LifetimeCoinStats::MaximumRunTotal}, {"b", LifetimeCoinStats::MaximumRunTotal}}),
        Owner, score));
    EXPECT_EQ(score, 2147483647);
}

TEST_F(LifetimeCoinStatsTests, RecoveryCopyKeepsTheSameRowsOnEveryFlush) {
    const fs::path copy = _scratch / "banking-recovery" / "copy.json";
    {
        LifetimeCoinStats stats(Ledger(), Owner);
        stats.UseRecoveryCopy(copy);
        stats.Record("run", 33);
        ASSERT_TRUE(stats.Flush());
    }
    EXPECT_EQ(LifetimeCoinStats(copy, Owner).TotalBanked(), 33);
    fs::remove(Ledger());
    fs::remove(Side(".bak"));
    LifetimeCoinStats fresh(Ledger(), Owner);
    EXPECT_TRUE(fresh.UseRecoveryCopy(copy));
    EXPECT_EQ(fresh.TotalBanked(), 33);
}

class LedgerImportTests : public LifetimeCoinStatsTests {
protected:
    void SetUp() override {
        LevelCatalog::Reset();
        _vault = LevelCatalog::Vault();
        ASSERT_TRUE(_vault);
    }

    GameSaveData Save(std::int32_t version) const {
        GameSaveData data;
        data.version = version;
        data.skillTreeId = version >= 41 ? "vault-1.2" : "vault";
        data.vaultRulesetId = version >= 41 ? "vault-1.2" : "vault-1.1";
        data.collectedCoins = 5000;
        data.carriedCoins = 200;
        data.money = 4800;
        data.completedVaults = 2;
        return data;
    }

    fs::path SavePath() const { return _scratch / "bunker-save.json"; }
    std::shared_ptr<const LevelDefinition> _vault;
};

TEST_F(LedgerImportTests, UnsealedSaveFromBeforeReceiptsCreditsItsOwner) {
    GameSaveData data = Save(38);
    data.statisticsOwnerId = Owner;
    Write(SavePath(), data.ToJson());
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.ImportSave(SavePath(), _vault.get());
    EXPECT_EQ(stats.TotalBanked(), 2004800);
    EXPECT_FALSE(stats.HistoryIssue());
}

TEST_F(LedgerImportTests, SaveChangedAfterSealingCreditsNothing) {
    GameSaveData data = Save(39);
    BankingReceipt::Seal(data, "0123456789abcdef0123456789abcdef", Owner);
    data.money = 4700;
    data.carriedCoins = 100;
    Write(SavePath(), data.ToJson());
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.ImportSave(SavePath(), _vault.get());
    EXPECT_EQ(stats.TotalBanked(), 0);
    EXPECT_EQ(stats.HistoryIssue(), "Banking history needs recovery");
}

TEST_F(LedgerImportTests, SealedSaveCreditsItsRunAndOldVaultCountsReadAsZero) {
    GameSaveData data = Save(41);
    BankingReceipt::Seal(data, "0123456789abcdef0123456789abcdef", Owner);
    Write(SavePath(), data.ToJson());
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.ImportSave(SavePath(), _vault.get());
    EXPECT_EQ(RowsOf(stats.Snapshot()),
              (std::map<std::string, std::int64_t>{{"0123456789abcdef0123456789abcdef", 2004800}}));

    GameSaveData old = Save(23);
    old.vaultRulesetId.clear();
    Write(SavePath(), old.ToJson());
    LifetimeCoinStats guest(_scratch / "guest.json", "");
    guest.ImportSave(SavePath(), _vault.get());
    EXPECT_EQ(RowsOf(guest.Snapshot()), (std::map<std::string, std::int64_t>{{"legacy:vault", 4800}}));
}

TEST_F(LedgerImportTests, SaveOfAnotherAccountSaysSo) {
    GameSaveData data = Save(41);
    BankingReceipt::Seal(data, "0123456789abcdef0123456789abcdef", "76561198000000002");
    Write(SavePath(), data.ToJson());
    LifetimeCoinStats stats(Ledger(), Owner);
    stats.ImportSave(SavePath(), _vault.get());
    EXPECT_EQ(stats.TotalBanked(), 0);
    EXPECT_EQ(stats.HistoryIssue(), "Saved run belongs to another account");
}

TEST_F(LedgerImportTests, DamagedOrImpossibleSavesFallBackToTheBackup) {
    GameSaveData good = Save(38);
    good.statisticsOwnerId = Owner;
    Write(SaveFileText::WithSuffix(SavePath(), ".bak"), good.ToJson());
    GameSaveData impossible = good;
    impossible.money = 6000;
    for (const std::string& text : {std::string("{ broken"), impossible.ToJson()}) {
        Write(SavePath(), text);
        LifetimeCoinStats stats(Ledger(), Owner);
        stats.ImportSave(SavePath(), _vault.get());
        EXPECT_EQ(stats.TotalBanked(), 2004800);
    }
}

} // namespace
} // namespace velmora
