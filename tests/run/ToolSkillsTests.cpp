/*
 * Checks how learned skills turn a base tool row into the row that is played, and what the pickup
 * effects, ghost hands and jackhammer derive from that row. Most tests start a run, learn nodes,
 * pass BaseToolRow through ApplyToolSkills and compare the result; the derived figures then take
 * that adjusted row as input. Catalog levels are used where a ruleset's real balance matters, and
 * the fixture level where the bonuses must be round numbers. Table tests call FreshRun before each
 * StartRun so that no learned skill or rhythm reaches the next case. The chance conversion and the
 * fall multiplier are static and need no run.
 */
#include "RunTestSupport.h"

#include "run/BaseToolRows.h"
#include "run/ToolSkills.h"

#include <cmath>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// The tables fill this by position, so a change in the order of the fields silently changes the
// meaning of each row.
struct RowExpectation {
    ToolId tool;
    std::int32_t strength;
    float interval;
    float radius;
    float reach;
    float flightDuration;
};

// Uses EXPECT throughout, so one failing case reports every field that differs. The float checks
// allow a few units in the last place, which absorbs the rounding of chained multiplications.
void ExpectRow(const ToolDefinition& row, const RowExpectation& expected) {
    EXPECT_EQ(row.id, expected.tool);
    EXPECT_EQ(row.strength, expected.strength);
    EXPECT_FLOAT_EQ(row.interval, expected.interval);
    EXPECT_FLOAT_EQ(row.radius, expected.radius);
    EXPECT_FLOAT_EQ(row.reach, expected.reach);
    EXPECT_FLOAT_EQ(row.flightDuration, expected.flightDuration);
}

class ToolSkillTest : public RunTest {};

TEST_F(ToolSkillTest, TheBaseToolsPlayTheirRulesetsRowsWithoutSkills) {
    struct BaseCase {
        const char* ruleset;
        RowExpectation row;
    };
    // The shovel is the tool whose strength depends on the ruleset here: 5 coins in vault-1.2 and
    // 4 in the two older ones, with the other figures equal.
    const BaseCase cases[] = {
        {"vault-1.2", {ToolId::Hands, 1, 1.0f, 0.22f, 2.6f, 0.52f}},
        {"vault-1.2", {ToolId::Shovel, 5, 1.2f, 1.25f, 2.8f, 0.24f}},
        {"vault-1.2", {ToolId::Magnet, 3, 0.7f, 1.1f, 5.5f, 0.23f}},
        {"vault-1.1", {ToolId::Shovel, 4, 1.2f, 1.25f, 2.8f, 0.24f}},
        {"vault-1.0", {ToolId::Shovel, 4, 1.2f, 1.25f, 2.8f, 0.24f}},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.ruleset) + " tool " + std::to_string(static_cast<int>(c.row.tool)));
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        const ToolDefinition row = run().Tools().ApplyToolSkills(BaseToolRow(c.row.tool));
        ExpectRow(row, c.row);
        // Skills must not touch the name or the continuous flag, and ExpectRow does not look at
        // either.
        EXPECT_EQ(row.displayName, BaseToolRow(c.row.tool).displayName);
        EXPECT_EQ(row.continuous, BaseToolRow(c.row.tool).continuous);
    }
}

struct SkillRowCase {
    const char* name;
    std::vector<std::int32_t> learned;
    RowExpectation row;
};

TEST_F(ToolSkillTest, ChosenSkillsChangeSpeedCoinsRadiusAndReachWithinTheirCaps) {
    // Flight time follows the square root of the interval. Doubling the speed halves the interval
    // but multiplies the flight by 0.7071, so the hands go from 0.52 s to about 0.368 s.
    const float halfFlight = 1.0f / std::sqrt(2.0f);
    // Some rows end at a cap and not at the plain product: the shovel's doubled radius of 2.5 m is
    // held at 1.5 and its doubled reach of 5.6 m at 5. The fastest row stops at an interval of
    // 0.02 s and a flight of 0.08 s. Ghost hands add metres to the radius, 0.22 + 0.28 = 0.5,
    // while short focus multiplies the reach, 5.5 x 0.65 = 3.575.
    const SkillRowCase cases[] = {
        {"double speed, hands", {1441}, {ToolId::Hands, 1, 0.5f, 0.22f, 2.6f, 0.52f * halfFlight}},
        {"double speed, shovel", {1441}, {ToolId::Shovel, 5, 0.6f, 1.25f, 2.8f, 0.24f * halfFlight}},
        {"double speed, magnet", {1441}, {ToolId::Magnet, 3, 0.35f, 1.1f, 5.5f, 0.23f * halfFlight}},
        {"triple coins, hands", {1442}, {ToolId::Hands, 3, 1.0f, 0.22f, 2.6f, 0.52f}},
        {"triple coins, shovel", {1442}, {ToolId::Shovel, 15, 1.2f, 1.25f, 2.8f, 0.24f}},
        {"double size, hands", {1443}, {ToolId::Hands, 1, 1.0f, 0.44f, 2.6f, 0.52f}},
        {"double size, shovel held at 1.5 m", {1443}, {ToolId::Shovel, 5, 1.2f, 1.5f, 2.8f, 0.24f}},
        {"double size, magnet", {1443}, {ToolId::Magnet, 3, 0.7f, 2.2f, 5.5f, 0.23f}},
        {"double reach, shovel held at 5 m", {1444}, {ToolId::Shovel, 5, 1.2f, 1.25f, 5.0f, 0.24f}},
        {"double reach, magnet", {1444}, {ToolId::Magnet, 3, 0.7f, 1.1f, 11.0f, 0.23f}},
        {"a speed past every floor", {1445}, {ToolId::Magnet, 3, 0.02f, 1.1f, 5.5f, 0.08f}},
        {"ghost hands widen the hands", {1012}, {ToolId::Hands, 1, 1.0f, 0.5f, 2.6f, 0.52f}},
        {"ghost search widens them further", {1016}, {ToolId::Hands, 1, 1.0f, 0.8f, 2.6f, 0.52f}},
        {"short focus shortens the magnet", {1528}, {ToolId::Magnet, 3, 0.7f, 1.1f, 5.5f * 0.65f, 0.23f}},
    };
    for (const SkillRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        StartRun(FixtureVaultLevel());
        // Prerequisites are learned too, so each expected row includes whatever they add on the
        // way.
        for (std::int32_t skill : c.learned) {
            LearnWithPrerequisites({skill});
        }
        ExpectRow(run().Tools().ApplyToolSkills(BaseToolRow(c.row.tool)), c.row);
    }
}

TEST_F(ToolSkillTest, ThePocketBankRowIgnoresEverySpeedAndCoinSkill) {
    StartRun(FixtureVaultLevel());
    // These nodes double speed, triple coins and double size for the ordinary tools, as the table
    // above shows.
    LearnWithPrerequisites({1441, 1442, 1443});
    const ToolDefinition row = run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Cyclone));
    EXPECT_FLOAT_EQ(row.radius, 6.0f);
    EXPECT_EQ(row.strength, 8);
    EXPECT_FLOAT_EQ(row.interval, 1.0f);
    EXPECT_FLOAT_EQ(row.reach, 8.0f);
    // A speed bonus would shorten the flight as well, so an unchanged flight time is a second sign
    // that speed was ignored.
    EXPECT_FLOAT_EQ(row.flightDuration, BaseToolRow(ToolId::Cyclone).flightDuration);
}

TEST_F(ToolSkillTest, LiveRhythmSpeedsTheHandsAndAHalfFullBagAddsAQuarter) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1002, 1026});
    for (int pickup = 0; pickup < 4; ++pickup) {
        run().Tools().RecordHandPickup(1, now, 1.0f);
    }
    // Four stacks at 3% each; the bag is not yet half full.
    EXPECT_FLOAT_EQ(run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Hands)).interval, 1.0f / 1.12f);
    // Thirteen coins take the bag past half. The two bonuses multiply, 1.12 x 1.25 = 1.4, so the
    // interval falls to about 0.714 s.
    Carry(13);
    EXPECT_FLOAT_EQ(run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Hands)).interval, 1.0f / (1.12f * 1.25f));
    // The stats page shows no live rhythm.
    EXPECT_FLOAT_EQ(run().Tools().ToolForStats(BaseToolRow(ToolId::Hands), false).interval, 1.0f);
    // With the flag set, the page assumes a full rhythm: twenty stacks at 3% give 1.6. The quarter
    // for the half full bag stays out, although the bag still holds the 13 coins.
    EXPECT_FLOAT_EQ(run().Tools().ToolForStats(BaseToolRow(ToolId::Hands), true).interval, 1.0f / 1.6f);
}

TEST_F(ToolSkillTest, FlowBatchAddsCoinsAndWidthPerStack) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1008});
    for (int pickup = 0; pickup < 10; ++pickup) {
        run().Tools().RecordHandPickup(1, now, 1.0f);
    }
    // Ten stacks at 5% coins and 1% width each give 1 x 1.5 coins and 0.22 x 1.1 = 0.242 m.
    const ToolDefinition hands = run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Hands));
    EXPECT_EQ(hands.strength, 2); // 1.5 coins, halves to even
    EXPECT_FLOAT_EQ(hands.radius, 0.22f * 1.1f);
}

TEST_F(ToolSkillTest, TheTwoHandedPullLeavesOutTheGhostHandReachInTheNewestRuleset) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1012});
    EXPECT_FLOAT_EQ(run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Hands)).radius, 0.5f);
    // The pull is ten times the base radius, 2.2 m. Had the 0.28 m of the ghost hands been
    // multiplied too, it would be 5 m.
    EXPECT_FLOAT_EQ(run().Tools().TwoHandedPickupRadius(), 0.22f * 10.0f);
}

TEST_F(ToolSkillTest, GhostHandsGrabAShareOfTheRowsRate) {
    StartRun(CatalogVaultLevel());
    // The share works out at 0.72 coins for the bare hands and is raised to the minimum of one.
    EXPECT_EQ(run().Tools().GhostCoinsPerGrab(run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Hands))), 1);
    // floor(5 x 1.2 x 0.7 x 0.6 / sqrt(1.2)) for the newest shovel.
    EXPECT_EQ(run().Tools().GhostCoinsPerGrab(run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Shovel))), 2);
    ToolDefinition strong = BaseToolRow(ToolId::Hands);
    strong.strength = 100;
    strong.interval = 0.25f;
    // The square root of the interval divides the share, so speed counts for less than strength:
    // 100 x 1.2 x 0.6 / sqrt(0.25) = 72 / 0.5 = 144. The factor 0.7 in the shovel's sum does not
    // apply to the hands.
    EXPECT_EQ(run().Tools().GhostCoinsPerGrab(strong), 144);
}

struct EffectCase {
    const char* ruleset;
    ToolId tool;
    PickupEffectStats expected;
};

TEST_F(ToolSkillTest, PickupEffectsOfTheBaseToolsWithoutSkills) {
    // The radii follow the tool's own radius with a lower limit. The magnet's 1.1 m gives 1.1 x
    // 1.6 = 1.76 for the strike and 1.1 x 0.65 = 0.715 for the chain, while the hands' 0.22 m
    // would give far less and is held at 1 m and 0.45 m. Between the rulesets only the shovel's
    // coins differ, 22 and 4 against 12 and 3.
    const EffectCase cases[] = {
        {"vault-1.2", ToolId::Magnet, {8, 4, 5, 1, 1.76f, 1.2f, 0.715f, 3.0f, 0.85f}},
        {"vault-1.0", ToolId::Magnet, {8, 4, 5, 1, 1.76f, 1.2f, 0.715f, 3.0f, 0.85f}},
        {"vault-1.2", ToolId::Shovel, {22, 4, 5, 1, 2.0f, 1.2f, 0.8125f, 3.0f, 0.85f}},
        {"vault-1.0", ToolId::Shovel, {12, 3, 5, 1, 2.0f, 1.2f, 0.8125f, 3.0f, 0.85f}},
        {"vault-1.2", ToolId::Hands, {8, 3, 5, 1, 1.0f, 1.2f, 0.45f, 3.0f, 0.85f}},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(std::string(c.ruleset) + " tool " + std::to_string(static_cast<int>(c.tool)));
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        const ToolDefinition row = run().Tools().ApplyToolSkills(BaseToolRow(c.tool));
        const PickupEffectStats stats = run().Tools().PickupEffectsForStats(row, 0, true);
        EXPECT_EQ(stats.HeavyCoins, c.expected.HeavyCoins);
        EXPECT_EQ(stats.ChainCoins, c.expected.ChainCoins);
        EXPECT_EQ(stats.ChainJumps, c.expected.ChainJumps);
        EXPECT_EQ(stats.ChainForks, c.expected.ChainForks);
        EXPECT_FLOAT_EQ(stats.HeavyRadius, c.expected.HeavyRadius);
        EXPECT_FLOAT_EQ(stats.HeavyRecovery, c.expected.HeavyRecovery);
        EXPECT_FLOAT_EQ(stats.ChainRadius, c.expected.ChainRadius);
        EXPECT_FLOAT_EQ(stats.ChainRange, c.expected.ChainRange);
        EXPECT_FLOAT_EQ(stats.ChainRecovery, c.expected.ChainRecovery);
    }
}

TEST_F(ToolSkillTest, TheMagnetPulseWidensAndMultipliesTheChain) {
    StartRun(CatalogVaultLevel());
    // Compared with the magnet's ordinary chain, jumps go from 5 to 8, forks from 1 to 3, and
    // range from 3 m to 5.25 m. The Heavy Strike coins stay at 8, so the pulse strengthens the
    // chain alone.
    const PickupEffectStats pulse =
        run().Tools().MagnetPulseEffects(run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Magnet)));
    EXPECT_EQ(pulse.ChainCoins, 12); // 3 coins x 4 batches beats round(2.4 x 4)
    EXPECT_EQ(pulse.ChainJumps, 8);
    EXPECT_EQ(pulse.ChainForks, 3);
    EXPECT_FLOAT_EQ(pulse.ChainRadius, 1.5f);
    EXPECT_FLOAT_EQ(pulse.ChainRange, 5.25f);
    EXPECT_EQ(pulse.HeavyCoins, 8);
}

// Changes the interval alone, so a case can set a tool's speed without finding skills that produce
// it.
ToolDefinition RowWithInterval(ToolId tool, float interval) {
    ToolDefinition row = BaseToolRow(tool);
    row.interval = interval;
    return row;
}

struct ChanceCase {
    const char* name;
    ToolDefinition row;
    bool lightning;
    float chance;
    std::int32_t guarantee; // of 6 ready pickups
};

TEST_F(ToolSkillTest, PerPickupChancesBecomePerUseChancesAtTheToolsCadence) {
    // The ratio r of the row's interval to the tool's base interval turns a chance p into 1 - (1 -
    // p)^r and a guarantee g into g / r. A shovel at 0.6 s instead of 1.2 s has r = 0.5, so 0.3
    // becomes about 0.163 and 6 becomes 12. Lightning uses sqrt(r) = 0.707, which gives about
    // 0.223, and 6 / 0.707 = 8.49 rounds up to 9. An interval of zero is held at r = 0.0001, which
    // avoids a division by zero and gives 60000.
    const ChanceCase cases[] = {
        {"the magnet at its cadence", RowWithInterval(ToolId::Magnet, 0.7f), false, 0.3f, 6},
        {"a shovel twice as fast", RowWithInterval(ToolId::Shovel, 0.6f), false, 1.0f - std::sqrt(0.7f), 12},
        {"lightning on that shovel", RowWithInterval(ToolId::Shovel, 0.6f), true,
         1.0f - std::pow(0.7f, std::sqrt(0.5f)), 9},
        {"hands three times as fast", RowWithInterval(ToolId::Hands, 1.0f / 3.0f), false,
         1.0f - std::pow(0.7f, 1.0f / 3.0f), 18},
        {"an interval of almost nothing", RowWithInterval(ToolId::Hands, 0.0f), false, 1.0f - std::pow(0.7f, 0.0001f),
         60000},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ToolSkills::EffectRollChance(0.3f, c.row, c.lightning, false), c.chance);
        EXPECT_EQ(ToolSkills::EffectGuarantee(6, c.row, c.lightning, false), c.guarantee);
    }
}

TEST_F(ToolSkillTest, HeavyStrikeOfTheShovelRollsAtPartialSpeedInTheBalancedRulesets) {
    struct HeavyCase {
        const char* ruleset;
        ToolId tool;
        float chance;
        std::int32_t ready;
    };
    // A higher chance goes with an earlier guarantee: the newest shovel strikes at 40% and is
    // ready after 4 collections, while the other two rows share 22% and 8.
    const HeavyCase cases[] = {
        {"vault-1.2", ToolId::Shovel, 0.4f, 4},
        {"vault-1.0", ToolId::Shovel, 0.22f, 8},
        {"vault-1.2", ToolId::Magnet, 0.22f, 8},
    };
    for (const HeavyCase& c : cases) {
        SCOPED_TRACE(c.ruleset);
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        const ToolDefinition row = run().Tools().ApplyToolSkills(BaseToolRow(c.tool));
        EXPECT_FLOAT_EQ(run().Tools().HeavyStrikeRollChance(row), c.chance);
        EXPECT_EQ(run().Tools().HeavyStrikeReadyCollections(row), c.ready);
    }
}

TEST_F(ToolSkillTest, TheJackhammerGrowsWithTheDropBeyondThreeMetres) {
    struct DropCase {
        float drop;
        float multiplier;
    };
    const float ln2OverLn3 = std::log(2.0f) / std::log(3.0f);
    // The multiplier is 1 + 2 x ln(1 + (drop - 3) / 20) / ln 3, and it stays at 1 up to a drop of
    // 3 m, negative drops included. At 23 m the logarithm is ln 2, giving about 2.26; at 43 m it
    // is ln 3, giving exactly 3.
    for (const DropCase& c : {DropCase{-5.0f, 1.0f}, DropCase{0.0f, 1.0f}, DropCase{3.0f, 1.0f},
                              DropCase{23.0f, 1.0f + 2.0f * ln2OverLn3}, DropCase{43.0f, 3.0f}}) {
        EXPECT_FLOAT_EQ(ToolSkills::JackhammerFallMultiplier(c.drop), c.multiplier) << c.drop;
    }
    StartRun(CatalogVaultLevel());
    const ToolDefinition shovel = run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Shovel));
    EXPECT_EQ(run().Tools().JackhammerCoinBudget(shovel, 0.0f), 100);
    EXPECT_EQ(run().Tools().JackhammerCoinBudget(shovel, 43.0f), 300);
    EXPECT_FLOAT_EQ(run().Tools().JackhammerRadius(shovel, 0.0f), 2.5f);
    // Coins grow with the full multiplier, but the radius only with its fifth root: tripling the
    // fall factor widens 2.5 m to about 3.11 m.
    EXPECT_FLOAT_EQ(run().Tools().JackhammerRadius(shovel, 43.0f), 2.5f * std::pow(3.0f, 0.2f));
    EXPECT_FLOAT_EQ(run().Tools().JackhammerDepth(0.0f), 0.8f);
}

TEST_F(ToolSkillTest, TheJackhammerNeverDigsWiderThanFifteenOrDeeperThanFourAndAHalfMetres) {
    StartRun(CatalogVaultLevel());
    LearnWithPrerequisites({1416, 1408, 30412});
    const ToolDefinition shovel = run().Tools().ApplyToolSkills(BaseToolRow(ToolId::Shovel));
    // A drop of 5000 m is far beyond normal play and is there to push the radius against its
    // limit.
    EXPECT_LE(run().Tools().JackhammerRadius(shovel, 5000.0f), 15.0f);
    EXPECT_FLOAT_EQ(run().Tools().JackhammerDepth(0.0f), 3.0f);
    // The drop that triples the coins would take 3 m well past the limit, so the depth stops at
    // 4.5 m.
    EXPECT_FLOAT_EQ(run().Tools().JackhammerDepth(43.0f), 4.5f);
    // A lower bound is enough here, because the strike's coins depend on the learned nodes and are
    // read from the same row.
    EXPECT_GE(run().Tools().JackhammerCoinBudget(shovel, 0.0f),
              120 * run().Tools().PickupEffectsForStats(shovel, 0, true).HeavyCoins);
}

} // namespace
} // namespace velmora::test
