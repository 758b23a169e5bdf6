/*
 * Checks how ExpandMilestones turns ranked skill nodes into single-point steps and how
 * DescribeDevelopment words their effects. BuildBaseNodes supplies the ranks, with AddChutes
 * adding the chute tracks for V10, and the expansion splits a rank into one to four steps. The
 * last step keeps the rank's own id, while the earlier ones get derived five-digit ids. Growth
 * values are natural logarithms, so splitting one divides the logarithm and the steps multiply
 * back to the full effect.
 */
#include "progression/ChuteNodes.h"
#include "progression/DevelopmentText.h"
#include "progression/MilestoneExpansion.h"
#include "progression/VaultBaseNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace velmora {
namespace {

// Indexes nodes by number so that cases can name a step directly. A repeated id keeps its first
// node and drops the later one silently, so the size checks use the vector instead. A missing id
// makes at() throw, which fails the case.
std::map<std::int32_t, SkillDefinition> ById(const std::vector<SkillDefinition>& nodes) {
    std::map<std::int32_t, SkillDefinition> byId;
    for (const SkillDefinition& node : nodes) {
        byId.emplace(ToInt(node.Id()), node);
    }
    return byId;
}

// Expands the V12 tree on the first call and hands out the same vector afterwards. It is const
// because several cases read it.
const std::vector<SkillDefinition>& CurrentSteps() {
    static const std::vector<SkillDefinition> steps =
        ExpandMilestones(BuildBaseNodes(VaultVersion::V12), VaultVersion::V12);
    return steps;
}

// From rank 1 on, an end is the previous end plus the rank's own steps: rank 3 takes two steps
// after end 2 and so covers tiers 3 and 4, and rank 8 ends at 16 + 4 = 20. Negative ranks behave
// like rank 0.
TEST(MilestoneExpansionTests, StepsAndEndsFollowTheRankTable) {
    const std::int32_t steps[] = {1, 1, 1, 2, 2, 3, 3, 4, 4};
    const std::int32_t ends[] = {0, 1, 2, 4, 6, 9, 12, 16, 20};
    for (std::int32_t rank = 0; rank <= 8; ++rank) {
        EXPECT_EQ(MilestoneSteps(rank), steps[rank]) << rank;
        EXPECT_EQ(MilestoneEnd(rank), ends[rank]) << rank;
    }
    EXPECT_EQ(MilestoneSteps(-2), 1);
    EXPECT_EQ(MilestoneEnd(-2), 0);
    // A split rank's first id is its number without the last digit, times 100, plus the first
    // tier: 1113 gives 111 * 100 + 3 = 11103. Rank 2 has a single step, so 1102 keeps its id.
    EXPECT_EQ(FirstDevelopmentId(ToSkillId(1113)), ToSkillId(11103));
    EXPECT_EQ(FirstDevelopmentId(ToSkillId(1128)), ToSkillId(11217));
    EXPECT_EQ(FirstDevelopmentId(ToSkillId(1108)), ToSkillId(11017));
    EXPECT_EQ(FirstDevelopmentId(ToSkillId(1102)), ToSkillId(1102));
}

TEST(MilestoneExpansionTests, TheExpansionGivesEveryTrackTwentyStepsWithoutGaps) {
    // 366 is 18 tracks of 20 steps plus 6 roots; V10 with its chutes has 21 tracks and 7 roots,
    // giving 427.
    EXPECT_EQ(CurrentSteps().size(), 366u);
    std::vector<SkillDefinition> release = BuildBaseNodes(VaultVersion::V10);
    AddChutes(release, VaultVersion::V10);
    EXPECT_EQ(release.size(), 175u);
    EXPECT_EQ(ExpandMilestones(release, VaultVersion::V10).size(), 427u);

    std::map<std::int32_t, std::vector<std::int32_t>> tiers;
    for (const SkillDefinition& step : CurrentSteps()) {
        if (step.Tier() > 0) {
            // Packs branch and lane into one key. Three neighbouring lanes per branch keep the
            // keys apart: branch 1 lane 1 gives 5 and branch 2 lane -1 gives 6.
            tiers[3 * step.Branch() + step.Lane() + 1].push_back(step.Tier());
        }
    }
    ASSERT_EQ(tiers.size(), 18u);
    for (const auto& [lane, list] : tiers) {
        ASSERT_EQ(list.size(), 20u) << lane;
        for (std::int32_t tier = 1; tier <= 20; ++tier) {
            // The list holds tiers in the order the expansion emitted them, so steps out of order
            // fail here just as gaps do.
            EXPECT_EQ(list[static_cast<std::size_t>(tier - 1)], tier) << lane;
        }
    }
}

TEST(MilestoneExpansionTests, RankThreeOfTightPackingSplitsIntoTwoHalfSteps) {
    const auto steps = ById(CurrentSteps());
    const SkillDefinition& first = steps.at(11103);
    const SkillDefinition& last = steps.at(1113);
    EXPECT_EQ(first.Name(), "Tight packing 3 · 1");
    EXPECT_EQ(first.Tier(), 3);
    // The parent chain is threaded through the new step: 1112 leads to 11103, which leads to 1113.
    EXPECT_EQ(first.Parent(), ToSkillId(1112));
    EXPECT_EQ(first.SourceId(), ToSkillId(1113));
    EXPECT_EQ(last.Tier(), 4);
    EXPECT_EQ(last.Parent(), ToSkillId(11103));
    // Half of a 30% growth is the square root of 1.3, about 1.1402, hence 14.02%; the square root
    // of 1.16 gives 7.7% in the same way. Rank 8 splits into four, and the fourth root of 1.3
    // gives the 6.78% below.
    const char* text = "Bag capacity increases by 14.02%.\nDeposit speed increases by 7.7%.";
    EXPECT_EQ(first.Description(), text);
    EXPECT_EQ(last.Description(), text);
    EXPECT_EQ(steps.at(1111).Description(), "Bag capacity increases by 30%.\nDeposit speed increases by 16%.");
    for (const std::int32_t id : {11117, 11118, 11119, 1118}) {
        EXPECT_EQ(steps.at(id).Description(), "Bag capacity increases by 6.78%.\nDeposit speed increases by 3.78%.")
            << id;
    }
    EXPECT_EQ(steps.at(11119).Tier(), 19);
}

TEST(MilestoneExpansionTests, KeystoneRanksEndInAThreePointGatedStep) {
    const auto steps = ById(CurrentSteps());
    const SkillDefinition& vault = steps.at(1108);
    EXPECT_TRUE(vault.IsKeystone());
    EXPECT_EQ(vault.Cost(), 3);
    EXPECT_EQ(vault.MinimumCoins(), 150000);
    // The ordinary growth is shared over four steps, but the keystone's tripling lands whole on
    // the last one. The fourth root of 1.65 is about 1.1334, and times 3 that is 3.4001, shown as
    // an increase of 240.01%.
    EXPECT_FLOAT_EQ(vault.Bonuses().CarryGrowth, std::log(1.65f) / 4.0f + std::log(3.0f));
    EXPECT_EQ(vault.Description(), "Bag capacity increases by 240.01%.\nDeposit speed decreases by 20%.");
    const SkillDefinition& early = steps.at(11017);
    EXPECT_FALSE(early.IsKeystone());
    EXPECT_EQ(early.Cost(), 1);
    EXPECT_EQ(early.MinimumCoins(), 0);
    EXPECT_EQ(steps.at(1008).Cost(), 3);
}

TEST(MilestoneExpansionTests, EarlierStepsOfTextRanksGetASmallEffectToDescribe) {
    const auto steps = ById(CurrentSteps());
    EXPECT_EQ(steps.at(10010).Name(), "Long arm 1");
    EXPECT_EQ(steps.at(10011).Name(), "Long arm 2");
    EXPECT_FLOAT_EQ(steps.at(10010).Bonuses().Reach, 0.2f);
    EXPECT_EQ(steps.at(10010).Description(), "All tools: reach increases by 20% of base.");
    EXPECT_TRUE(steps.at(1006).Description().starts_with("Keep your pickup-speed streak"));
    for (const std::int32_t id : {10210, 10211}) {
        EXPECT_NE(steps.at(id).Description().find("Two-handed sweet-spot duration increases by 0 seconds."),
                  std::string::npos)
            << steps.at(id).Description();
    }
    for (const std::int32_t id : {13217, 13218, 13219}) {
        EXPECT_EQ(steps.at(id).Description(), "Time between pump cycles decreases by 0.5 seconds.") << id;
    }
}

// Relay is not divided like growth. The first half step has 0 and the last has the full 1, so the
// station unlock is announced once, when the rank is complete.
TEST(MilestoneExpansionTests, TheHopperRankKeepsItsWholeRelayOnTheLastStep) {
    const auto steps = ById(CurrentSteps());
    const SkillDefinition& hopper = steps.at(1213);
    EXPECT_EQ(hopper.Bonuses().Relay, 1.0f);
    EXPECT_EQ(steps.at(12103).Bonuses().Relay, 0.0f);
    EXPECT_EQ(hopper.Description(), "Deposit speed increases by 7.24%.\nUnload from 0.25 m farther away.\nUnlock the "
                                    "deposit station on floor 02. Usable once uncovered.");
}

TEST(MilestoneExpansionTests, ReleaseKeystoneExclusionsPointAtFirstSteps) {
    std::vector<SkillDefinition> release = BuildBaseNodes(VaultVersion::V10);
    AddChutes(release, VaultVersion::V10);
    const auto steps = ById(ExpandMilestones(release, VaultVersion::V10));
    // Each of the four steps excludes the other keystone's first step, 11217, rather than its
    // final id 1128. The later steps hang behind the first through their parents, so the first is
    // the one to name.
    for (const std::int32_t id : {11017, 11018, 11019, 1108}) {
        EXPECT_EQ(steps.at(id).Excludes(), ToSkillId(11217)) << id;
    }
    EXPECT_EQ(steps.at(1128).Excludes(), ToSkillId(11017));
    EXPECT_EQ(steps.at(1518).Excludes(), ToSkillId(15217));
    EXPECT_EQ(steps.at(1528).Excludes(), ToSkillId(15117));
    EXPECT_EQ(steps.at(1628).Cost(), 3);
    EXPECT_EQ(steps.at(16103).Description(), "Time between automatic flushes decreases by 10.56%.");
}

TEST(MilestoneExpansionTests, DevelopmentTextWritesEachKindOfLine) {
    EXPECT_EQ(DescribeDevelopment(SkillBonuses{}), "");
    SkillBonuses b;
    b.HandCoinGrowth = std::log(0.5f);
    b.ToolCoinGrowth = std::log(1.2f);
    b.ToolFlatCoins = 1.0f;
    b.EffectRecoveryGrowth = 0.04082207f;
    b.PumpFraction = 0.0375f;
    // This relay value adds no line to the expected text below.
    b.Relay = 3.0f;
    EXPECT_EQ(DescribeDevelopment(b), "Your hands collect 50% fewer coins per grab.\nEvery tool collects 20% more "
                                      "coins per use.\nEvery tool also collects 1 extra coin per use.\nPassive "
                                      "cooldowns decreases by 4%.\nBag capacity transferred per pump cycle increases "
                                      "by 3.75%.");
    SkillBonuses chutes;
    chutes.ChuteGrowth = std::log(1.65f);
    chutes.OverdrivePower = 0.5f;
    EXPECT_EQ(DescribeDevelopment(chutes), "Automatic chute drainage increases by 65%.");
    // The same bonuses read differently by version: V10 words the drain rate its own way and adds
    // the overdrive line, which the call without a version leaves out.
    EXPECT_EQ(DescribeDevelopment(chutes, VaultVersion::V10),
              "Total chute drain rate increases by 65%.\nOverdrive drain bonus increases by 50% of normal drain rate.");
}

} // namespace
} // namespace velmora
