/*
 * Checks how saves from version 2 to 41 become a RestoredRun. Restore parses a JSON fixture, lets
 * SaveMigrations choose the ruleset, picks the skill tree that goes with it and runs Migrate. Many
 * tests feed the same fields to neighbouring versions, so that a failure shows at which version a
 * field starts to count or a rule stops. The later tests cover the current format, the limits put
 * on counts, and a level other than the vault.
 */
#include "run/SaveMigrations.h"

#include "run/LevelCatalog.h"
#include "run/VaultRulesets.h"

#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// Each fixture is the text an older game wrote, with just the fields that matter to its case; the reader fills
// the others with zeros, as it does for real old saves.
class SaveMigrationsTests : public testing::Test {
protected:
    void SetUp() override {
        LevelCatalog::Reset();
        _vault = LevelCatalog::Vault();
        ASSERT_TRUE(_vault);
    }

    // Takes a fixture through the whole path from text to run. `testing` is handed on to Migrate
    // and stands for a run with the testing loadout.
    RestoredRun Restore(const std::string& fixture, bool testing = false) const {
        const std::optional<GameSaveData> data = GameSaveData::FromJson(fixture);
        EXPECT_TRUE(data.has_value()) << fixture;
        // The ruleset comes first because the tree depends on it: the saved skill ids have to be
        // read against the tree they belong to.
        const std::string ruleset = SaveMigrations::RulesetFor(*data, *_vault);
        // Version 1.0 and 1.1 runs keep their own older trees; any other ruleset uses the tree of
        // the vault definition.
        const SkillTreeDefinition& tree = ruleset == VaultRulesets::V10   ? SkillTreeDefinition::LegacyVault()
                                          : ruleset == VaultRulesets::V11 ? SkillTreeDefinition::V11Vault()
                                                                          : *_vault->skillTree;
        return SaveMigrations::Migrate(*data, *_vault, tree, testing);
    }

    // Sums the coins over all spills, to compare with what the run has left unbanked.
    static std::int32_t Spilled(const RestoredRun& run) {
        std::int32_t coins = 0;
        for (const SpilledGold& spill : run.spills) {
            coins += spill.coins;
        }
        return coins;
    }

    // Held for the whole test, since Restore passes on a reference to its skill tree.
    std::shared_ptr<const LevelDefinition> _vault;
};

// The fixture also carries fields that version 2 must not be believed on: the money of 4000, the
// bag of 300, the exact time of 999, the skill and the completed vaults. The 120.5 seconds are
// exact in single precision, so the comparison needs no tolerance.
TEST_F(SaveMigrationsTests, Version2KeepsOnlyCoinsAndSinglePrecisionTime) {
    const RestoredRun run = Restore(R"({"version":2,"collectedCoins":5000,"money":4000,"carriedCoins":300,)"
                                    R"("playTimeSeconds":120.5,"exactPlayTimeSeconds":999,"rankingEligible":true,)"
                                    R"("learnedSkills":[1000],"completedVaults":3})");
    EXPECT_EQ(run.vaultRuleset, "vault-1.0");
    EXPECT_EQ(run.collectedCoins, 5000);
    EXPECT_EQ(run.carriedCoins, 0) << "no bag below version 3";
    EXPECT_EQ(run.money, 5000) << "money is recounted from the coins up to version 11";
    EXPECT_EQ(run.completedVaults, 0);
    EXPECT_DOUBLE_EQ(run.playTimeSeconds, 120.5);
    EXPECT_FALSE(run.rankingEligible);
    EXPECT_FALSE(run.achievementsEligible);
    EXPECT_EQ(run.leaderboardName, "speedruns");
    EXPECT_TRUE(run.skills.empty());
}

TEST_F(SaveMigrationsTests, Versions4And5HaveTheirBagAndLoseTheRetiredShop) {
    // Version 6 follows the same path as the two in the test's name.
    for (const int version : {4, 5, 6}) {
        const RestoredRun run = Restore(R"({"version":)" + std::to_string(version) +
                                        R"(,"collectedCoins":5000,"money":1000,"carriedCoins":300,)"
                                        R"("upgradeLevels":[3,2,1,1,1,1,1],"shopDiscovered":true})");
        EXPECT_EQ(run.carriedCoins, 300) << version;
        // The recount is collected minus carried, 5000 - 300 = 4700; the saved 1000 is ignored.
        EXPECT_EQ(run.money, 4700) << version << ": the recount up to version 11 leaves no room for the refund";
        EXPECT_TRUE(run.shopDiscovered) << version;
    }
}

// The first version past the money recount. A recount would give 5000 - 300 = 4700 here, so the
// 1000 shows that the saved value is used. The exact play time is read as well.
TEST_F(SaveMigrationsTests, Version12ReadsMoneyButNotSkills) {
    const RestoredRun run = Restore(R"({"version":12,"collectedCoins":5000,"money":1000,"carriedCoins":300,)"
                                    R"("exactPlayTimeSeconds":77.25,"learnedSkills":[1000]})");
    EXPECT_EQ(run.money, 1000);
    EXPECT_DOUBLE_EQ(run.playTimeSeconds, 77.25);
    EXPECT_TRUE(run.skills.empty());
}

TEST_F(SaveMigrationsTests, Version14RestoresConvertedSkillsWithoutTheDroppedIds) {
    const RestoredRun run = Restore(R"({"version":14,"skillTreeId":"vault","learnedSkills":[1000,1321,1328,1100,1600],)"
                                    R"("legacySkillPointCredit":9})");
    EXPECT_EQ(run.vaultRuleset, "vault-1.0");
    // Ids 1321 and 1328 are taken out before the conversion, and the others keep their order.
    const std::vector<SkillId> kept{SkillId{1000}, SkillId{1100}, SkillId{1600}};
    // The expected list comes from the catalog's own conversion, so this checks which ids go in
    // and with which flag, not the conversion table. A conversion without a result counts as no
    // skills.
    EXPECT_EQ(run.skills, LegacySkillCatalog::MigrateSignatureAllocation(kept, true).value_or(std::vector<SkillId>{}));
    EXPECT_TRUE(run.preserveOwnedAllocation);
    EXPECT_EQ(run.legacySkillPointCredit, 0) << "the credit is read from version 16";
}

TEST_F(SaveMigrationsTests, Versions17And18ConvertTheSignatureAllocationOfTheirRuleset) {
    const std::vector<SkillId> ids{SkillId{1000}, SkillId{1001}, SkillId{1100}};
    // The flag is the second argument of the conversion: version 17 allocations are converted as
    // original ones, version 18 allocations are not.
    for (const auto& [version, original] : {std::pair{17, true}, std::pair{18, false}}) {
        const RestoredRun v10 = Restore(R"({"version":)" + std::to_string(version) +
                                        R"(,"vaultRulesetId":"vault-1.0","skillTreeId":"vault-release-1.0",)"
                                        R"("learnedSkills":[1000,1001,1100],"legacySkillPointCredit":-4})");
        EXPECT_EQ(v10.skills,
                  LegacySkillCatalog::MigrateSignatureAllocation(ids, original).value_or(std::vector<SkillId>{}));
        // The credit is already read at these versions, so the 0 comes from limiting the negative
        // -4, not from skipping the field.
        EXPECT_EQ(v10.legacySkillPointCredit, 0);
        const RestoredRun v11 = Restore(R"({"version":)" + std::to_string(version) +
                                        R"(,"vaultRulesetId":"vault-1.1","skillTreeId":"vault",)"
                                        R"("learnedSkills":[1000,1001,1100]})");
        // A 1.1 run goes through the current catalog instead of the legacy one, with the same
        // flag.
        std::vector<SkillId> expected =
            SkillCatalog::MigrateSignatureAllocation(ids, original).value_or(std::vector<SkillId>{});
        // Retired chute skills are removed after the conversion, so any that the conversion itself
        // yields go too. The 1.0 run above has no such step.
        std::erase_if(expected, SkillCatalog::IsRetiredChuteAllocation);
        EXPECT_EQ(v11.skills, expected);
    }
}

// At version 19 the saved stage of 0 is overruled once all 1000000 coins are collected. An empty
// bag means the last coin was delivered.
TEST_F(SaveMigrationsTests, Version19CompleteSavesGetTheirFinalCoinStageFromTheBag) {
    const RestoredRun delivered =
        Restore(R"({"version":19,"collectedCoins":1000000,"money":1000000,"finalCoinStage":0,"endingCurseSeen":true})");
    EXPECT_EQ(delivered.finalCoinStage, FinalCoinStage::Delivered);
    EXPECT_TRUE(delivered.endingCurseSeen);
    EXPECT_TRUE(delivered.complete);
    const RestoredRun carried =
        Restore(R"({"version":19,"collectedCoins":1000000,"money":999990,"carriedCoins":10,"finalCoinStage":0,)"
                R"("endingCurseSeen":true})");
    // Here 999990 are banked and 10 are still in the bag, so the run is not complete, and the
    // ending that was marked as seen is taken back.
    EXPECT_EQ(carried.finalCoinStage, FinalCoinStage::Carried);
    EXPECT_FALSE(carried.endingCurseSeen);
    EXPECT_FALSE(carried.complete);
}

TEST_F(SaveMigrationsTests, Version19IsTheFirstWithAchievementsPocketBankAndRanking) {
    // Starts with a comma because it is appended to the version number; that way the runs differ
    // in nothing but their version.
    const std::string fields = R"(,"rankingEligible":true,"achievementsEligible":false,"stationDeployed":true,)"
                               R"("earnedAchievementMask":131071,"exactPlayTimeSeconds":10})";
    const RestoredRun v18 = Restore(R"({"version":18)" + fields);
    EXPECT_FALSE(v18.rankingEligible);
    EXPECT_FALSE(v18.achievementsEligible);
    EXPECT_FALSE(v18.stationWanted);
    EXPECT_EQ(v18.leaderboardName, "speedruns");
    const RestoredRun v19 = Restore(R"({"version":19)" + fields);
    EXPECT_TRUE(v19.rankingEligible);
    // The saved achievement flag is false, so the true result can only come from the ranking flag.
    EXPECT_TRUE(v19.achievementsEligible) << "read from the ranking flag before version 30";
    EXPECT_TRUE(v19.stationWanted);
    EXPECT_EQ(v19.earnedAchievementMask, 0) << "the mask is read from version 22";
    const RestoredRun v22 = Restore(R"({"version":22)" + fields);
    // The saved mask 131071 has 17 bits set; the restored one keeps the lower 16, which is 65535.
    EXPECT_EQ(v22.earnedAchievementMask, 0xFFFF);
}

TEST_F(SaveMigrationsTests, Version20ReadsTheStageAsSaved) {
    // One coin short of the full 1000000. The stage is taken from the file from this version on
    // and no longer worked out from the bag.
    const RestoredRun run = Restore(R"({"version":20,"collectedCoins":999999,"money":999999,"finalCoinStage":2})");
    EXPECT_EQ(run.finalCoinStage, FinalCoinStage::Open);
    EXPECT_FALSE(run.complete);
}

TEST_F(SaveMigrationsTests, Version24ReadsCompletedVaultsAndFreeplayIsNeverRanked) {
    // Completed vaults above 0 make this a freeplay run. The mask of 32 has just bit 5 set, the
    // one that decides eligibility in the later cases.
    const std::string fields = R"(,"completedVaults":2,"firstCompletionSeconds":3600.5,"rankingEligible":true,)"
                               R"("earnedAchievementMask":32})";
    const RestoredRun v23 = Restore(R"({"version":23)" + fields);
    EXPECT_EQ(v23.completedVaults, 0);
    // Version 23 does not read the completed vaults, so the run does not count as freeplay and
    // keeps its ranking.
    EXPECT_TRUE(v23.rankingEligible);
    const RestoredRun v24 = Restore(R"({"version":24)" + fields);
    EXPECT_EQ(v24.completedVaults, 2);
    EXPECT_DOUBLE_EQ(v24.firstCompletionSeconds, 3600.5);
    EXPECT_FALSE(v24.rankingEligible);
    EXPECT_TRUE(v24.achievementsEligible);
    const RestoredRun unranked = Restore(R"({"version":24,"completedVaults":2,"earnedAchievementMask":32})");
    EXPECT_TRUE(unranked.achievementsEligible) << "an emptied vault before keeps a freeplay run eligible";
    // 31 sets the five bits below 32, so every lower achievement is there but not the deciding
    // one, and without the ranking flag nothing else makes the run eligible.
    const RestoredRun neither = Restore(R"({"version":24,"completedVaults":2,"earnedAchievementMask":31})");
    EXPECT_FALSE(neither.achievementsEligible);
}

// The last version that preserves the allocation is paired with the first that does not; the
// fixtures are otherwise equal.
TEST_F(SaveMigrationsTests, Version27StopsPreservingTheOwnedAllocation) {
    EXPECT_TRUE(Restore(R"({"version":26,"skillTreeId":"vault"})").preserveOwnedAllocation);
    EXPECT_FALSE(Restore(R"({"version":27,"skillTreeId":"vault"})").preserveOwnedAllocation);
}

TEST_F(SaveMigrationsTests, Version28WithoutRulesetIdIsAVersion11RunAndIgnoresItsBoardName) {
    // Without a ruleset id the version alone decides: up to 27 it is a 1.0 run, at 28 a 1.1 run.
    EXPECT_EQ(Restore(R"({"version":27,"skillTreeId":"vault"})").vaultRuleset, "vault-1.0");
    const RestoredRun v28 =
        Restore(R"({"version":28,"skillTreeId":"vault","runLeaderboardName":"speedruns_vault_v1-1"})");
    EXPECT_EQ(v28.vaultRuleset, "vault-1.1");
    // The saved board name matches the ruleset, yet it is not used until version 29.
    EXPECT_EQ(v28.leaderboardName, "speedruns");
}

TEST_F(SaveMigrationsTests, Version29UsesItsSavedBoardUnlessEmpty) {
    EXPECT_EQ(
        Restore(R"({"version":29,"skillTreeId":"vault","runLeaderboardName":"speedruns_vault_v1-1"})").leaderboardName,
        "speedruns_vault_v1-1");
    // An empty name falls back to the general board instead of leaving the run without one.
    EXPECT_EQ(Restore(R"({"version":29,"skillTreeId":"vault","runLeaderboardName":""})").leaderboardName, "speedruns");
}

TEST_F(SaveMigrationsTests, Version30ReadsAchievementEligibilityAsSaved) {
    // The two flags are set against each other in both directions, to show that eligibility no
    // longer follows the ranking flag.
    EXPECT_FALSE(Restore(R"({"version":30,"rankingEligible":true,"achievementsEligible":false})").achievementsEligible);
    EXPECT_TRUE(Restore(R"({"version":30,"rankingEligible":false,"achievementsEligible":true})").achievementsEligible);
    EXPECT_FALSE(Restore(R"({"version":30,"achievementsEligible":true})", true).achievementsEligible)
        << "never with the testing loadout";
}

// The first line shows version 30 ignoring the field. From 31 on the value is kept between 0 and
// 999999, so 2e6 drops to the upper limit and -3 rises to 0; a null reads as 0.
TEST_F(SaveMigrationsTests, Version31ReadsTheChuteCreditWithinItsBounds) {
    EXPECT_DOUBLE_EQ(Restore(R"({"version":30,"pendingChuteCoins":5.5})").pendingChuteCoins, 0.0);
    EXPECT_DOUBLE_EQ(Restore(R"({"version":31,"pendingChuteCoins":5.5})").pendingChuteCoins, 5.5);
    EXPECT_DOUBLE_EQ(Restore(R"({"version":31,"pendingChuteCoins":2e6})").pendingChuteCoins, 999999.0);
    EXPECT_DOUBLE_EQ(Restore(R"({"version":31,"pendingChuteCoins":-3})").pendingChuteCoins, 0.0);
    EXPECT_DOUBLE_EQ(Restore(R"({"version":31,"pendingChuteCoins":null})").pendingChuteCoins, 0.0);
}

TEST_F(SaveMigrationsTests, Version33DropsRetiredChuteNodesAndMovesTheirPin) {
    const RestoredRun v33 = Restore(R"({"version":33,"vaultRulesetId":"vault-1.1","skillTreeId":"vault",)"
                                    R"("learnedSkills":[1000,1650,16100,30650,1600],"pinnedSkillId":1650})");
    // 1650, 16100 and 30650 are retired chute ids and go; 1000 and 1600 stay in their order.
    EXPECT_EQ(v33.skills, (std::vector<SkillId>{SkillId{1000}, SkillId{1600}}));
    // A pin on the removed 1650 moves to 1601, which is not among the learned skills.
    EXPECT_EQ(v33.pinnedSkill, SkillId{1601});
    // From version 34 on, 1650 is kept as saved, both as a learned skill and as the pin, so the
    // removal must not run again on newer saves.
    const RestoredRun v34 = Restore(R"({"version":34,"vaultRulesetId":"vault-1.1","skillTreeId":"vault",)"
                                    R"("learnedSkills":[1000,1650],"pinnedSkillId":1650})");
    EXPECT_EQ(v34.skills, (std::vector<SkillId>{SkillId{1000}, SkillId{1650}}));
    EXPECT_EQ(v34.pinnedSkill, SkillId{1650});
    const RestoredRun v10 = Restore(R"({"version":33,"vaultRulesetId":"vault-1.0","skillTreeId":"vault-release-1.0",)"
                                    R"("learnedSkills":[1000,1650],"pinnedSkillId":1650})");
    EXPECT_EQ(v10.skills, (std::vector<SkillId>{SkillId{1000}, SkillId{1650}})) << "the release tree keeps them";
    EXPECT_EQ(v10.pinnedSkill, SkillId{1650});
    // A pin of -1 means no pinned skill, so the optional stays empty.
    EXPECT_FALSE(Restore(R"({"version":33,"pinnedSkillId":-1})").pinnedSkill);
}

TEST_F(SaveMigrationsTests, Versions36And37ReadMasterGripAndUnstuckUses) {
    // One set of fields for three versions: 35 reads neither count, 36 reads the grip successes,
    // and 37 reads the unstuck uses as well.
    const std::string fields = R"(,"masterGripSuccesses":7,"unstuckUses":3,"exactPlayTimeSeconds":400})";
    const RestoredRun v35 = Restore(R"({"version":35)" + fields);
    EXPECT_EQ(v35.masterGripSuccesses, 0);
    EXPECT_EQ(v35.unstuckUses, 0);
    const RestoredRun v36 = Restore(R"({"version":36)" + fields);
    EXPECT_EQ(v36.masterGripSuccesses, 7);
    EXPECT_EQ(v36.unstuckUses, 0);
    const RestoredRun v37 = Restore(R"({"version":37)" + fields);
    EXPECT_EQ(v37.unstuckUses, 3);
    EXPECT_DOUBLE_EQ(v37.playTimeSeconds, 400.0);
}

TEST_F(SaveMigrationsTests, Version41RestoresTheDefaultRulesetAsWritten) {
    // The version and the two eligibility flags are left at the defaults of GameSaveData. Going
    // through ToJson also checks that the written text can be read back.
    GameSaveData data;
    data.levelId = "vault";
    data.skillTreeId = "vault-1.2";
    data.vaultRulesetId = "vault-1.2";
    data.runLeaderboardName = "speedruns_vault_v1-2";
    data.collectedCoins = 250000;
    data.money = 200000;
    // Money and bag add up to the 250000 collected, so no limit has a reason to change them.
    data.carriedCoins = 50000;
    data.exactPlayTimeSeconds = 1234.5;
    data.learnedSkills = {SkillId{1000}};
    data.pinnedSkillId = 1100;
    data.equippedTool = ToolId::Shovel;
    data.earnedAchievementMask = 3;
    const RestoredRun run = Restore(data.ToJson());
    EXPECT_EQ(run.vaultRuleset, "vault-1.2");
    EXPECT_EQ(run.collectedCoins, 250000);
    EXPECT_EQ(run.money, 200000);
    EXPECT_EQ(run.carriedCoins, 50000);
    EXPECT_TRUE(run.rankingEligible);
    EXPECT_TRUE(run.achievementsEligible);
    EXPECT_EQ(run.leaderboardName, "speedruns_vault_v1-2");
    EXPECT_EQ(run.skills, data.learnedSkills);
    // Skill 1100 is not among the learned ones; a pin may name a skill still to be learned.
    EXPECT_EQ(run.pinnedSkill, SkillId{1100});
    EXPECT_EQ(run.equippedTool, ToolId::Shovel);
    EXPECT_EQ(run.earnedAchievementMask, 3);
    EXPECT_FALSE(run.preserveOwnedAllocation);
}

TEST_F(SaveMigrationsTests, DeployedTrapIsRetractedIntoTheBag) {
    const RestoredRun run =
        Restore(R"({"version":41,"vaultRulesetId":"vault-1.2","skillTreeId":"vault-1.2","collectedCoins":1000,)"
                R"("money":500,"carriedCoins":100,"trapDeployed":true,"trapCoins":40,"trapTool":29,)"
                R"("trapPosition":{"x":1,"y":2,"z":3}})");
    // The 40 coins in the trap join the 100 in the bag. With 500 banked, that stays within the
    // 1000 collected.
    EXPECT_EQ(run.carriedCoins, 140);
    EXPECT_EQ(run.trapTool, ToolId::VacuumGrenade);
}

// What is left unbanked is 1000 - 700 - 100 = 200. The first spill keeps its 150, the one with 0
// coins is left out, the one with 120 is cut to the remaining 50, and the last finds nothing left
// and is dropped.
TEST_F(SaveMigrationsTests, SpillsAreCutInOrderToWhatIsLeftUnbanked) {
    const RestoredRun run = Restore(
        R"({"version":41,"vaultRulesetId":"vault-1.2","skillTreeId":"vault-1.2","collectedCoins":1000,"money":700,)"
        R"("carriedCoins":100,"spilledGold":[{"position":{"x":1,"y":0,"z":0},"coins":150},)"
        R"({"position":{"x":2,"y":0,"z":0},"coins":0},{"position":{"x":3,"y":0,"z":0},"coins":120},)"
        R"({"position":{"x":4,"y":0,"z":0},"coins":9}]})");
    ASSERT_EQ(run.spills.size(), 2u);
    EXPECT_EQ(run.spills[0].coins, 150);
    EXPECT_EQ(run.spills[1].coins, 50);
    // The position shows that the second spill kept is the third in the file.
    EXPECT_EQ(run.spills[1].position.x, 3.0f);
    EXPECT_EQ(Spilled(run), 200);
}

// Counts above the full 1000000 coins come down to it, and negative money, times and uses go up to
// 0.
TEST_F(SaveMigrationsTests, OutOfRangeCountsAreClamped) {
    const RestoredRun run = Restore(R"({"version":41,"vaultRulesetId":"vault-1.2","skillTreeId":"vault-1.2",)"
                                    R"("collectedCoins":2000000,"money":-5,"carriedCoins":3000000,)"
                                    R"("playTimeSeconds":-9,"exactPlayTimeSeconds":-9,"unstuckUses":-2})");
    EXPECT_EQ(run.collectedCoins, 1000000);
    EXPECT_EQ(run.money, 0);
    EXPECT_EQ(run.carriedCoins, 1000000);
    EXPECT_DOUBLE_EQ(run.playTimeSeconds, 0.0);
    EXPECT_EQ(run.unstuckUses, 0);
}

TEST_F(SaveMigrationsTests, OtherLevelsRunTheDefaultRuleset) {
    const auto mine = LevelCatalog::Get("level-2");
    ASSERT_TRUE(mine);
    GameSaveData data;
    data.levelId = "level-2";
    data.skillTreeId = mine->skillTree->Id();
    data.rankingEligible = true;
    data.exactPlayTimeSeconds = 5.0;
    // Calls Migrate directly, because Restore would measure the save against the vault and its
    // trees. The level and its own tree have to be passed together.
    const RestoredRun run = SaveMigrations::Migrate(data, *mine, *mine->skillTree, false);
    EXPECT_EQ(run.vaultRuleset, "vault-1.2");
    // The save asks for ranking, but the level overrules it, and achievements go with it.
    EXPECT_FALSE(run.rankingEligible) << "a prototype level is never ranked";
    EXPECT_FALSE(run.achievementsEligible);
    EXPECT_FALSE(run.preserveOwnedAllocation);
}

} // namespace
} // namespace velmora
