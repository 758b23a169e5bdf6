#include "run/GameSaveData.h"
#include "run/SaveRecordText.h"

#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

namespace velmora {
namespace {

constexpr std::array<std::string_view, 46> FieldOrder{"testingLoadout",
                                                      "statisticsRunId",
                                                      "statisticsOwnerId",
                                                      "statisticsReceipt",
                                                      "levelId",
                                                      "skillTreeId",
                                                      "vaultRulesetId",
                                                      "runLeaderboardName",
                                                      "completedVaults",
                                                      "firstCompletionSeconds",
                                                      "version",
                                                      "learnedSkills",
                                                      "legacySkillPointCredit",
                                                      "pinnedSkillId",
                                                      "ownedItems",
                                                      "equippedTool",
                                                      "collectedCoins",
                                                      "money",
                                                      "carriedCoins",
                                                      "masterGripSuccesses",
                                                      "pendingChuteCoins",
                                                      "finalCoinStage",
                                                      "endingCurseSeen",
                                                      "trapCoins",
                                                      "spilledGold",
                                                      "trapDeployed",
                                                      "trapPosition",
                                                      "trapTool",
                                                      "stationDeployed",
                                                      "stationPosition",
                                                      "upgradeLevels",
                                                      "infrastructureLevels",
                                                      "shovelUnlocked",
                                                      "magnetUnlocked",
                                                      "vacuumUnlocked",
                                                      "shopDiscovered",
                                                      "powerRoomDiscovered",
                                                      "playTimeSeconds",
                                                      "exactPlayTimeSeconds",
                                                      "unstuckUses",
                                                      "rankingEligible",
                                                      "achievementsEligible",
                                                      "earnedAchievementMask",
                                                      "coinDensityBase64",
                                                      "granularPileBase64",
                                                      "pileProfileVersion"};

GameSaveData FullRecord() {
    GameSaveData data;
    data.testingLoadout = true;
    data.statisticsRunId = "0123456789abcdef0123456789abcdef";
    data.statisticsOwnerId = "76561198000000001";
    data.statisticsReceipt = std::string(64, 'a');
    data.levelId = "vault";
    data.skillTreeId = "vault-1.2";
    data.vaultRulesetId = "vault-1.2";
    data.runLeaderboardName = "speedruns_vault_v1-2";
    data.completedVaults = 3;
    data.firstCompletionSeconds = 12345.678901234567;
    data.learnedSkills = {SkillId{1000}, SkillId{1101}, SkillId{30123}};
    data.legacySkillPointCredit = 7;
    data.pinnedSkillId = 1601;
    data.ownedItems = {ItemId::Shovel, ItemId::Cyclone};
    data.equippedTool = ToolId::Cyclone;
    data.collectedCoins = 999999;
    data.money = 900000;
    data.carriedCoins = 40000;
    data.masterGripSuccesses = 9;
    data.pendingChuteCoins = 0.1 + 0.2;
    data.finalCoinStage = FinalCoinStage::Open;
    data.endingCurseSeen = true;
    data.trapCoins = 123;
    data.spilledGold = {SpilledGold({1.5f, -2.25f, 0.1f}, 77), SpilledGold({3.0f, 4.0f, 5.0f}, 1)};
    data.trapDeployed = true;
    data.trapPosition = {0.7f, 16.5f, -3.3f};
    data.trapTool = ToolId::GravityAnchor;
    data.stationDeployed = true;
    data.stationPosition = {-1.0e-7f, 42.6f, 1.0e6f};
    data.upgradeLevels = {1, 2, 3, 0, 0, 0, 5};
    data.infrastructureLevels = {0, 1, 0, 0, 4};
    data.shovelUnlocked = true;
    data.magnetUnlocked = true;
    data.vacuumUnlocked = true;
    data.shopDiscovered = true;
    data.powerRoomDiscovered = true;
    data.playTimeSeconds = 3600.125f;
    data.exactPlayTimeSeconds = 3600.1234567890123;
    data.unstuckUses = 2;
    data.rankingEligible = false;
    data.achievementsEligible = false;
    data.earnedAchievementMask = 0x8021;
    data.coinDensityBase64 = "AAAA";
    data.granularPileBase64 = "H4sIAAAAAAAA";
    data.pileProfileVersion = 1;
    return data;
}

TEST(GameSaveDataTests, NewRecordHasTheDocumentedDefaults) {
    const GameSaveData data;
    EXPECT_EQ(data.version, 41);
    EXPECT_EQ(GameSaveData::CurrentVersion, 41);
    EXPECT_EQ(data.pinnedSkillId, -1);
    EXPECT_TRUE(data.rankingEligible);
    EXPECT_TRUE(data.achievementsEligible);
    EXPECT_EQ(data.collectedCoins, 0);
    EXPECT_EQ(data.finalCoinStage, FinalCoinStage::Locked);
    EXPECT_TRUE(data.levelId.empty());
    EXPECT_TRUE(data.spilledGold.empty());
}

TEST(GameSaveDataTests, WritesItsFortySixFieldsInOrderWithoutIndentation) {
    const std::string text = FullRecord().ToJson();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    const engine::Json document = engine::Json::parse(text);
    ASSERT_EQ(document.size(), FieldOrder.size());
    std::size_t index = 0;
    for (const auto& [name, value] : document.items()) {
        EXPECT_EQ(name, FieldOrder[index]) << "field " << index + 1;
        ++index;
    }
}

TEST(GameSaveDataTests, WritesEnumerationsAsIntegersAndPositionsAsObjects) {
    const engine::Json document = engine::Json::parse(FullRecord().ToJson());
    EXPECT_EQ(document["finalCoinStage"], 2);
    EXPECT_EQ(document["equippedTool"], 10);
    EXPECT_EQ(document["learnedSkills"], engine::Json::parse("[1000,1101,30123]"));
    EXPECT_EQ(document["spilledGold"][0].dump(), R"({"position":{"x":1.5,"y":-2.25,"z":0.1},"coins":77})");
    EXPECT_EQ(document["trapPosition"].dump(), R"({"x":0.7,"y":16.5,"z":-3.3})");
}

TEST(GameSaveDataTests, RecordWrittenTodayReadsBackIdentically) {
    const GameSaveData original = FullRecord();
    const std::string text = original.ToJson();
    const std::optional<GameSaveData> read = GameSaveData::FromJson(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ToJson(), text);
    EXPECT_EQ(read->pendingChuteCoins, original.pendingChuteCoins);
    EXPECT_EQ(read->exactPlayTimeSeconds, original.exactPlayTimeSeconds);
    EXPECT_EQ(read->firstCompletionSeconds, original.firstCompletionSeconds);
    EXPECT_EQ(read->playTimeSeconds, original.playTimeSeconds);
    EXPECT_EQ(read->stationPosition, original.stationPosition);
    EXPECT_EQ(read->spilledGold.size(), 2u);
    EXPECT_EQ(read->spilledGold[1].coins, 1);
    EXPECT_EQ(read->learnedSkills, original.learnedSkills);
    EXPECT_EQ(read->upgradeLevels, original.upgradeLevels);
}

TEST(GameSaveDataTests, MissingFieldsReadAsZeroAndUnknownNamesAreIgnored) {
    const std::optional<GameSaveData> read = GameSaveData::FromJson(R"({"collectedCoins":5,"futureField":[1,2]})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->collectedCoins, 5);
    EXPECT_EQ(read->version, 0);
    EXPECT_EQ(read->pinnedSkillId, 0);
    EXPECT_FALSE(read->rankingEligible);
    EXPECT_FALSE(read->achievementsEligible);
}

TEST(GameSaveDataTests, WrongTypesAndOutOfRangeNumbersReadAsZero) {
    const std::optional<GameSaveData> read = GameSaveData::FromJson(
        R"({"version":"41","collectedCoins":1e300,"money":99999999999,"spilledGold":{"coins":3},)"
        R"("trapPosition":[1,2,3],"learnedSkills":[1000,"x",null],"playTimeSeconds":1e39,"rankingEligible":1})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->version, 0);
    EXPECT_EQ(read->collectedCoins, 0);
    EXPECT_EQ(read->money, 0);
    EXPECT_TRUE(read->spilledGold.empty());
    EXPECT_EQ(read->trapPosition, engine::Vector3(0.0f));
    EXPECT_EQ(read->learnedSkills, (std::vector<SkillId>{SkillId{1000}, SkillId{0}, SkillId{0}}));
    EXPECT_EQ(read->playTimeSeconds, 0.0f);
    EXPECT_FALSE(read->rankingEligible);
}

TEST(GameSaveDataTests, TextThatIsNotAnObjectGivesNoRecord) {
    for (const std::string_view text : {"", "[]", "41", "{\"version\":", "\x89PNG"}) {
        EXPECT_FALSE(GameSaveData::FromJson(text).has_value()) << text;
    }
}

TEST(GameSaveDataTests, BankedCoinsLeaveOutBagTrapAndSpillsButNeverGoBelowZero) {
    GameSaveData data;
    data.collectedCoins = 1000;
    data.carriedCoins = 100;
    data.trapCoins = 40;
    data.spilledGold = {SpilledGold({}, 10), SpilledGold({}, 50)};
    EXPECT_EQ(data.BankedCoins(), 800);
    data.carriedCoins = 2000000000;
    data.trapCoins = 2000000000;
    EXPECT_EQ(data.BankedCoins(), 0);
}

TEST(GameSaveDataTests, EmptyLevelIdReadsAsTheVault) {
    GameSaveData data;
    EXPECT_EQ(data.LevelIdOrVault(), "vault");
    data.levelId = "level-2";
    EXPECT_EQ(data.LevelIdOrVault(), "level-2");
}

struct SaveTextCase {
    const char* what;
    std::string pile;
};

TEST(GameSaveDataTests, TheSaveTextOfARecordIsItsJsonWithThePileStringSet) {
    GameSaveData record = FullRecord();
    // Quotes and backslashes elsewhere in the record still go through the JSON writer.
    record.statisticsOwnerId = "owner \"quoted\" \\ path";
    const SaveTextCase cases[] = {
        {"a Base64 pile string", "H4sIAAAAAAAA/+3BMQEAAADCoPVPbQlPoAAAAAAAAAAAAAAAAAAAAIC3AYbSVKsAQAAA=="},
        {"no pile string", ""},
        {"text that is not Base64", "not \"Base64\"\n"},
    };
    for (const SaveTextCase& entry : cases) {
        GameSaveData expected = record;
        expected.granularPileBase64 = entry.pile;
        EXPECT_EQ(SaveRecordText(record, entry.pile), expected.ToJson()) << entry.what;
    }
}

} // namespace
} // namespace velmora
