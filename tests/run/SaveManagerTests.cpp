#include "run/SaveManager.h"

#include "run/BankingProfiles.h"
#include "run/BankingReceipt.h"
#include "run/SaveFileText.h"
#include "run/SaveServices.h"
#include "run/SaveStatus.h"

#include "run/SaveManagerFakes.h"

#include "coins/WarningRecorder.h"
#include "support/HostileJson.h"
#include "support/TempDir.h"

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::FakeCoinStock;
using test::FakeSavedRun;
using test::SaveText;

std::string Bytes(const fs::path& path) {
    return engine::File::ReadAllText(path).value_or("<missing>");
}

class SaveManagerTests : public testing::Test {
protected:
    void SetUp() override {
        LevelCatalog::Reset();
        SaveServices::Reset();
        SaveManager::SetReplaceInterruption(nullptr);
        engine::PlayerPrefs::Reset();
        _vault = LevelCatalog::Vault();
        ASSERT_TRUE(_vault);
    }

    void TearDown() override {
        SaveManager::SetReplaceInterruption(nullptr);
        SaveServices::Reset();
    }

    fs::path Path() const { return _scratch / "saves" / "bunker-save.json"; }
    fs::path Side(std::string_view suffix) const { return SaveFileText::WithSuffix(Path(), suffix); }

    /// A manager of a new scene over the files as they are.
    std::unique_ptr<SaveManager> Open(FakeSavedRun& run, FakeCoinStock& stock) {
        auto manager = std::make_unique<SaveManager>();
        manager->Initialize(&stock, &run, Path());
        return manager;
    }

    void Write(const fs::path& path, const std::string& text) { ASSERT_TRUE(engine::File::WriteAllText(path, text)); }

    test::TempDir _scratch;
    std::shared_ptr<const LevelDefinition> _vault;
};

TEST_F(SaveManagerTests, SaveWrittenTodayLoadsBackIdentically) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    run.collected = 1234;
    run.money = 1000;
    run.playTime = 98.765;
    run.skills = {SkillId{1000}, SkillId{1100}};
    stock.remaining = FakeCoinStock::FullPile - 1234;
    const auto first = Open(run, stock);
    ASSERT_TRUE(first->Save());
    const std::string text = Bytes(Path());

    FakeSavedRun loaded(_vault);
    FakeCoinStock loadedStock;
    const auto second = Open(loaded, loadedStock);
    ASSERT_EQ(loaded.restored.size(), 1u);
    EXPECT_EQ(loaded.restored[0].ToJson(), text);
    EXPECT_EQ(loadedStock.remaining, FakeCoinStock::FullPile - 1234);
    EXPECT_EQ(loadedStock.refreshes, 1);
    EXPECT_FALSE(second->StatusMessage());
    EXPECT_TRUE(BankingReceipt::Valid(&loaded.restored[0]));
    EXPECT_EQ(loaded.restored[0].pileProfileVersion, 1);
}

TEST_F(SaveManagerTests, EachSaveKeepsThePreviousOneAsBackup) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_TRUE(manager->Save());
    const std::string first = Bytes(Path());
    run.collected = 10;
    stock.remaining -= 10;
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(Bytes(Side(".bak")), first);
    EXPECT_FALSE(fs::exists(Side(".tmp")));
}

TEST_F(SaveManagerTests, CorruptSaveWithAGoodBackupRecoversAndKeepsTheBackup) {
    const std::string backup = SaveText(500, 400);
    Write(Path(), "{\"version\":41,\"collec");
    Write(Side(".bak"), backup);
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::RecoveredFromBackup);
    ASSERT_EQ(run.restored.size(), 1u);
    EXPECT_EQ(run.collected, 500);
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(Bytes(Side(".bak")), backup) << "the good backup survives the first save after a recovery";
    EXPECT_NE(Bytes(Path()).find("\"collectedCoins\":500"), std::string::npos);
    ASSERT_TRUE(manager->Save());
    EXPECT_NE(Bytes(Side(".bak")), backup) << "later saves keep backups again";
}

TEST_F(SaveManagerTests, NewerSaveIsRefusedEvenWithAReadableBackupAndNothingIsSaved) {
    const std::string newer = SaveText(5, 5, [](GameSaveData& d) { d.version = 42; });
    const std::string backup = SaveText(5, 5);
    Write(Path(), newer);
    Write(Side(".bak"), backup);
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::NewerVersion);
    EXPECT_TRUE(run.restored.empty());
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(Bytes(Path()), newer);
    EXPECT_EQ(Bytes(Side(".bak")), backup);
}

TEST_F(SaveManagerTests, DeeplyNestedSaveRecoversFromAGoodBackupAndKeepsBothFiles) {
    const std::string backup = SaveText(500, 400);
    for (const test::HostileNesting& nesting : test::HostileNestings) {
        SCOPED_TRACE(nesting.name);
        const std::string hostile = test::Hostile(SaveText(5, 5), nesting);
        Write(Path(), hostile);
        Write(Side(".bak"), backup);
        FakeSavedRun run(_vault);
        FakeCoinStock stock;
        const auto manager = Open(run, stock);
        EXPECT_EQ(manager->StatusMessage(), SaveStatus::RecoveredFromBackup);
        ASSERT_EQ(run.restored.size(), 1u);
        EXPECT_EQ(run.collected, 500);
        EXPECT_EQ(Bytes(Path()), hostile);
        EXPECT_EQ(Bytes(Side(".bak")), backup);
    }
}

TEST_F(SaveManagerTests, BothCopiesUnreadableKeepsBothFilesAndDisablesSaving) {
    Write(Path(), "garbage");
    Write(Side(".bak"), SaveText(5, 5, [](GameSaveData& d) { d.money = 6; }));
    const std::string backup = Bytes(Side(".bak"));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    test::WarningRecorder log;
    const auto manager = Open(run, stock);
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::Unreadable);
    EXPECT_NE(std::find(log.warnings.begin(), log.warnings.end(), std::string(SaveStatus::Unreadable)),
              log.warnings.end());
    EXPECT_FALSE(manager->Save());
    manager->OnApplicationQuit();
    EXPECT_EQ(Bytes(Path()), "garbage");
    EXPECT_EQ(Bytes(Side(".bak")), backup);
    EXPECT_FALSE(fs::exists(Side(".tmp")));
}

TEST_F(SaveManagerTests, SaveOfAnotherLevelOrTestingModeIsNotLoaded) {
    for (const auto& change : std::vector<std::function<void(GameSaveData&)>>{
             [](GameSaveData& d) { d.levelId = "level-2"; }, [](GameSaveData& d) { d.testingLoadout = true; },
             [](GameSaveData& d) { d.skillTreeId = "vault"; }}) {
        Write(Path(), SaveText(5, 5, change));
        FakeSavedRun run(_vault);
        FakeCoinStock stock;
        const auto manager = Open(run, stock);
        EXPECT_EQ(manager->StatusMessage(), SaveStatus::Unreadable);
        EXPECT_TRUE(run.restored.empty());
    }
}

struct HostileCase {
    const char* name;
    std::function<std::string()> text;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileSaveTests : public SaveManagerTests, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileSaveTests, HostileFileIsRefusedWithAMessageAndNothingChanges) {
    const std::string text = GetParam().text();
    Write(Path(), text);
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::Unreadable);
    EXPECT_TRUE(run.restored.empty());
    EXPECT_EQ(stock.remaining, FakeCoinStock::FullPile);
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(fs::file_size(Path()), text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSaveTests,
    testing::Values(
        HostileCase{"HugeNumbers",
                    [] {
                        return std::string(R"({"version":41,"levelId":"vault","skillTreeId":"vault-1.2",)"
                                           R"("vaultRulesetId":"vault-1.2","collectedCoins":1e999999,)"
                                           R"("money":184467440737095516150,"granularPileBase64":"PILE:1000000"})");
                    }},
        HostileCase{"WrongTypes",
                    [] {
                        return std::string(R"({"version":"41","levelId":7,"skillTreeId":["vault-1.2"],)"
                                           R"("spilledGold":"lots","learnedSkills":{"a":1}})");
                    }},
        HostileCase{"NegativeCounts",
                    [] {
                        return SaveText(100, 50, [](GameSaveData& d) {
                            d.carriedCoins = -50;
                            d.money = 150;
                        });
                    }},
        HostileCase{"NegativeSpill",
                    [] {
                        return SaveText(100, 50, [](GameSaveData& d) {
                            d.carriedCoins = 0;
                            d.spilledGold = {SpilledGold({}, -5)};
                        });
                    }},
        HostileCase{"PileThatDoesNotHoldTheCoins",
                    [] { return SaveText(100, 100, [](GameSaveData& d) { d.granularPileBase64 = "PILE:1000000"; }); }},
        HostileCase{"DeepNesting",
                    [] { return R"({"version":41,"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}"; }},
        HostileCase{"DeepNestingBeforeAGoodSave",
                    [] { return test::WithMember(SaveText(5, 5), test::NestedJson(200000, false), true); }},
        HostileCase{"DeepObjectsBeforeAGoodSave",
                    [] { return test::WithMember(SaveText(5, 5), test::NestedJson(200000, true), true); }},
        HostileCase{"HundredMegabytesOfGarbage",
                    [] {
                        std::string garbage(100u * 1024 * 1024, '\0');
                        for (std::size_t i = 0; i < garbage.size(); ++i) {
                            garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
                        }
                        return garbage;
                    }},
        HostileCase{"NotJsonAtAll", [] { return std::string("\x89PNG\r\n\x1a\n"); }}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTests, SaveInterruptedAtAnyStepLeavesALoadableSave) {
    using engine::File::AtomicReplaceStep;
    for (const AtomicReplaceStep stop : {AtomicReplaceStep::FlushTemp, AtomicReplaceStep::KeepBackup,
                                         AtomicReplaceStep::SwapIn, AtomicReplaceStep::FlushFolder}) {
        fs::remove_all(Path().parent_path());
        Write(Path(), SaveText(100, 100));
        Write(Side(".bak"), SaveText(50, 50));
        FakeSavedRun run(_vault);
        FakeCoinStock stock;
        const auto manager = Open(run, stock);
        ASSERT_EQ(run.collected, 100);
        run.collected = 300;
        run.money = 300;
        stock.remaining = FakeCoinStock::FullPile - 300;
        SaveManager::SetReplaceInterruption([stop](AtomicReplaceStep step) { return step != stop; });
        EXPECT_FALSE(manager->Save()) << static_cast<int>(stop);
        EXPECT_EQ(manager->StatusMessage(), SaveStatus::SaveFailed);
        SaveManager::SetReplaceInterruption(nullptr);

        FakeSavedRun reloaded(_vault);
        FakeCoinStock reloadedStock;
        const auto next = Open(reloaded, reloadedStock);
        ASSERT_EQ(reloaded.restored.size(), 1u) << static_cast<int>(stop);
        EXPECT_TRUE(reloaded.collected == 100 || reloaded.collected == 300) << static_cast<int>(stop);
        EXPECT_EQ(reloaded.collected, stop >= AtomicReplaceStep::SwapIn ? 300 : 100) << static_cast<int>(stop);
    }
}

TEST_F(SaveManagerTests, HalfWrittenTemporaryFilesAreIgnoredAndRemovedAtStart) {
    Write(Path(), SaveText(100, 100));
    for (const char* side : {".tmp", ".new-game.tmp", ".freeplay.tmp"}) {
        Write(Side(side), "{\"version\":41,\"coll");
    }
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    EXPECT_EQ(run.collected, 100);
    EXPECT_FALSE(manager->StatusMessage());
    for (const char* side : {".tmp", ".new-game.tmp", ".freeplay.tmp"}) {
        EXPECT_FALSE(fs::exists(Side(side))) << side;
    }
    EXPECT_TRUE(manager->Save());
}

TEST_F(SaveManagerTests, DirectoryWhereTheSaveShouldBeGivesItsMessage) {
    fs::create_directories(Path());
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    test::WarningRecorder log;
    const auto manager = Open(run, stock);
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::Unreadable);
    EXPECT_FALSE(manager->StartNewGame());
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::NewGameFailed);
    EXPECT_EQ(log.Last(), "New game could not replace the save: A save destination is a directory: " + Path().string());
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_FALSE(fs::exists(Side(".new-game.tmp")));
}

TEST_F(SaveManagerTests, DirectoryInPlaceOfASideFileStopsTheNewGame) {
    Write(Path(), SaveText(100, 100));
    fs::create_directories(Side(".pre-granular"));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    const std::string before = Bytes(Path());
    EXPECT_FALSE(manager->StartNewGame());
    EXPECT_EQ(Bytes(Path()), before);
}

TEST_F(SaveManagerTests, NewGameReplacesTheSaveAndRemovesTheOldRunsSideFiles) {
    Write(Path(), SaveText(100, 100));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    Write(Side(".bak"), "old");
    Write(Side(".pre-granular"), "older");
    Write(Side(".tmp"), "half");
    ASSERT_TRUE(manager->StartNewGame());
    for (const char* side : {".bak", ".pre-granular", ".tmp", ".new-game.tmp"}) {
        EXPECT_FALSE(fs::exists(Side(side))) << side;
    }
    const std::optional<GameSaveData> fresh = GameSaveData::FromJson(Bytes(Path()));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->collectedCoins, 0);
    EXPECT_EQ(fresh->granularPileBase64, "PILE:1000000");
    EXPECT_EQ(fresh->pileProfileVersion, 1);
    EXPECT_EQ(fresh->vaultRulesetId, "vault-1.2");
    EXPECT_EQ(fresh->runLeaderboardName, "speedruns_vault_v1-2");
    EXPECT_TRUE(fresh->rankingEligible);
    EXPECT_NE(fresh->statisticsRunId, "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(BankingReceipt::Valid(&*fresh));
    EXPECT_FALSE(manager->Save()) << "saving waits for the next load";
    EXPECT_EQ(LifetimeCoinStats(LifetimeCoinStats::BesideSave(Path()), "").TotalBanked(), 100)
        << "the old run's coins were credited first";
}

TEST_F(SaveManagerTests, NewGameOverADamagedOrNewerSaveKeepsItAsideFirst) {
    for (const std::string& old :
         {std::string("{\"version\":41,\"coll"), SaveText(5, 5, [](GameSaveData& d) { d.version = 42; })}) {
        fs::remove_all(Path().parent_path());
        Write(Path(), old);
        FakeSavedRun run(_vault);
        FakeCoinStock stock;
        test::WarningRecorder log;
        const auto manager = Open(run, stock);
        ASSERT_TRUE(manager->StartNewGame());
        EXPECT_EQ(GameSaveData::FromJson(Bytes(Path()))->collectedCoins, 0);
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Path().parent_path())) {
            if (entry.path().filename().string().starts_with("bunker-save.json.unreadable-")) {
                kept.push_back(entry.path());
            }
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Bytes(kept[0]), old);
        EXPECT_NE(std::find_if(log.warnings.begin(), log.warnings.end(),
                               [&](const std::string& line) {
                                   return line.find(Path().string() + " (") != std::string::npos &&
                                          line.find(kept[0].string()) != std::string::npos;
                               }),
                  log.warnings.end());
    }
}

TEST_F(SaveManagerTests, NewGameKeepsNoCopyOfASaveThatLoads) {
    Write(Path(), SaveText(100, 100));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_TRUE(manager->StartNewGame());
    for (const auto& entry : fs::directory_iterator(Path().parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
    }
}

struct DamagedLedger {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
    /// Words of the reason the warning must give.
    const char* reason;
};

/// The menu's selection with a fresh start asked for once.
class FreshStartSelection final : public ISaveSelection {
public:
    std::shared_ptr<const LevelDefinition> SelectedLevel() const override { return LevelCatalog::Vault(); }
    std::int32_t SelectedSaveSlot() const override { return 1; }
    std::string SelectedVaultRuleset() const override { return "vault-1.2"; }
    bool TestingSavesActive() const override { return false; }
    bool ConsumeFreshStart() override { return std::exchange(_fresh, false); }

private:
    bool _fresh = true;
};

void PrintTo(const DamagedLedger& ledger, std::ostream* os) {
    *os << ledger.name;
}

class DamagedLedgerTests : public SaveManagerTests, public testing::WithParamInterface<DamagedLedger> {};

// Once loading the run and starting a new game from it, with a readable backup of the ledger; once starting afresh
// from the menu without one.
TEST_P(DamagedLedgerTests, IsKeptAsideWithOneWarningItsReadableRunsRecoveredAndNewGameGoesOn) {
    const fs::path ledger = LifetimeCoinStats::BesideSave(Path());
    std::string good;
    {
        test::TempDir elsewhere;
        LifetimeCoinStats stats(elsewhere / "ledger.json", "");
        stats.Record("old-run", 700);
        good = stats.Snapshot();
    }
    const std::string damaged = GetParam().damage(good);
    for (const bool fromTheMenu : {false, true}) {
        SCOPED_TRACE(fromTheMenu ? "a fresh start from the menu" : "a new game from the loaded run");
        fs::remove_all(Path().parent_path());
        Write(Path(), SaveText(600, 500));
        Write(ledger, damaged);
        if (!fromTheMenu) {
            Write(SaveFileText::WithSuffix(ledger, ".bak"), good);
        }
        FreshStartSelection selection;
        if (fromTheMenu) {
            SaveServices::SetSelection(&selection);
        }
        FakeSavedRun run(_vault);
        FakeCoinStock stock;
        test::WarningRecorder log;
        const auto manager = Open(run, stock);
        if (!fromTheMenu) {
            EXPECT_EQ(run.collected, 600);
            EXPECT_TRUE(manager->StartNewGame());
        }
        SaveServices::SetSelection(nullptr);

        EXPECT_FALSE(manager->StatusMessage());
        EXPECT_EQ(GameSaveData::FromJson(Bytes(Path()))->collectedCoins, 0) << "the new game is on disk";
        EXPECT_EQ(std::count_if(log.warnings.begin(), log.warnings.end(),
                                [&](const std::string& line) {
                                    return line.find(ledger.string() + " (") != std::string::npos &&
                                           line.find(GetParam().reason) != std::string::npos;
                                }),
                  1);
        EXPECT_EQ(std::find(log.warnings.begin(), log.warnings.end(),
                            "Fresh start failed; loading the existing save instead."),
                  log.warnings.end());
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(Path().parent_path())) {
            kept += entry.path().filename().string().starts_with("lifetime-coins.json.unreadable-") &&
                    Bytes(entry.path()) == damaged;
        }
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(LifetimeCoinStats(ledger, "").TotalBanked(), (fromTheMenu ? 0 : 700) + 500)
            << "the backup's runs and the old run's coins";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfDamage, DamagedLedgerTests,
    testing::Values(DamagedLedger{"BadChecksum",
                                  [](const std::string& good) {
                                      std::string text = good;
                                      text.replace(text.find("700"), 3, "900");
                                      return text;
                                  },
                                  "checksum"},
                    DamagedLedger{"NewerVersion",
                                  [](const std::string&) {
                                      return std::string(R"({"version":3,"ownerId":"","runs":[],"checksum":""})");
                                  },
                                  "newer game version"},
                    DamagedLedger{"OutOfRange",
                                  [](const std::string&) {
                                      return std::string(
                                          R"({"version":2,"ownerId":"","runs":[{"id":"old-run","banked":-5}]})");
                                  },
                                  "out of range"},
                    DamagedLedger{"WrongTypes",
                                  [](const std::string&) {
                                      return std::string(
                                          R"({"version":2,"ownerId":"","runs":[{"id":7,"banked":"700"}]})");
                                  },
                                  "wrong type"},
                    DamagedLedger{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); },
                                  "not complete JSON"}),
    [](const testing::TestParamInfo<DamagedLedger>& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTests, LedgerPathTakenByAFolderIsNamedOnceAndNewGameGoesOn) {
    // The owner, not the guest: an account bound earlier in this process stays bound to the data folder.
    const fs::path ledger = BankingProfiles::PathForOwner(BankingProfiles::Root(), BankingProfiles::CurrentOwnerId());
    fs::create_directories(ledger);
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    test::WarningRecorder log;
    SaveManager manager;
    manager.Initialize(&stock, &run);
    run.collected = 300;
    run.money = 300;
    stock.remaining = FakeCoinStock::FullPile - 300;
    ASSERT_TRUE(manager.Save());
    EXPECT_TRUE(manager.StartNewGame());
    EXPECT_EQ(std::count_if(log.warnings.begin(), log.warnings.end(),
                            [&](const std::string& line) { return line.find(ledger.string()) != std::string::npos; }),
              1);
    EXPECT_EQ(BankingProfiles::OpenDefault()->TotalBanked(), 300) << "the recovery copy holds the run";
}

TEST_F(SaveManagerTests, NewGameWithoutAGranularPileNeedsTheMainScene) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    stock.granular = false;
    const auto manager = Open(run, stock);
    EXPECT_FALSE(manager->StartNewGame());
    EXPECT_EQ(manager->StatusMessage(), SaveStatus::NewGameNeedsPile);
}

TEST_F(SaveManagerTests, CompletedRunContinuesIntoTheNextVault) {
    Write(Path(), SaveText(1000000, 1000000, [](GameSaveData& d) {
              d.finalCoinStage = FinalCoinStage::Delivered;
              d.exactPlayTimeSeconds = 4321.5;
              d.granularPileBase64 = "PILE:0";
          }));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_TRUE(run.IsComplete());
    ASSERT_TRUE(manager->ContinueCompletedRun());
    EXPECT_FALSE(fs::exists(Side(".freeplay.tmp")));
    const std::optional<GameSaveData> next = GameSaveData::FromJson(Bytes(Path()));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->completedVaults, 1);
    EXPECT_DOUBLE_EQ(next->firstCompletionSeconds, 4321.5);
    EXPECT_EQ(next->collectedCoins, 0);
    EXPECT_EQ(next->money, 0);
    EXPECT_EQ(next->finalCoinStage, FinalCoinStage::Locked);
    EXPECT_EQ(next->exactPlayTimeSeconds, 0.0);
    EXPECT_FALSE(next->rankingEligible);
    EXPECT_EQ(next->granularPileBase64, "PILE:1000000");
    EXPECT_EQ(next->statisticsRunId, "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(BankingReceipt::Valid(&*next)) << "the vault index still matched, so it is sealed";
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(LifetimeCoinStats(LifetimeCoinStats::BesideSave(Path()), "").TotalBanked(), 1000000);
}

TEST_F(SaveManagerTests, ResumingACompletedRunLoadsThePlayableNextVault) {
    Write(Path(), SaveText(1000000, 1000000, [](GameSaveData& d) {
              d.finalCoinStage = FinalCoinStage::Delivered;
              d.granularPileBase64 = "PILE:0";
          }));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    EXPECT_TRUE(manager->ResumeCompletedRun());
    EXPECT_EQ(run.completedVaults, 1);
    EXPECT_EQ(stock.remaining, FakeCoinStock::FullPile);
    EXPECT_TRUE(manager->Save());
}

TEST_F(SaveManagerTests, OnlyACompleteRunCanContinue) {
    Write(Path(), SaveText(100, 100));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    const std::string before = Bytes(Path());
    EXPECT_FALSE(manager->ContinueCompletedRun());
    EXPECT_EQ(Bytes(Path()), before);
    EXPECT_TRUE(manager->ResumeCompletedRun()) << "an incomplete run is already playable";
}

TEST_F(SaveManagerTests, FinalCoinOnItsPodiumIsGoneFromThePile) {
    Write(Path(), SaveText(999999, 999999, [](GameSaveData& d) {
              d.version = 20;
              d.vaultRulesetId.clear();
              d.skillTreeId = "vault";
              d.finalCoinStage = FinalCoinStage::Open;
              d.granularPileBase64 = "PILE:0";
              d.pileProfileVersion = 0;
          }));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_EQ(run.restored.size(), 1u);
    EXPECT_EQ(stock.remaining, 0);
    EXPECT_EQ(stock.carpetMigrations, std::vector<std::int32_t>{1000000}) << "profile 0 is re-laid onto the carpet";
}

TEST_F(SaveManagerTests, SaveFromBeforeTheGranularPileIsMigratedAndKept) {
    const std::string old = SaveText(250, 250, [](GameSaveData& d) {
        d.version = 4;
        d.vaultRulesetId.clear();
        d.skillTreeId = "vault";
        d.granularPileBase64.clear();
        d.coinDensityBase64 = "LEGACY:999750";
    });
    Write(Path(), old);
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_EQ(run.restored.size(), 1u);
    EXPECT_EQ(stock.remaining, 999750);
    EXPECT_EQ(Bytes(Side(".pre-granular")), old);
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(Bytes(Side(".pre-granular")), old);
}

TEST_F(SaveManagerTests, HeightfieldRunsSaveTheirDensityString) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    stock.granular = false;
    run.collected = 40;
    stock.remaining -= 40;
    const auto manager = Open(run, stock);
    ASSERT_TRUE(manager->Save());
    const std::optional<GameSaveData> saved = GameSaveData::FromJson(Bytes(Path()));
    EXPECT_EQ(saved->coinDensityBase64, "DENSITY:999960");
    EXPECT_TRUE(saved->granularPileBase64.empty());
    FakeSavedRun loaded(_vault);
    FakeCoinStock loadedStock;
    loadedStock.granular = false;
    Open(loaded, loadedStock);
    EXPECT_EQ(loadedStock.remaining, 999960);
}

TEST_F(SaveManagerTests, TestingLoadoutSavesOnlyIntoTestingScenes) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    run.testing = true;
    const auto manager = Open(run, stock);
    EXPECT_FALSE(manager->Save());
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(SaveManagerTests, QuittingSavesTheVaultRunFirst) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    run.collected = 77;
    run.money = 77;
    stock.remaining -= 77;
    manager->OnApplicationQuit();
    const std::optional<GameSaveData> saved = GameSaveData::FromJson(Bytes(Path()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->collectedCoins, 77);
    EXPECT_EQ(LifetimeCoinStats(LifetimeCoinStats::BesideSave(Path()), "").TotalBanked(), 77);
}

TEST_F(SaveManagerTests, LedgerFlushCreditsTheRunAndTellsSteam) {
    test::FakeSteamBanking steam;
    SaveServices::SetSteamBanking(&steam);
    Write(Path(), SaveText(600, 500));
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_EQ(steam.submitted.size(), 1u);
    EXPECT_EQ(steam.submitted[0], 500);
    run.money = 550;
    EXPECT_TRUE(manager->SaveLifetimeCoins());
    EXPECT_EQ(steam.submitted.back(), 550);
    EXPECT_TRUE(steam.issues.empty());
}

TEST_F(SaveManagerTests, BrokenSealCreditsNothingAndReportsTheIssue) {
    test::FakeSteamBanking steam;
    SaveServices::SetSteamBanking(&steam);
    GameSaveData edited = *GameSaveData::FromJson(SaveText(600, 500));
    edited.money = 450;
    Write(Path(), edited.ToJson());
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    const auto manager = Open(run, stock);
    ASSERT_EQ(run.restored.size(), 1u) << "the run still plays";
    EXPECT_TRUE(steam.submitted.empty());
    ASSERT_FALSE(steam.issues.empty());
    EXPECT_EQ(steam.issues.back(), "Banking history needs recovery");
    EXPECT_EQ(LifetimeCoinStats(LifetimeCoinStats::BesideSave(Path()), "").TotalBanked(), 0);
    ASSERT_TRUE(manager->Save());
    const std::optional<GameSaveData> saved = GameSaveData::FromJson(Bytes(Path()));
    EXPECT_FALSE(BankingReceipt::Valid(&*saved)) << "never sealed afterwards";
}

TEST_F(SaveManagerTests, PrototypeLevelKeepsAnEmptyRunWithoutACoinStock) {
    const auto mine = LevelCatalog::Get("level-2");
    ASSERT_TRUE(mine && mine->prototype);
    const fs::path path = _scratch / "saves" / "level-level-2.json";
    {
        FakeSavedRun run(mine);
        SaveManager manager;
        manager.Initialize(nullptr, &run, path);
        ASSERT_EQ(run.restored.size(), 1u) << "an empty record for the level";
        EXPECT_EQ(run.restored[0].levelId, "level-2");
        EXPECT_FALSE(run.restored[0].rankingEligible);
        EXPECT_TRUE(manager.Save());
        EXPECT_TRUE(manager.StartNewGame());
        EXPECT_FALSE(manager.Save()) << "after a new game saving waits for the next load";
    }
    FakeSavedRun reloaded(mine);
    SaveManager manager;
    manager.Initialize(nullptr, &reloaded, path);
    EXPECT_EQ(reloaded.restored.size(), 1u);
    EXPECT_FALSE(manager.StatusMessage());

    GameSaveData played = *GameSaveData::FromJson(Bytes(path));
    played.collectedCoins = 5;
    played.money = 5;
    Write(path, played.ToJson());
    FakeSavedRun refused(mine);
    SaveManager strict;
    strict.Initialize(nullptr, &refused, path);
    EXPECT_TRUE(refused.restored.empty()) << "a prototype level only takes empty runs";
    EXPECT_EQ(strict.StatusMessage(), SaveStatus::Unreadable);
}

TEST_F(SaveManagerTests, DefaultPathFollowsTheSelectedSlotAndTestingSaves) {
    FakeSavedRun run(_vault);
    FakeCoinStock stock;
    SaveManager manager;
    manager.ConfigureTestingSave(true);
    run.testing = true;
    manager.Initialize(&stock, &run);
    EXPECT_EQ(manager.Slot(), 1);
    EXPECT_EQ(manager.SavePath().filename(), "bunker-save.json.test");
    ASSERT_TRUE(manager.Save());
    const std::optional<GameSaveData> saved = GameSaveData::FromJson(Bytes(manager.SavePath()));
    EXPECT_TRUE(saved->testingLoadout);
    EXPECT_TRUE(saved->statisticsReceipt.empty()) << "testing saves are never sealed";
}

} // namespace
} // namespace velmora
