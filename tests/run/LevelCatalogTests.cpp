#include "run/LevelCatalog.h"

#include "run/GameSaveData.h"
#include "run/LevelAssetFile.h"

#include "support/TempDir.h"

#include "engine/io/File.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

std::shared_ptr<LevelDefinition> MakeLevel(std::string id, std::string tree) {
    auto level = std::make_shared<LevelDefinition>();
    level->id = std::move(id);
    auto definition = std::make_shared<SkillTreeDefinition>();
    definition->id = std::move(tree);
    level->skillTree = std::move(definition);
    return level;
}

class LevelCatalogTests : public testing::Test {
protected:
    void SetUp() override { LevelCatalog::Reset(); }
    void TearDown() override { LevelCatalog::Reset(); }
};

TEST_F(LevelCatalogTests, LoadsTheVaultAndTheMineFromTheLevelsFolder) {
    const auto vault = LevelCatalog::Vault();
    ASSERT_TRUE(vault);
    EXPECT_EQ(vault->id, "vault");
    ASSERT_TRUE(vault->skillTree);
    EXPECT_EQ(vault->skillTree->Id(), "vault-1.2");
    EXPECT_FALSE(vault->prototype);
    EXPECT_EQ(LevelCatalog::ForScene(vault->scenePath), vault);

    const auto mine = LevelCatalog::Get("level-2");
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->prototype);
    ASSERT_TRUE(mine->skillTree);
    EXPECT_FALSE(mine->skillTree->IsVault());
    EXPECT_FALSE(mine->skillTree->All().empty());

    const auto release = LevelCatalog::ReleaseLevels();
    EXPECT_NE(std::find(release.begin(), release.end(), vault), release.end());
    EXPECT_EQ(std::find(release.begin(), release.end(), mine), release.end());
    EXPECT_FALSE(LevelCatalog::Get("level-3"));
    EXPECT_FALSE(LevelCatalog::ForScene("Scenes/Nowhere"));
}

TEST_F(LevelCatalogTests, LevelsOfEqualOrderSortByIdInOrdinalOrder) {
    engine::Resources::RegisterGenerator<LevelDefinition>("Levels/Test/Second", [] {
        auto level = MakeLevel("b-level", "b");
        level->order = -50;
        return level;
    });
    engine::Resources::RegisterGenerator<LevelDefinition>("Levels/Test/First", [] {
        auto level = MakeLevel("B-level", "a");
        level->order = -50;
        return level;
    });
    const auto all = LevelCatalog::All();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0]->id, "B-level");
    EXPECT_EQ(all[1]->id, "b-level");
}

TEST_F(LevelCatalogTests, VaultSavesAreJudgedByTheirRulesetIdentity) {
    const auto vault = MakeLevel("vault", "vault-1.2");
    GameSaveData data;
    data.skillTreeId = "vault-1.2";
    data.vaultRulesetId = "vault-1.2";
    EXPECT_TRUE(LevelCatalog::MatchesSave(&data, vault.get()));
    data.version = 40;
    EXPECT_FALSE(LevelCatalog::MatchesSave(&data, vault.get()));
}

TEST_F(LevelCatalogTests, OtherLevelsNeedTheirTreeAndNoRuleset) {
    const auto mine = MakeLevel("level-2", "mine");
    GameSaveData data;
    data.levelId = "level-2";
    data.skillTreeId = "mine";
    EXPECT_TRUE(LevelCatalog::MatchesSave(&data, mine.get()));
    data.vaultRulesetId = "vault-1.2";
    EXPECT_FALSE(LevelCatalog::MatchesSave(&data, mine.get()));
    data.vaultRulesetId.clear();
    data.skillTreeId = "vault-1.2";
    EXPECT_FALSE(LevelCatalog::MatchesSave(&data, mine.get()));
}

TEST_F(LevelCatalogTests, SavesOfAnotherLevelOrWithoutTreeNeverMatch) {
    const auto mine = MakeLevel("level-2", "mine");
    GameSaveData data;
    data.skillTreeId = "mine";
    EXPECT_FALSE(LevelCatalog::MatchesSave(&data, mine.get()));
    LevelDefinition treeless;
    treeless.id = "vault";
    EXPECT_FALSE(LevelCatalog::MatchesSave(&data, &treeless));
    EXPECT_FALSE(LevelCatalog::MatchesSave(nullptr, mine.get()));
    EXPECT_FALSE(LevelCatalog::MatchesSave(&data, nullptr));
}

TEST_F(LevelCatalogTests, SavePathsFollowTheLevelId) {
    const std::filesystem::path root = "/saves/Data";
    EXPECT_EQ(LevelCatalog::SavePath(MakeLevel("vault", "t").get(), root), root / "bunker-save.json");
    EXPECT_EQ(LevelCatalog::SavePath(MakeLevel("level-2", "t").get(), root), root / "level-level-2.json");
    EXPECT_EQ(LevelCatalog::SavePath(MakeLevel("Deep_Mine-3", "t").get(), root), root / "level-Deep_Mine-3.json");
}

TEST_F(LevelCatalogTests, OlderVaultFolderIsFoundWithOrWithoutATrailingSeparator) {
    test::TempDir scratch;
    ASSERT_TRUE(engine::File::WriteAllText(scratch / "Velmora" / "bunker-save.json", "{}"));
    const auto vault = MakeLevel("vault", "t");
    EXPECT_EQ(LevelCatalog::SavePath(vault.get(), scratch / "Data"), scratch / "Velmora" / "bunker-save.json");
    EXPECT_EQ(LevelCatalog::SavePath(vault.get(), scratch / "Data" / ""), scratch / "Velmora" / "bunker-save.json");
}

TEST_F(LevelCatalogTests, UnsafeLevelIdsCannotGiveASavePath) {
    for (const char* id : {"", " ", "my level", "../vault", "a/b", "a.b", "l\xC3\xA9vel"}) {
        EXPECT_THROW(
            {
                try {
                    LevelCatalog::SavePath(MakeLevel(id, "t").get(), "/saves");
                } catch (const std::invalid_argument& error) {
                    EXPECT_STREQ(error.what(), "Level IDs must contain only letters, numbers, '-' and '_'.");
                    throw;
                }
            },
            std::invalid_argument)
            << id;
    }
    EXPECT_THROW(LevelCatalog::SavePath(nullptr, "/saves"), std::invalid_argument);
}

TEST(LevelDefinitionTests, BoardsAreNumberedFromTheCurrentOneThroughTheArchive) {
    LevelDefinition level;
    level.leaderboardName = "now";
    level.leaderboardLabel = "Season 3";
    EXPECT_EQ(level.LeaderboardCount(), 1);
    EXPECT_EQ(level.OriginalLeaderboardName(), "now");
    level.archivedLeaderboards = {{"Season 2", "two"}, {"Season 1", "one"}};
    EXPECT_EQ(level.LeaderboardCount(), 3);
    const std::pair<int, std::pair<std::string, std::string>> rows[] = {
        {0, {"now", "Season 3"}}, {1, {"two", "Season 2"}},  {2, {"one", "Season 1"}},
        {3, {"now", "Season 3"}}, {-1, {"now", "Season 3"}},
    };
    for (const auto& [index, expected] : rows) {
        EXPECT_EQ(level.LeaderboardNameAt(index), expected.first) << index;
        EXPECT_EQ(level.LeaderboardLabelAt(index), expected.second) << index;
    }
    EXPECT_EQ(level.OriginalLeaderboardName(), "one");
}

TEST(LevelDefinitionTests, BlankTitleShowsTheId) {
    LevelDefinition level;
    level.id = "level-2";
    level.title = " \t ";
    EXPECT_EQ(level.Title(), "level-2");
    level.title = "The Mine";
    EXPECT_EQ(level.Title(), "The Mine");
}

TEST(LevelAssetFileTests, ReadsEveryFieldOfALevelAsset) {
    const auto level = LevelAssetFile::FromJson(
        R"({"id":"x","title":"X","order":4,"scenePath":"Scenes/X","leaderboardName":"b","leaderboardLabel":"B",)"
        R"("archivedLeaderboards":[{"label":"Old","leaderboardName":"old"}],)"
        R"("skillTree":"Levels/SkillTrees/VaultSkillTree","prototype":true})",
        "X");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->order, 4);
    EXPECT_EQ(level->scenePath, "Scenes/X");
    EXPECT_EQ(level->OriginalLeaderboardName(), "old");
    ASSERT_TRUE(level->skillTree);
    EXPECT_EQ(level->skillTree->Id(), "vault-1.2");
    EXPECT_TRUE(level->prototype);
    EXPECT_FALSE(LevelAssetFile::FromJson(R"({"title":"no id"})", "bad"));
    EXPECT_FALSE(LevelAssetFile::FromJson("not json", "bad"));
}

} // namespace
} // namespace velmora
