#include "run/SaveSlots.h"

#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"

#include "engine/core/Application.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class SaveSlotsTests : public testing::Test {
protected:
    void SetUp() override {
        LevelCatalog::Reset();
        engine::PlayerPrefs::Reset();
        engine::PlayerPrefs::DeleteAll();
        _data = engine::Application::PersistentDataPath();
        fs::remove_all(_data);
        fs::remove_all(_data.parent_path() / "Velmora");
        _vault = LevelCatalog::Vault();
        _mine = LevelCatalog::Get("level-2");
        ASSERT_TRUE(_vault && _mine);
    }

    void Write(const fs::path& path, const std::string& text) { ASSERT_TRUE(engine::File::WriteAllText(path, text)); }

    GameSaveData VaultSave(std::int32_t version) const {
        GameSaveData data;
        data.version = version;
        data.skillTreeId = version >= 41 ? "vault-1.2" : "vault";
        data.vaultRulesetId = version >= 41 ? "vault-1.2" : "";
        return data;
    }

    fs::path _data;
    std::shared_ptr<const LevelDefinition> _vault;
    std::shared_ptr<const LevelDefinition> _mine;
};

TEST_F(SaveSlotsTests, SlotFilesLiveInTheDataFolderAndTheSlotFolders) {
    EXPECT_EQ(SaveSlots::GamePath(_vault.get(), 1), _data / "bunker-save.json");
    EXPECT_EQ(SaveSlots::GamePath(_vault.get(), 2), _data / "save-slots" / "slot-2" / "bunker-save.json");
    EXPECT_EQ(SaveSlots::GamePath(_mine.get(), 1), _data / "level-level-2.json");
    EXPECT_EQ(SaveSlots::GamePath(_mine.get(), 3), _data / "save-slots" / "slot-3" / "level-level-2.json");
    const auto paths = SaveSlots::GamePaths(_mine.get());
    EXPECT_EQ(paths[1], SaveSlots::GamePath(_mine.get(), 2));
    EXPECT_THROW(SaveSlots::GamePath(_vault.get(), 0), std::out_of_range);
    EXPECT_THROW(SaveSlots::GamePath(_vault.get(), 4), std::out_of_range);
    EXPECT_THROW(SaveSlots::GamePath(nullptr, 1), std::invalid_argument);
}

TEST_F(SaveSlotsTests, FirstVaultSlotFallsBackToTheOlderFolderUntilASaveExists) {
    const fs::path legacy = _data.parent_path() / "Velmora" / "bunker-save.json";
    Write(legacy, "{}");
    EXPECT_EQ(SaveSlots::GamePath(_vault.get(), 1), legacy);
    EXPECT_EQ(SaveSlots::GamePath(_vault.get(), 2), _data / "save-slots" / "slot-2" / "bunker-save.json");
    Write(_data / "bunker-save.json.completed", "");
    EXPECT_EQ(SaveSlots::GamePath(_vault.get(), 1), _data / "bunker-save.json");
    fs::remove(_data / "bunker-save.json.completed");
    Write(_data / "bunker-save.json.bak", "{}");
    EXPECT_EQ(SaveSlots::GamePath(_vault.get(), 1), _data / "bunker-save.json");
}

TEST_F(SaveSlotsTests, RenamingCleansTrimsAndShortensTheName) {
    SaveSlots::Rename(2, "  <Vault>  ");
    EXPECT_EQ(SaveSlots::CustomName(2), "Vault");
    EXPECT_EQ(SaveSlots::Label(2), "Slot 2 · Vault");
    SaveSlots::Rename(2, "abcdefghijklmnopqrstuvwxyzABCD");
    EXPECT_EQ(SaveSlots::CustomName(2), "abcdefghijklmnopqrstuvwx");
    SaveSlots::Rename(2, "Ж\tЖ\x01");
    EXPECT_EQ(SaveSlots::CustomName(2), "ЖЖ");
    SaveSlots::Rename(2, " \x7f ");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Saves.SlotName.v1.2"));
    EXPECT_EQ(SaveSlots::Label(2), "Slot 2");
    EXPECT_THROW(SaveSlots::Rename(4, "x"), std::out_of_range);
}

TEST_F(SaveSlotsTests, RenameIsStoredAtOnce) {
    SaveSlots::Rename(3, "Speedrun");
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(SaveSlots::CustomName(3), "Speedrun");
}

TEST_F(SaveSlotsTests, EmptySlotSaysSo) {
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "Empty slot");
    EXPECT_FALSE(SaveSlots::HasSave(SaveSlots::GamePath(_vault.get(), 1)));
}

TEST_F(SaveSlotsTests, OldVaultSaveShowsItsRulesetCoinsAndWholePlayTime) {
    GameSaveData data = VaultSave(12);
    data.collectedCoins = 123456;
    data.exactPlayTimeSeconds = 342 * 3600.0 + 56 * 60.0 + 7.8;
    Write(SaveSlots::GamePath(_vault.get(), 1), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "v1.0 · 123,456 coins · 342:56:07 played");
}

TEST_F(SaveSlotsTests, SavesBeforeVersionEightShowTheirSinglePrecisionTime) {
    GameSaveData data = VaultSave(7);
    data.playTimeSeconds = 61.9f;
    data.exactPlayTimeSeconds = 99999.0;
    Write(SaveSlots::GamePath(_vault.get(), 2), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 2), "v1.0 · 0 coins · 0:01:01 played");
}

TEST_F(SaveSlotsTests, PlayTimeIsClampedAndNonFiniteTimeShowsZero) {
    GameSaveData data = VaultSave(41);
    data.exactPlayTimeSeconds = 1e300;
    Write(SaveSlots::GamePath(_vault.get(), 1), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "v1.2 · 0 coins · 277777:46:40 played");
    data.exactPlayTimeSeconds = -5.0;
    Write(SaveSlots::GamePath(_vault.get(), 1), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "v1.2 · 0 coins · 0:00:00 played");
}

TEST_F(SaveSlotsTests, NewerSaveAsksForANewerGame) {
    GameSaveData data = VaultSave(41);
    data.version = 42;
    Write(SaveSlots::GamePath(_vault.get(), 1), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "Newer game version required");
}

TEST_F(SaveSlotsTests, DamagedFileFallsBackToItsBackupOrNeedsRecovery) {
    const fs::path path = SaveSlots::GamePath(_vault.get(), 1);
    Write(path, "{ damaged");
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "Save needs recovery");
    GameSaveData data = VaultSave(30);
    data.collectedCoins = 5;
    Write(SaveFileText::WithSuffix(path, ".bak"), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "v1.1 · 5 coins · 0:00:00 played");
}

TEST_F(SaveSlotsTests, SaveOfAnotherLevelNeedsRecovery) {
    GameSaveData data = VaultSave(41);
    data.levelId = "level-2";
    Write(SaveSlots::GamePath(_vault.get(), 1), data.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_vault.get(), 1), "Save needs recovery");
}

TEST_F(SaveSlotsTests, MineSlotReadsTheRunRecordInsideTheMineSave) {
    GameSaveData progress;
    progress.levelId = "level-2";
    progress.skillTreeId = _mine->skillTree->Id();
    progress.collectedCoins = 1500;
    progress.exactPlayTimeSeconds = 3725.0;
    const fs::path path = SaveSlots::GamePath(_mine.get(), 1);
    Write(path, R"({"format":"Carrowmere.Mine","levelId":"level-2","version":1,"progress":)" + progress.ToJson() + "}");
    EXPECT_EQ(SaveSlots::Summary(_mine.get(), 1), "1,500 coins · 1:02:05 played");
    Write(path, R"({"format":"Carrowmere.Mine","version":2,"progress":)" + progress.ToJson() + "}");
    EXPECT_EQ(SaveSlots::Summary(_mine.get(), 1), "Newer game version required");
    Write(path, progress.ToJson());
    EXPECT_EQ(SaveSlots::Summary(_mine.get(), 1), "1,500 coins · 1:02:05 played");
}

} // namespace
} // namespace velmora
