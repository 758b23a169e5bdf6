/*
 * Checks the tooltip text and figures that a run builds for its skills, by putting the run into a
 * known learned state and comparing strings or named values. DescriptionTest plays vault-1.2 and
 * CapNoteTest vault-1.1, because the two rulesets write their previews differently.
 * SkillDescription produces the finished text, AddTooltipBonuses the bonus section, and
 * CaptureTooltipBuild the numbers by key. Several tests turn a real node into a draft with
 * replaced bonuses, so that one effect can be watched without changing the tree. The learned
 * skills live in the run, so a test must learn what it needs before it asks for text.
 */
#include "RunTestSupport.h"

#include "run/BaseToolRows.h"
#include "run/SkillDescriptions.h"
#include "run/ToolSkills.h"

#include <string>

namespace velmora::test {
namespace {

class DescriptionTest : public RunTest {
protected:
    // The base SetUp has to come first, since StartRun works on the run that the base fixture
    // provides.
    void SetUp() override {
        RunTest::SetUp();
        StartRun(CatalogVaultLevel(), "vault-1.2");
    }
    // The lookup is dereferenced unchecked, so `id` must exist in the tree of the ruleset started
    // in SetUp.
    const SkillDefinition& Skill(std::int32_t id) { return *run().SkillTree().Get(ToSkillId(id)); }
    /// Learns everything on the way to `id`, but not `id` itself.
    void LearnUpTo(std::int32_t id) {
        // The queue ends with the requested node itself, so dropping the last entry leaves just
        // its outstanding prerequisites. The queue must not be empty, because pop_back on an empty
        // vector is undefined; call this only for a node not yet learned.
        std::vector<SkillId> way = run().SkillLearningQueue(ToSkillId(id));
        way.pop_back();
        // The prerequisites are appended to what is already learned, because RestoreSkills is
        // handed the whole set and not just the additions.
        std::vector<SkillId> skills = run().CaptureSkills();
        skills.insert(skills.end(), way.begin(), way.end());
        run().RestoreSkills(skills, true, true);
    }
};

TEST_F(DescriptionTest, ALearnedNodeShowsItsValuesWithoutArrows) {
    LearnWithPrerequisites({1012});
    const std::string text = run().Descriptions().SkillDescription(Skill(1012), true);
    // An arrow marks a before and after pair, and a node that is already learned has no change
    // left to show.
    EXPECT_EQ(text.find("\u2192"), std::string::npos) << text;
    // The ghost hands add 0.28 m to the hands' 0.22 m.
    EXPECT_NE(text.find("Hands \u2022 with your upgrades\nCoins per ghost grab: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nTime between grabs: 0.6s\nHands radius (grip excluded): 0.5 m\n"
                        "Shovel/Magnet helpers: 30% fewer coins"),
              std::string::npos)
        << text;
    // rfind with position 0 can match only at the start, so this demands that the text begins with
    // the plain description.
    EXPECT_EQ(text.rfind(Skill(1012).Description(), 0), 0u);
}

TEST_F(DescriptionTest, PreviewingThePowerScoopShowsItsRowsWithoutArrows) {
    // Only the node itself is missing here, so its figures count as a preview. In numbers, 5 x
    // 1.1841 = 5.92 rounds to 6 coins, and five scoops of 6 make the limit of 30.
    LearnUpTo(1411);
    // The scoop takes five shovel scoops: 5 coins raised by the node's own +18.41% to 6, so 30.
    EXPECT_EQ(run().Descriptions().SkillDescription(Skill(1411), true),
              Skill(1411).Description() +
                  "\n\nShovel \u2022 with your upgrades\nScoop coin limit: 30\nScoop radius: 1.88 m\nCooldown: 4s\n"
                  "Normal scoops resume after 1s\n\nAll tool coins per pickup +18.41%");
}

TEST_F(DescriptionTest, WithTheFeatureActiveAChangedRowReadsBeforeAndAfter) {
    LearnUpTo(1014);
    // A before value exists only if the ghost hands are already active, so the test stops here if
    // the way to 1014 did not include 1012.
    ASSERT_TRUE(run().HasSkill(ToSkillId(1012)));
    const std::string preview = run().Descriptions().SkillDescription(Skill(1014), true);
    EXPECT_NE(preview.find("\nTime between grabs: 0.6 \u2192 0.2s"), std::string::npos) << preview;

    LearnWithPrerequisites({1014});
    const std::string learned = run().Descriptions().SkillDescription(Skill(1014), true);
    // The same node must read differently once learned: the preview's "0.6 → 0.2s" shrinks to the
    // new value alone.
    EXPECT_NE(learned, preview);
    EXPECT_NE(learned.find("\nTime between grabs: 0.2s"), std::string::npos) << learned;
}

TEST_F(DescriptionTest, MissingPrerequisitesHideTheFiguresButKeepTheBonuses) {
    const SkillDefinition& ghosts = Skill(1014);
    std::vector<std::string> bonus;
    run().Descriptions().AddTooltipBonuses(bonus, ghosts);
    // The bonus lines arrive joined in a single string, and the ASSERT protects the front() call
    // below.
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(run().Descriptions().SkillDescription(ghosts, true),
              ghosts.Description() + "\n\nLearn prerequisites to see your stat changes.\n\n" + bonus.front());
    // This text ends right after the hint, with no blank line or empty section for a node that has
    // no bonus lines to print.
    EXPECT_EQ(run().Descriptions().SkillDescription(Skill(1508), true),
              Skill(1508).Description() + "\n\nLearn prerequisites to see your stat changes.");
    // With the flag off, neither the hint nor the bonuses are added.
    EXPECT_EQ(run().Descriptions().SkillDescription(ghosts, false), ghosts.Description());
}

TEST_F(DescriptionTest, BonusLinesPrintGrowthsAsPercentages) {
    SkillDraft draft = Skill(1014).ToDraft();
    draft.bonuses = SkillBonuses{};
    // Growth fields hold natural logarithms, so the printed percentage is exp(growth) - 1: ln 2
    // gives +100% and ln 0.5 gives -50%. Reach is a plain share of the base, so 0.25 prints as
    // +25%.
    draft.bonuses.CarryGrowth = std::log(2.0f);
    draft.bonuses.DepositGrowth = std::log(0.5f);
    draft.bonuses.Reach = 0.25f;
    // A growth this small would round to 0%, and the expected text shows that such a line is
    // dropped.
    draft.bonuses.ChainRangeGrowth = 1e-7f;
    const SkillDefinition skill(draft);
    std::vector<std::string> sections;
    run().Descriptions().AddTooltipBonuses(sections, skill);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections.front(), "Bag capacity +100%\nDeposit speed -50%\nTool reach +25% of base");
    EXPECT_EQ(SkillDescriptions::TooltipNumber(1234.5f), "1,234.5");
    // 0.0625 is exact in binary, so it is a true tie at three decimals and shows that ties round
    // up here.
    EXPECT_EQ(SkillDescriptions::TooltipNumber(0.0625f), "0.063");
}

using Build = SkillDescriptions::TooltipBuild;

TEST_F(DescriptionTest, WithoutSkillsTheGripFiguresAreTheBaseTimings) {
    // A null skill asks for the figures of the current build, without previewing a further node.
    const Build f = run().Descriptions().CaptureTooltipBuild(nullptr, ToolId::Hands);
    EXPECT_FLOAT_EQ(f.at("gripStart"), 0.68f);
    EXPECT_FLOAT_EQ(f.at("gripWindow"), 0.14f);
    EXPECT_FLOAT_EQ(f.at("gripRecovery"), 0.8f);
    EXPECT_FLOAT_EQ(f.at("gripCooldown"), 4.5f);
    EXPECT_FLOAT_EQ(f.at("gripMissCooldown"), 1.5f);
    EXPECT_FLOAT_EQ(f.at("gripLevels"), 0.0f);
    // One coin a second from bare hands would give a ghost 0.72 coins; it always takes at least one.
    EXPECT_FLOAT_EQ(f.at("helperCoins"), 1.0f);
    EXPECT_FLOAT_EQ(f.at("slamDepth"), 0.8f);
    EXPECT_FLOAT_EQ(f.at("rushDuration"), 20.0f);
}

TEST_F(DescriptionTest, HeavyStrikeStartsHigherWithTheShovelAndStopsAtThreeQuarters) {
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(nullptr, ToolId::Shovel).at("heavyChance"), 40.0f);
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(nullptr, ToolId::Hands).at("heavyChance"), 22.0f);
    SkillDraft draft = Skill(1402).ToDraft();
    draft.bonuses = SkillBonuses{};
    // A bonus of 1.0 lifts both tools well past the limit, so they meet at 75 although they start
    // from 40 and 22.
    draft.bonuses.HeavyChance = 1.0f;
    const SkillDefinition lucky(draft);
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(&lucky, ToolId::Shovel).at("heavyChance"), 75.0f);
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(&lucky, ToolId::Hands).at("heavyChance"), 75.0f);
}

TEST_F(DescriptionTest, ThePulseKeepsEightBouncesUntilTheChainsReachTwelve) {
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(nullptr, ToolId::Magnet).at("pulseBounces"), 8.0f);
    // Node 1504 brings the chain to 7 bounces, still below the pulse's own 8, so the pulse figure
    // does not move.
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(&Skill(1504), ToolId::Magnet).at("pulseBounces"), 8.0f);
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(&Skill(1504), ToolId::Magnet).at("chainBounces"), 7.0f);
    EXPECT_FLOAT_EQ(run().Descriptions().CaptureTooltipBuild(&Skill(1508), ToolId::Magnet).at("pulseBounces"), 12.0f);
}

TEST_F(DescriptionTest, TheToolFiguresAreTheToolsOwnRows) {
    LearnWithPrerequisites({1411, 1522});
    for (const ToolId tool : {ToolId::Hands, ToolId::Shovel, ToolId::Magnet}) {
        // The expected values come from the same ApplyToolSkills call that play uses, so the test
        // catches a tooltip that drifts from the tool without fixing any balance numbers.
        const ToolDefinition row = run().Tools().ApplyToolSkills(BaseToolRow(tool));
        const Build f = run().Descriptions().CaptureTooltipBuild(nullptr, tool);
        EXPECT_FLOAT_EQ(f.at("toolCoins"), static_cast<float>(row.strength));
        EXPECT_FLOAT_EQ(f.at("toolInterval"), row.interval);
        EXPECT_FLOAT_EQ(f.at("toolReach"), row.reach);
    }
}

// The "vault-1.1" preview adds a note where a bonus runs into a cap, in a fixed order, and never more than two.
class CapNoteTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(CatalogVaultLevel(), "vault-1.1");
        LearnWithPrerequisites({1402, 1502});
    }
    /// The preview of an unlearned node given `bonuses` instead of its own.
    std::string Preview(std::int32_t id, const SkillBonuses& bonuses) {
        // The draft keeps the node's id and description and swaps only the bonuses. Cutting the
        // description off the front leaves just the notes, and an empty result means that none was
        // written.
        SkillDraft draft = run().SkillTree().Get(ToSkillId(id))->ToDraft();
        draft.bonuses = bonuses;
        const SkillDefinition node(draft);
        EXPECT_FALSE(run().HasSkill(node.Id()));
        return run().Descriptions().SkillDescription(node, true).substr(node.Description().size());
    }
};

TEST_F(CapNoteTest, APreviewWritesAtMostTwoCapNotesInTheirOrder) {
    SkillBonuses all;
    // Growths are exponents, and e^12 is about 162,755, so speed and radius are certain to hit
    // their limits of 50 pickups per second and 12 m.
    all.HandSpeedGrowth = 12.0f;
    all.HandRadiusGrowth = 12.0f;
    all.HeavyChance = 1.0f;
    all.ChainChance = 1.0f;
    const std::string four = Preview(1004, all);
    EXPECT_EQ(four.rfind("\nUpgrade effect on Hands:\nPickups per second: ", 0), 0u) << four;
    EXPECT_NE(four.find(" \u2192 50.\nPickup radius: "), std::string::npos) << four;
    EXPECT_NE(four.find(" \u2192 12 m."), std::string::npos) << four;
    // All four bonuses reach a cap, but speed and radius come first in the order and use up both
    // places.
    EXPECT_EQ(four.find("base chance"), std::string::npos) << "a third note is never written: " << four;

    SkillBonuses chances;
    chances.HeavyChance = 1.0f;
    chances.ChainChance = 1.0f;
    // With speed and radius left alone, both chance notes fit, Heavy Strike before Lightning. Each
    // is cut to 75%, although a bonus of 1.0 would carry 22 and 32 past 100.
    EXPECT_EQ(
        Preview(1303, chances),
        "\nUpgrade effect on Hands:\nHeavy Strike base chance: 22 \u2192 75%.\nLightning base chance: 32 \u2192 75%.");
    EXPECT_EQ(Preview(1306, SkillBonuses{}), "") << "no cap reached, no note";
}

// "Tool speed +20.02%" on 1001 is no float noise: the curation keeps 0.45 of its ln 1.5, and 1.5^0.45 is 1.2002.
TEST_F(DescriptionTest, PercentagesPrintWithoutFloatNoise) {
    EXPECT_EQ(Skill(1001).Description(), "Tool speed +20.02%.\nTool reach +15% of base.");
    struct Case {
        float number;
        const char* text;
    };
    // Numbers round to three decimals and lose their trailing zeros, which hides the error of
    // float products such as 0.15f * 100.0f.
    for (const Case& c : {Case{0.15f * 100.0f, "15"}, Case{0.35f * 100.0f, "35"}, Case{1234.5678f, "1,234.568"},
                          Case{0.1f + 0.2f, "0.3"}}) {
        EXPECT_EQ(SkillDescriptions::TooltipNumber(c.number), c.text) << c.number;
    }
}

} // namespace
} // namespace velmora::test
