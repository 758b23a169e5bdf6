/*
 * Checks that a run can be written to JSON and restored, and that records of older versions are
 * brought up to the present rules. A test starts a run under the ruleset the record belongs to,
 * and RestoreText then parses the text, listens and restores. Coins are settled into bag and bank
 * on the way in, while features that depend on a skill come back only if that skill is learned
 * again. The skills in a record must be affordable, so tests give enough credit along with the
 * list.
 */
#include "run/GameProgressManager.h"

#include "run/RunTestSupport.h"
#include "run/ToolSkills.h"

#include "progression/SkillCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class SaveTest : public RunTest {
protected:
    /// Restores the record `text` into the run, counting the events it raises in order.
    void RestoreText(const std::string& text) {
        // Text that cannot be parsed gives no record and stops the helper before the run is
        // touched. Listening starts after that, just before the restore, so that events from
        // setting up the run are not recorded.
        const std::optional<GameSaveData> data = GameSaveData::FromJson(text);
        ASSERT_TRUE(data.has_value()) << text;
        const auto progress = run().ProgressChanged().Subscribe([this] { events.emplace_back("progress"); });
        const auto restored = run().RunRestored().Subscribe([this] { events.emplace_back("restored"); });
        const auto completed = run().GameCompleted().Subscribe([this] { events.emplace_back("completed"); });
        run().Restore(*data);
    }

    /// A vault save of version `version` with `fields` (a JSON fragment starting with a comma) added, under the
    /// ruleset such a save had: "vault-1.2" from version 41, "vault-1.1" from 28, none before.
    static std::string VaultSave(int version, const std::string& fields) {
        const std::string identity = version >= 41   ? R"("skillTreeId":"vault-1.2","vaultRulesetId":"vault-1.2",)"
                                     : version >= 28 ? R"("skillTreeId":"vault","vaultRulesetId":"vault-1.1",)"
                                                     : "";
        // The fields go straight behind the version number, hence their leading comma. Version 19
        // with money 5 gives an object holding levelId, version and money, without any ruleset
        // ids.
        return R"({"levelId":"vault",)" + identity + R"("version":)" + std::to_string(version) + fields + "}";
    }

    /// The skills on the way to `target` under `ruleset`, as a JSON list's contents.
    std::string WayTo(std::int32_t target, const std::string& ruleset) {
        // This replaces the current run to ask it for the queue, so callers must make and start
        // another run before they restore.
        FreshRun();
        StartRun(CatalogVaultLevel(), ruleset);
        std::string skills;
        for (SkillId id : run().SkillLearningQueue(ToSkillId(target))) {
            skills += (skills.empty() ? "" : ",") + std::to_string(static_cast<std::int32_t>(id));
        }
        return skills;
    }

    // Kept in order of arrival, because tests compare the sequence and not just the counts.
    std::vector<std::string> events;
};

// Fills as many parts of the record as it can with values a new run would not have, so that a
// field lost on the way shows up as a difference in the text.
TEST_F(SaveTest, ASaveWrittenTodayReadsBackIdentically) {
    StartRun(CatalogVaultLevel());
    LearnWithPrerequisites({1601, 1225});
    Carry(20);
    ASSERT_GT(run().DepositCoins(20, true), 0);
    Carry(10);
    ASSERT_EQ(run().SpillCarriedCoins({1.5f, 0.25f, -3.0f}), 10);
    // Carried last, after the bag was emptied by the deposit and the spill, so the record holds 5
    // coins in the bag and 10 on the ground.
    Carry(5);
    run().AccrueChuteDrain(0.75f);
    ASSERT_TRUE(run().PlacePocketBank({4.0f, 1.0f, 2.0f}));
    ASSERT_TRUE(run().SelectQuickBuy(ToSkillId(1621)));
    ASSERT_TRUE(run().RecordUnstuck());
    run().DiscoverShop();
    const std::string saved = run().Capture("density").ToJson();

    // The record goes into a new run, so nothing can match merely because it was still there.
    FreshRun();
    StartRun(CatalogVaultLevel());
    RestoreText(saved);

    EXPECT_EQ(run().Capture("density").ToJson(), saved);
    EXPECT_EQ(run().CarriedCoins(), 5);
    EXPECT_EQ(run().SpilledCoins(), 10);
    EXPECT_TRUE(run().StationDeployed());
    EXPECT_EQ(run().PinnedSkill(), ToSkillId(1621));
    EXPECT_EQ(events, (std::vector<std::string>{"progress", "restored"}));
}

TEST_F(SaveTest, ACompleteRunRestoresWithoutAnnouncingCompletionAgain) {
    StartRun(CatalogVaultLevel());
    // This record names no stage for the last coin, so the stage is worked out from the counts: a
    // million collected and a million banked means delivered. Restoring must not raise completion,
    // or its listeners would act on an old finish again.
    RestoreText(VaultSave(19, R"(,"collectedCoins":1000000,"money":1000000,"exactPlayTimeSeconds":900)"));
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Delivered);
    EXPECT_TRUE(run().IsComplete());
    EXPECT_EQ(events, (std::vector<std::string>{"progress", "restored"}));
}

TEST_F(SaveTest, AnOldCompleteSaveWithCoinsInTheBagCarriesTheFinalCoin) {
    StartRun(CatalogVaultLevel());
    // Here 999,990 banked and 10 carried make up the million. Coins still in the bag mean that the
    // last one is among them and not yet delivered.
    RestoreText(VaultSave(19, R"(,"collectedCoins":1000000,"money":999990,"carriedCoins":10)"));
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Carried);
    EXPECT_EQ(run().CarriedCoins(), 10);
}

TEST_F(SaveTest, ADeployedTrapComesBackRetractedIntoTheBag) {
    StartRun(CatalogVaultLevel());
    // The 40 trap coins join the 10 carried ones, giving 50, even though a bag without skills
    // holds 25. Going over capacity is accepted here so that no coin is lost.
    RestoreText(VaultSave(41, R"(,"collectedCoins":100,"money":50,"carriedCoins":10,"trapCoins":40,)"
                              R"("trapDeployed":true,"trapTool":29,"trapPosition":{"x":1,"y":2,"z":3})"));
    EXPECT_EQ(run().CarriedCoins(), 50);
    EXPECT_EQ(run().TrapCoins(), 0);
    EXPECT_FALSE(run().TrapDeployed());
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
}

TEST_F(SaveTest, ChuteCreditAndMasterGripNeedTheirSkillsLearnedAgain) {
    StartRun(CatalogVaultLevel());
    // This record has no skills, so the 12.5 coins of chute credit and the grip successes are
    // dropped.
    RestoreText(VaultSave(41, R"(,"collectedCoins":100,"money":100,"pendingChuteCoins":12.5,)"
                              R"("masterGripSuccesses":3)"));
    EXPECT_DOUBLE_EQ(run().PendingChuteCoins(), 0.0);
    EXPECT_EQ(run().Tools().MasterGripBonusLevel(), 0);

    const std::string skills = WayTo(1601, "vault-1.2");
    FreshRun();
    StartRun(CatalogVaultLevel());
    // The same chute credit now comes with the skills leading to 1601 and points to pay for them,
    // so it survives with its fraction.
    RestoreText(VaultSave(41, R"(,"collectedCoins":100,"money":100,"pendingChuteCoins":12.5,)"
                              R"("legacySkillPointCredit":100000,"learnedSkills":[)" +
                                  skills + "]"));
    ASSERT_TRUE(run().HasSkill(ToSkillId(1601)));
    EXPECT_DOUBLE_EQ(run().PendingChuteCoins(), 12.5);
}

TEST_F(SaveTest, RetiredChuteNodesAreDroppedOnlyFromSavesOfVersion33AndOlder) {
    // Asked of the catalog and not assumed, so the expectation below holds whether or not the node
    // is retired.
    const bool retired = SkillCatalog::IsRetiredChuteAllocation(ToSkillId(1601));
    // 33 and 34 lie on either side of the limit, and 41 tries the later ruleset. The skill path is
    // fetched under the ruleset that VaultSave writes for that version.
    for (const int version : {33, 34, 41}) {
        const std::string ruleset = version >= 41 ? "vault-1.2" : "vault-1.1";
        const std::string skills = WayTo(1601, ruleset);
        FreshRun();
        StartRun(CatalogVaultLevel(), ruleset);
        RestoreText(VaultSave(version, R"(,"collectedCoins":100,"money":100,"legacySkillPointCredit":100000,)"
                                       R"("learnedSkills":[)" +
                                           skills + "]"));
        EXPECT_EQ(run().HasSkill(ToSkillId(1601)), version > 33 || !retired) << version;
    }
}

TEST_F(SaveTest, APlacedPocketBankStaysWhenTheRunStillOwnsIt) {
    StartRun(CatalogVaultLevel());
    LearnWithPrerequisites({1225});
    std::string skills;
    for (SkillId id : run().CaptureSkills()) {
        skills += (skills.empty() ? "" : ",") + std::to_string(static_cast<std::int32_t>(id));
    }
    // Built while the first run still exists, because the credit is read from it: exactly the
    // points that its skills cost.
    const std::string save =
        VaultSave(41, R"(,"stationDeployed":true,"equippedTool":10,)"
                      R"("stationPosition":{"x":4,"y":0,"z":1},"legacySkillPointCredit":)" +
                          std::to_string(run().SpentSkillPoints()) + R"(,"learnedSkills":[)" + skills + "]");
    FreshRun();
    StartRun(CatalogVaultLevel());
    RestoreText(save);
    ASSERT_TRUE(run().OwnsItem(ItemId::Cyclone));
    EXPECT_TRUE(run().StationDeployed());
    EXPECT_EQ(run().StationPosition().x, 4.0f);
    // The tool stored in the record is not put back in hand; the run returns with bare hands.
    EXPECT_EQ(run().EquippedTool(), ToolId::Hands);

    FreshRun();
    StartRun(CatalogVaultLevel());
    RestoreText(VaultSave(41, R"(,"stationDeployed":true)"));
    EXPECT_FALSE(run().StationDeployed()) << "without the pocket bank's skill it is packed up";
}

TEST_F(SaveTest, ARecordOfAnotherLevelChangesNothing) {
    StartRun(CatalogVaultLevel());
    // The five coins give the foreign record something to overwrite, so a partial restore would be
    // noticed.
    Carry(5);
    RestoreText(R"({"levelId":"mine-test","version":41,"collectedCoins":500,"money":500})");
    EXPECT_EQ(run().CollectedCoins(), 5);
    EXPECT_TRUE(events.empty());
}

TEST_F(SaveTest, TheOldestSavesKeepOnlyTheirCoinsAndPlayTime) {
    StartRun(CatalogVaultLevel());
    // Such a record is reduced to its totals: the 5000 collected coins all end up in the bank,
    // although 4000 were banked and 300 carried. Skills and finished vaults are dropped, and the
    // run loses its eligibility even though the record claims it.
    RestoreText(R"({"version":2,"collectedCoins":5000,"money":4000,"carriedCoins":300,"playTimeSeconds":120.5,)"
                R"("rankingEligible":true,"learnedSkills":[1000],"completedVaults":3})");
    EXPECT_EQ(run().VaultRulesetId(), "vault-1.0");
    EXPECT_EQ(run().CollectedCoins(), 5000);
    EXPECT_EQ(run().CarriedCoins(), 0);
    EXPECT_EQ(run().Money(), 5000);
    EXPECT_EQ(run().CompletedVaults(), 0);
    EXPECT_DOUBLE_EQ(run().ExactPlayTimeSeconds(), 120.5);
    EXPECT_FALSE(run().RankingEligible());
    EXPECT_FALSE(run().AchievementsEligible());
    EXPECT_EQ(run().SpentSkillPoints(), 0);
}

// The checks look at the record alone and need no run. They are independent, so the faults can be
// added to the same record one after another.
TEST_F(SaveTest, RecordChecksAreReachableFromTheRunState) {
    GameSaveData data;
    data.collectedCoins = 999999;
    data.finalCoinStage = FinalCoinStage::Open;
    EXPECT_EQ(GameProgressManager::PodiumCoinsInSave(data), 1);
    EXPECT_TRUE(GameProgressManager::ValidFinalCoin(data));
    // A heap must hold at least one coin, so this empty one makes the spills invalid.
    data.spilledGold.push_back({{0.0f, 0.0f, 0.0f}, 0});
    EXPECT_FALSE(GameProgressManager::ValidSpills(data));
    data.unstuckUses = 2;
    // Two uses cost 2 x 60 = 120 seconds, more than the 119 recorded, so the total cannot be
    // right.
    data.exactPlayTimeSeconds = 119.0;
    EXPECT_FALSE(GameProgressManager::ValidUnstuckPenalty(data));
}

} // namespace
} // namespace velmora::test
