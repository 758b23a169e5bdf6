#include "RunTestSupport.h"

#include "run/ProficiencyBrowser.h"

#include "progression/OptionalSynergy.h"

namespace velmora::test {
namespace {

class ProficiencyBrowserTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(CatalogVaultLevel(), "vault-1.2");
    }
};

TEST_F(ProficiencyBrowserTest, AnUnlearnedRootIsTheOnlyUpgradeOfItsBranch) {
    const SkillDefinition* next = ProficiencyBrowser::NextUpgrade(run(), 4, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ToInt(next->Id()), 1400);
    EXPECT_EQ(ProficiencyBrowser::NextUpgrade(run(), 4, 1), nullptr);
    EXPECT_EQ(ProficiencyBrowser::NextUpgrade(run(), 4, 2), nullptr);
    EXPECT_EQ(ProficiencyBrowser::NextMilestone(run(), 4, 1), nullptr);
}

TEST_F(ProficiencyBrowserTest, WithTheRootLearnedEachLaneOffersItsFirstUnlearnedRank) {
    LearnWithPrerequisites({1400});
    for (std::int32_t track = 0; track < 3; ++track) {
        const auto route = run().SkillTree().DevelopmentRoute(4, track);
        const SkillDefinition* next = ProficiencyBrowser::NextUpgrade(run(), 4, track);
        ASSERT_NE(next, nullptr) << "track " << track;
        EXPECT_EQ(next, route.front()) << "track " << track;
        const SkillDefinition* milestone = ProficiencyBrowser::NextMilestone(run(), 4, track);
        if (milestone != nullptr) {
            EXPECT_GT(milestone->Tier(), next->Tier());
            EXPECT_TRUE(milestone->IsMilestone());
        }
    }
    LearnWithPrerequisites({ToInt(run().SkillTree().DevelopmentRoute(4, 1)[1]->Id())});
    EXPECT_EQ(ProficiencyBrowser::LearnedRanks(run(), 4, 1), 2);
    EXPECT_EQ(ProficiencyBrowser::NextUpgrade(run(), 4, 1), run().SkillTree().DevelopmentRoute(4, 1)[2]);
}

TEST_F(ProficiencyBrowserTest, EveryVaultLaneCountsTwelveRanksWithoutItsSynergy) {
    for (std::int32_t branch = 0; branch < 6; ++branch) {
        for (std::int32_t track = 0; track < 3; ++track) {
            EXPECT_EQ(ProficiencyBrowser::RankCount(branch, track, &run().SkillTree()), 12)
                << "branch " << branch << " track " << track;
        }
    }
}

TEST_F(ProficiencyBrowserTest, TheSynergyIsOfferedOnceItsParentIsLearned) {
    EXPECT_EQ(ProficiencyBrowser::OptionalSynergy(run(), 0), nullptr);
    const SkillDefinition* synergy = nullptr;
    for (const SkillDefinition* node : run().SkillTree().DevelopmentRoute(0, 2)) {
        if (IsOptionalSynergy(*node)) {
            synergy = node;
        }
    }
    ASSERT_NE(synergy, nullptr);
    ASSERT_TRUE(synergy->Parent());
    LearnWithPrerequisites({ToInt(*synergy->Parent())});
    EXPECT_EQ(ProficiencyBrowser::OptionalSynergy(run(), 0), synergy);
    const std::int32_t ranks = ProficiencyBrowser::LearnedRanks(run(), 0, 2);
    LearnWithPrerequisites({ToInt(synergy->Id())});
    EXPECT_EQ(ProficiencyBrowser::OptionalSynergy(run(), 0), nullptr);
    EXPECT_EQ(ProficiencyBrowser::LearnedRanks(run(), 0, 2), ranks);
}

} // namespace
} // namespace velmora::test
