// Every reader of the game's documents refuses a hostile nesting depth with its own outcome, never a crash, and
// reads a document of a hundred thousand members as it reads a small one; the documents the game writes stay far
// below the limit.
#include "run/GameSaveData.h"
#include "run/LevelAssetFile.h"
#include "run/LevelCatalog.h"
#include "run/LifetimeCoinStats.h"
#include "run/SaveSlots.h"

#include "progression/SkillTreeDefinition.h"

#include "support/HostileJson.h"
#include "support/TempDir.h"

#include "engine/core/Application.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* Owner = "76561198000000001";

std::string ResourceText(const std::string& relativePath) {
    for (const fs::path& root : engine::Resources::RootPaths()) {
        if (const std::optional<std::string> text = engine::File::ReadAllText(root / relativePath)) {
            return *text;
        }
    }
    ADD_FAILURE() << "missing resource " << relativePath;
    return "{}";
}

GameSaveData VaultRun() {
    GameSaveData data;
    data.levelId = "vault";
    data.skillTreeId = "vault-1.2";
    data.vaultRulesetId = "vault-1.2";
    data.collectedCoins = 1500;
    data.money = 1000;
    data.carriedCoins = 500;
    data.learnedSkills = {SkillId{1000}, SkillId{1100}};
    data.spilledGold = {SpilledGold({1.0f, 2.0f, 3.0f}, 5)};
    return data;
}

constexpr int LargeCount = 100000;

/// A ledger of `runs` rows banking 12 coins in all.
std::string LedgerText(int runs = 1) {
    test::TempDir scratch;
    LifetimeCoinStats stats(scratch / "ledger.json", Owner);
    stats.Record("run", 12);
    for (int run = 1; run < runs; ++run) {
        stats.Record("run-" + std::to_string(run), 0);
    }
    return stats.Snapshot();
}

bool PreferencesRead(const std::string& text) {
    const fs::path folder = engine::Application::ConfigPath();
    EXPECT_TRUE(engine::File::WriteAllText(folder / "preferences.json", text));
    engine::PlayerPrefs::Reset();
    const bool read = engine::PlayerPrefs::GetFloat("audio.masterVolume") == 0.5f;
    engine::PlayerPrefs::Reset();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        fs::remove(entry.path());
    }
    return read;
}

/// One reader of outside JSON: the text of a good document it reads, and whether it reads a given text. `large`
/// is a good document of at least `LargeCount` members; without it, the good one with that many unknown members.
struct Reader {
    const char* name;
    std::function<std::string()> good;
    std::function<bool(const std::string& text)> reads;
    std::function<std::string()> large{};
};

void PrintTo(const Reader& reader, std::ostream* os) {
    *os << reader.name;
}

class HostileJsonReaderTests : public testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        LevelCatalog::Reset();
        engine::PlayerPrefs::Reset();
    }
};

TEST_P(HostileJsonReaderTests, DeepNestingIsRefusedAndNestingUpToTheLimitReads) {
    const Reader& reader = GetParam();
    const std::string good = reader.good();
    ASSERT_TRUE(reader.reads(good));
    for (const test::HostileNesting& nesting : test::HostileNestings) {
        EXPECT_FALSE(reader.reads(test::Hostile(good, nesting))) << nesting.name;
    }
    for (const bool objects : {false, true}) {
        // The document's root is the first level.
        EXPECT_TRUE(
            reader.reads(test::WithMember(good, test::NestedJson(engine::JsonFields::MaxDepth - 1, objects), true)))
            << "at the limit, objects " << objects;
        EXPECT_FALSE(
            reader.reads(test::WithMember(good, test::NestedJson(engine::JsonFields::MaxDepth, objects), false)))
            << "one level past the limit, objects " << objects;
    }
}

TEST_P(HostileJsonReaderTests, LargeDocumentsReadAndStillRefuseDeepNesting) {
    const Reader& reader = GetParam();
    const std::string large = reader.large ? reader.large() : test::WithUnknownMembers(reader.good(), LargeCount);
    EXPECT_TRUE(reader.reads(large));
    EXPECT_FALSE(reader.reads(test::WithMember(large, test::NestedJson(engine::JsonFields::MaxDepth, true), false)));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, HostileJsonReaderTests,
    testing::Values(Reader{"RunSave", [] { return VaultRun().ToJson(); },
                           [](const std::string& text) { return GameSaveData::FromJson(text).has_value(); }},
                    Reader{"SlotSummary", [] { return VaultRun().ToJson(); },
                           [](const std::string& text) {
                               const auto vault = LevelCatalog::Vault();
                               const fs::path path = SaveSlots::GamePath(vault.get(), 2);
                               EXPECT_TRUE(engine::File::WriteAllText(path, text));
                               const std::string summary = SaveSlots::Summary(vault.get(), 2);
                               EXPECT_EQ(engine::File::ReadAllText(path), text) << "the slot's file is never touched";
                               return summary != "Save needs recovery";
                           }},
                    Reader{"LedgerSnapshot", [] { return LedgerText(); },
                           [](const std::string& text) {
                               bool future = false;
                               return LifetimeCoinStats::ValidSnapshot(text, Owner, future);
                           },
                           [] { return LedgerText(LargeCount); }},
                    Reader{"LedgerFile", [] { return LedgerText(); },
                           [](const std::string& text) {
                               test::TempDir scratch;
                               const fs::path path = scratch / "ledger.json";
                               EXPECT_TRUE(engine::File::WriteAllText(path, text));
                               LifetimeCoinStats stats(path, Owner);
                               const bool read = stats.Available() && stats.TotalBanked() == 12;
                               stats.Flush();
                               if (!read) {
                                   const auto kept =
                                       std::count_if(fs::directory_iterator(scratch.Path()), fs::directory_iterator(),
                                                     [&](const fs::directory_entry& entry) {
                                                         return entry.path().filename().string().starts_with(
                                                                    "ledger.json.unreadable-") &&
                                                                engine::File::ReadAllText(entry.path()) == text;
                                                     });
                                   EXPECT_EQ(kept, 1) << "an unreadable ledger is kept aside";
                               }
                               return read;
                           },
                           [] { return LedgerText(LargeCount); }},
                    Reader{"LevelFile", [] { return ResourceText("Levels/Vault.level"); },
                           [](const std::string& text) { return LevelAssetFile::FromJson(text, "Vault") != nullptr; }},
                    Reader{"SkillTreeFile", [] { return ResourceText("Levels/SkillTrees/VaultSkillTree.json"); },
                           [](const std::string& text) {
                               return SkillTreeDefinition::FromJson(text, "VaultSkillTree") != nullptr;
                           }},
                    Reader{"Preferences", [] { return std::string(R"({"audio.masterVolume":0.5})"); },
                           PreferencesRead}),
    [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

TEST(HostileJsonTests, DocumentsTheGameWritesStayFarBelowTheLimit) {
    LevelCatalog::Reset();
    const std::pair<const char*, std::string> documents[] = {
        {"run save", VaultRun().ToJson()},
        {"lifetime ledger", LedgerText()},
        {"level file", ResourceText("Levels/Vault.level")},
        {"mine level file", ResourceText("Levels/Mine.level")},
        {"vault skill tree", ResourceText("Levels/SkillTrees/VaultSkillTree.json")},
        {"mine skill tree", ResourceText("Levels/SkillTrees/MineSkillTree.json")},
    };
    for (const auto& [name, text] : documents) {
        const std::optional<engine::Json> document = engine::JsonFields::ParseObject(text);
        ASSERT_TRUE(document) << name;
        EXPECT_LE(test::JsonDepth(*document), 4) << name;
    }
}

} // namespace
} // namespace velmora
