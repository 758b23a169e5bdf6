/*
 * Checks how a run turns collected coins into skill points and how those points are spent, pinned,
 * restored and lent. The vault tests start a run under a named ruleset and compare it with a
 * threshold table, while the others use the small tree that SkillTest starts from DiggingLevel. A
 * typical test banks coins first, because points come only from them there, then learns skills in
 * prerequisite order and reads the result through run(). Tables whose rows change the run call
 * FreshRun per row, so no row sees the coins or skills of another.
 */
#include "RunTestSupport.h"

#include "engine/core/Application.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// These ids belong to the tree of DiggingLevel; the vault tests use other numbers, such as 1014.
// The order of the constants is not the tree order, which the restore tests show to place Expert
// before DeeperCut.
constexpr std::int32_t DigBasics = 1000000;
constexpr std::int32_t SharpSpade = 1000001;
constexpr std::int32_t DeepCut = 1000002;
constexpr std::int32_t SideTunnel = 1000003;
constexpr std::int32_t GoldFever = 1000004;
constexpr std::int32_t Junction = 1000005;
constexpr std::int32_t SteadyHands = 1000006;
constexpr std::int32_t Expert = 1000007;
constexpr std::int32_t DeeperCut = 1000008;
constexpr std::int32_t SteadierHands = 1000009;
// Both belong to a second branch that does not depend on DigBasics. Its entry node 1000100 is
// written as a plain number in the tests and has to be learned before GrenadeKit.
constexpr std::int32_t BigSack = 1000101;
constexpr std::int32_t GrenadeKit = 1000102;

// Keeps order and duplicates, which matters because queues and captured skills are compared
// element by element.
std::vector<SkillId> Ids(const std::vector<std::int32_t>& numbers) {
    std::vector<SkillId> ids;
    for (std::int32_t number : numbers) {
        ids.push_back(ToSkillId(number));
    }
    return ids;
}

struct PointsCase {
    const char* ruleset;
    std::int32_t collected;
    std::int32_t points;
    // Coins collected past the last threshold reached: 24 after 24 coins, and 0 again at exactly
    // 25.
    std::int32_t progress;
    // Full width of the current step, not the coins still missing: at 24 coins it reads 25,
    // although one coin is enough.
    std::int32_t nextCost;
};

class VaultPointsTest : public RunTest {};

// Thresholds are inclusive and the steps grow: 25, then 35 more (60), then 50 more (110). Under
// vault-1.2 every 25704 coins past 900000 earn another point, so 999999 gives 125 + 3 = 128 points
// with 99999 - 77112 = 22887 coins of progress. The two older rulesets stay at 125 points with no
// progress, though their next cost still reads 25704.
TEST_F(VaultPointsTest, CollectedCoinsEarnPointsOnTheThresholdTableOfEachRuleset) {
    const PointsCase cases[] = {
        {"vault-1.2", 0, 0, 0, 25},
        {"vault-1.2", 24, 0, 24, 25},
        {"vault-1.2", 25, 1, 0, 35},
        {"vault-1.2", 60, 2, 0, 50},
        {"vault-1.2", 899999, 124, 899999 - 869133, 900000 - 869133},
        {"vault-1.2", 900000, 125, 0, 25704},
        {"vault-1.2", 925703, 125, 25703, 25704},
        {"vault-1.2", 925704, 126, 0, 25704},
        {"vault-1.2", 999999, 128, 999999 - 900000 - 3 * 25704, 25704},
        {"vault-1.1", 25, 1, 0, 35},
        {"vault-1.1", 899999, 124, 899999 - 869133, 900000 - 869133},
        {"vault-1.1", 999999, 125, 0, 25704},
        {"vault-1.0", 110, 3, 0, 70},
        {"vault-1.0", 999999, 125, 0, 25704},
    };
    for (const PointsCase& c : cases) {
        SCOPED_TRACE(std::string(c.ruleset) + " at " + std::to_string(c.collected));
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        // The whole amount arrives as one gain, so a row beyond several thresholds also shows that
        // none of them is skipped.
        run().BankWorldCoins(c.collected);
        EXPECT_EQ(run().EarnedSkillPoints(), c.points);
        // Nothing is learned yet, so the available points must equal the earned ones.
        EXPECT_EQ(run().AvailableSkillPoints(), c.points);
        EXPECT_EQ(run().SkillProgressCoins(), c.progress);
        EXPECT_EQ(run().NextSkillPointCost(), c.nextCost);
    }
}

TEST_F(VaultPointsTest, OnlyTheOlderTreesAreMaxedAtTheirLastThreshold) {
    StartRun(CatalogVaultLevel(), "vault-1.1");
    run().BankWorldCoins(900000);
    EXPECT_TRUE(run().SkillPointsMaxed());
    // A maxed tree reports a full bar, not the zero that a step just begun would give.
    EXPECT_EQ(run().SkillPointProgress(), 1.0f);
    FreshRun();
    StartRun(CatalogVaultLevel(), "vault-1.2");
    run().BankWorldCoins(900000);
    EXPECT_FALSE(run().SkillPointsMaxed());
    // Half of the 25704 coins that one further point costs, hence the progress of 0.5.
    run().BankWorldCoins(12852);
    EXPECT_FLOAT_EQ(run().SkillPointProgress(), 0.5f);
}

// Sixty coins cross the thresholds at 25 and 60. The gain is announced once with the value 2, not
// twice with 1, and listeners to the progress event can already rely on the points having been
// announced.
TEST_F(VaultPointsTest, AGainAcrossTwoThresholdsEarnsTwoPointsBeforeProgressIsAnnounced) {
    StartRun(CatalogVaultLevel());
    // Declared before the subscriptions because their callbacks hold a reference to it; locals are
    // destroyed in reverse order, so the vector outlives them.
    std::vector<std::string> events;
    engine::Subscription earned =
        run().SkillPointsEarned().Subscribe([&](std::int32_t points) { events.push_back(std::to_string(points)); });
    engine::Subscription progress = run().ProgressChanged().Subscribe([&] { events.push_back("progress"); });
    run().BankWorldCoins(60);
    EXPECT_EQ(events, (std::vector<std::string>{"2", "progress"}));
    events.clear();
    // Coins that are only carried raise the progress event but earn no points.
    Carry(10);
    EXPECT_EQ(events, (std::vector<std::string>{"progress"}));
}

// Node 1014 lacks both its root and its parent, and the root is named first. Once 1000 is learned
// the answer moves on to the parent. A root without prerequisites and an unknown id both give an
// empty result, so empty alone does not mean that the skill exists.
TEST_F(VaultPointsTest, TheBlockingNodeIsTheRootBeforeTheParent) {
    StartRun(CatalogVaultLevel(), "vault-1.2");
    EXPECT_EQ(run().MissingPrerequisite(ToSkillId(1014)), ToSkillId(1000));
    EXPECT_EQ(run().MissingPrerequisite(ToSkillId(1000)), std::nullopt);
    EXPECT_EQ(run().MissingPrerequisite(ToSkillId(4242)), std::nullopt);
    LearnWithPrerequisites({1000});
    const std::optional<SkillId> blocking = run().MissingPrerequisite(ToSkillId(1014));
    // Checked with ASSERT because an empty result should end the test before the parent
    // comparison.
    ASSERT_TRUE(blocking);
    EXPECT_EQ(blocking, run().SkillTree().Get(ToSkillId(1014))->Parent());
}

class SkillTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        StartRun(DiggingLevel());
    }
    // Learns in the given order, so prerequisites must come first and the points must already be
    // banked. A failed ASSERT leaves only this helper; the calling test goes on.
    void Learn(std::initializer_list<std::int32_t> skills) {
        for (std::int32_t skill : skills) {
            ASSERT_TRUE(run().TryLearnSkill(ToSkillId(skill))) << skill;
        }
    }
};

// This tree has a threshold every 10 coins: 35 coins give 3 points and 5 coins of progress. The
// later tests count on it, for example 100 coins for 10 points.
TEST_F(SkillTest, AuthoredTreesEarnAPointPerThreshold) {
    run().BankWorldCoins(35);
    EXPECT_EQ(run().EarnedSkillPoints(), 3);
    EXPECT_EQ(run().SkillProgressCoins(), 5);
    EXPECT_EQ(run().NextSkillPointCost(), 10);
}

struct LockCase {
    const char* name;
    std::int32_t coins;
    std::vector<std::int32_t> learned;
    std::int32_t skill;
    // Empty when nothing stands in the way, which the table pairs with Affordable.
    std::optional<std::string> reason;
    SkillAvailability availability;
};

// A shortage of points is the one obstacle reported as Unaffordable; structural obstacles and the
// coin threshold give Locked. Dig basics, Sharp spade and Deep cut cost 4 points together, so 30
// coins (3 points) leave one missing and 20 coins leave two. Gold fever wants 1,500 collected
// coins, so 100 coins leave 1,400 to go. A learned junction can stand in for an unlearned parent.
TEST_F(SkillTest, LockReasonsNameTheFirstRuleThatStandsInTheWay) {
    const LockCase cases[] = {
        {"an id outside the tree", 100, {}, 42, "Unknown skill", SkillAvailability::Locked},
        {"a learned skill", 100, {DigBasics}, DigBasics, "Learned", SkillAvailability::Learned},
        {"an excluded skill",
         100,
         {DigBasics, SharpSpade},
         SteadyHands,
         "Locked by Sharp spade",
         SkillAvailability::Locked},
        {"a missing requirement", 100, {DigBasics}, Expert, "Requires Deeper cut", SkillAvailability::Locked},
        {"a missing branch root", 100, {DigBasics}, BigSack, "Requires Haul basics", SkillAvailability::Locked},
        {"a missing parent", 100, {DigBasics}, DeepCut, "Requires Sharp spade", SkillAvailability::Locked},
        {"a missing parent with a junction",
         100,
         {DigBasics, SharpSpade, DeepCut},
         SideTunnel,
         std::nullopt,
         SkillAvailability::Affordable},
        {"neither parent nor junction",
         100,
         {DigBasics, SharpSpade},
         Junction,
         "Requires Deep cut or a linked junction",
         SkillAvailability::Locked},
        {"a learned junction instead of the parent",
         100,
         {DigBasics, SharpSpade, SideTunnel},
         Junction,
         std::nullopt,
         SkillAvailability::Affordable},
        {"too few coins",
         100,
         {DigBasics},
         GoldFever,
         "Collect 1,400 more coins (100/1,500)",
         SkillAvailability::Locked},
        {"one point short",
         30,
         {DigBasics, SharpSpade},
         DeepCut,
         "Need 1 more skill point",
         SkillAvailability::Unaffordable},
        {"two points short",
         20,
         {DigBasics, SharpSpade},
         DeepCut,
         "Need 2 more skill points",
         SkillAvailability::Unaffordable},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        // Banked before learning, since each prerequisite in the list has to be paid for with
        // points.
        run().BankWorldCoins(c.coins);
        for (std::int32_t skill : c.learned) {
            ASSERT_TRUE(run().TryLearnSkill(ToSkillId(skill)));
        }
        EXPECT_EQ(run().SkillLockReason(ToSkillId(c.skill)), c.reason);
        EXPECT_EQ(run().GetSkillAvailability(ToSkillId(c.skill)), c.availability);
    }
}

// Forty coins give exactly the 4 points the three skills cost. Each skill raises its own pair of
// events, the skill first, so a progress listener runs after the skill has been announced.
TEST_F(SkillTest, LearningSpendsPointsAndAnnouncesTheSkillBeforeTheProgress) {
    run().BankWorldCoins(40);
    std::vector<std::string> events;
    engine::Subscription learned =
        run().SkillLearned().Subscribe([&](SkillId id) { events.push_back(std::to_string(ToInt(id))); });
    engine::Subscription progress = run().ProgressChanged().Subscribe([&] { events.push_back("progress"); });
    Learn({DigBasics, SharpSpade, DeepCut});
    EXPECT_EQ(run().SpentSkillPoints(), 4);
    EXPECT_EQ(run().AvailableSkillPoints(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"1000000", "progress", "1000001", "progress", "1000002", "progress"}));
    events.clear();
    // Deeper cut has its prerequisites but no points are left, and Dig basics is already learned.
    // Both refusals must stay silent and spend nothing.
    EXPECT_FALSE(run().TryLearnSkill(ToSkillId(DeeperCut)));
    EXPECT_FALSE(run().TryLearnSkill(ToSkillId(DigBasics)));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(run().SpentSkillPoints(), 4);
}

TEST_F(SkillTest, ALearnedRewardGrantsItsItemAndTool) {
    run().BankWorldCoins(20);
    // Read before learning, so that the later checks show a change made by the skill.
    EXPECT_FALSE(run().IsToolUnlocked(ToolId::VacuumGrenade));
    EXPECT_FALSE(run().TryEquipTool(ToolId::VacuumGrenade));
    Learn({1000100, GrenadeKit});
    EXPECT_TRUE(run().OwnsItem(ItemId::VacuumGrenade));
    EXPECT_TRUE(run().IsToolUnlocked(ToolId::VacuumGrenade));
    EXPECT_TRUE(run().TryEquipTool(ToolId::VacuumGrenade));
    EXPECT_EQ(run().EquippedTool(), ToolId::VacuumGrenade);
    // The reward adds to what is owned: the hands stay, and the shovel is not unlocked along with
    // the grenade.
    EXPECT_TRUE(run().OwnsItem(ItemId::Hands));
    EXPECT_FALSE(run().ShovelUnlocked());
}

struct DiscoveryCase {
    const char* name;
    std::vector<std::int32_t> learned;
    std::int32_t skill;
    bool discovered;
};

// Being next to a learned node is not enough: an exclusion or an unmet requirement still hides the
// node. Steady hands can be bought after Dig basics alone, so in its row it is the learned Sharp
// spade that hides it. Points play no part in the name of this rule, and each row has 10 of them
// to start with.
TEST_F(SkillTest, TheTreeShowsRootsAndTheNodesNextToWhatIsLearned) {
    const DiscoveryCase cases[] = {
        {"an id outside the tree", {}, 42, false},
        {"a root", {}, DigBasics, true},
        {"a child of an unlearned root", {}, SharpSpade, false},
        {"a child of a learned root", {DigBasics}, SharpSpade, true},
        {"a grandchild", {DigBasics}, DeepCut, false},
        {"a node with a learned junction", {DigBasics, SharpSpade, SideTunnel}, Junction, true},
        {"an excluded node", {DigBasics, SharpSpade}, SteadyHands, false},
        {"a node with an unmet requirement", {DigBasics}, Expert, false},
        {"a learned node", {DigBasics}, DigBasics, true},
    };
    for (const DiscoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        run().BankWorldCoins(100);
        for (std::int32_t skill : c.learned) {
            ASSERT_TRUE(run().TryLearnSkill(ToSkillId(skill)));
        }
        EXPECT_EQ(run().IsSkillDiscovered(ToSkillId(c.skill)), c.discovered);
    }
}

// The queue ends with the asked skill and leaves out what is already learned. It is empty for an
// unknown id and for a learned skill.
TEST_F(SkillTest, TheLearningQueueListsPrerequisitesBeforeTheSkillsThatNeedThem) {
    // No coins are banked at this point, so the queue is built without regard to what can be paid.
    EXPECT_EQ(run().SkillLearningQueue(ToSkillId(Expert)), Ids({DigBasics, SharpSpade, DeepCut, DeeperCut, Expert}));
    run().BankWorldCoins(100);
    Learn({DigBasics, SharpSpade, SideTunnel});
    // The learned Side tunnel satisfies the junction, so the unlearned parent Deep cut is not
    // queued.
    EXPECT_EQ(run().SkillLearningQueue(ToSkillId(Junction)), Ids({Junction}));
    EXPECT_TRUE(run().SkillLearningQueue(ToSkillId(42)).empty());
    EXPECT_TRUE(run().SkillLearningQueue(ToSkillId(DigBasics)).empty());
}

// Each call buys one step of the queue, not the whole way. With Dig basics learned, three steps
// remain to Deeper cut, so it takes three calls.
TEST_F(SkillTest, QuickBuyLearnsTheFirstMissingStepTowardsThePin) {
    run().BankWorldCoins(100);
    Learn({DigBasics});
    ASSERT_TRUE(run().SelectQuickBuy(ToSkillId(DeeperCut)));
    EXPECT_EQ(run().QuickBuyQueue(), Ids({SharpSpade, DeepCut, DeeperCut}));
    ASSERT_TRUE(run().TryLearnPinnedSkill());
    EXPECT_TRUE(run().HasSkill(ToSkillId(SharpSpade)));
    EXPECT_FALSE(run().HasSkill(ToSkillId(DeeperCut)));
    // The pin stays on the distant target while its prerequisites are bought.
    EXPECT_EQ(run().PinnedSkill(), ToSkillId(DeeperCut));
    ASSERT_TRUE(run().TryLearnPinnedSkill());
    ASSERT_TRUE(run().TryLearnPinnedSkill());
    EXPECT_TRUE(run().HasSkill(ToSkillId(DeeperCut)));
    EXPECT_EQ(run().PinnedSkill(), std::nullopt);
    // With the target learned the pin is gone, and there is nothing left to buy.
    EXPECT_FALSE(run().TryLearnPinnedSkill());
}

// No SelectQuickBuy is called here, so the run picks the pin itself. After the purchase it moves
// on to the next node, unlike a pin the player chose, which is cleared.
TEST_F(SkillTest, AnAutomaticPinFollowsItsLaneAfterEachStep) {
    run().BankWorldCoins(100);
    Learn({DigBasics});
    EXPECT_EQ(run().PinnedSkill(), ToSkillId(SteadyHands));
    ASSERT_TRUE(run().TryLearnPinnedSkill());
    EXPECT_EQ(run().PinnedSkill(), ToSkillId(SteadierHands));
}

struct QuickBuyCase {
    const char* name;
    std::int32_t skill;
    bool accepted;
};

// Missing prerequisites do not prevent a pin, as Expert still needs Deep cut and Deeper cut. An
// exclusion does, because Sharp spade has closed the way to Steady hands. The rows share one run,
// as pinning learns nothing.
TEST_F(SkillTest, OnlyUnlearnedReachableSkillsCanBePinned) {
    run().BankWorldCoins(100);
    Learn({DigBasics, SharpSpade});
    const QuickBuyCase cases[] = {
        {"an id outside the tree", 42, false},
        {"a learned skill", SharpSpade, false},
        {"an excluded skill", SteadyHands, false},
        {"a distant skill", Expert, true},
    };
    for (const QuickBuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run().SelectQuickBuy(ToSkillId(c.skill)), c.accepted);
    }
    EXPECT_EQ(run().PinnedSkill(), ToSkillId(Expert));
}

// The counterpart to the automatic pin: the lane could go on to Deep cut, yet both the pin and its
// queue end up empty.
TEST_F(SkillTest, LearningThePlayersOwnPinClearsItWithoutPinningAnother) {
    run().BankWorldCoins(100);
    Learn({DigBasics});
    ASSERT_TRUE(run().SelectQuickBuy(ToSkillId(SharpSpade)));
    ASSERT_TRUE(run().TryLearnPinnedSkill());
    EXPECT_EQ(run().PinnedSkill(), std::nullopt);
    EXPECT_TRUE(run().QuickBuyQueue().empty());
}

struct RestoreCase {
    const char* name;
    std::int32_t coins;
    std::vector<std::int32_t> saved;
    // Lets a saved skill stay although its coin threshold is not met: Gold fever survives at 100
    // of 1,500 coins.
    bool preserveToolUnlocks;
    // Keeps saved skills that the coins do not pay for and raises the earned points to match: 20
    // coins give 2 points, but the three saved skills make it 4.
    bool preserveOwnedAllocation;
    std::vector<std::int32_t> learned; // in tree order
    std::int32_t earned;
};

// The saved order does not matter and unknown ids are dropped. Expert comes before its requirement
// Deeper cut in tree order, so one pass over the tree would wrongly reject it. Without the owned
// allocation, skills are kept only while the points last: 2 points keep Dig basics and Sharp spade
// but not Deep cut.
TEST_F(SkillTest, RestoringKeepsOnlyTheSavedSkillsTheRulesAdmit) {
    const RestoreCase cases[] = {
        {"a parent listed after its child",
         100,
         {DeepCut, SharpSpade, DigBasics, 42},
         false,
         false,
         {DigBasics, SharpSpade, DeepCut},
         10},
        {"a requirement later in the tree",
         100,
         {Expert, DeeperCut, DeepCut, SharpSpade, DigBasics},
         false,
         false,
         {DigBasics, SharpSpade, DeepCut, Expert, DeeperCut},
         10},
        {"more than the points pay for",
         20,
         {DigBasics, SharpSpade, DeepCut},
         false,
         false,
         {DigBasics, SharpSpade},
         2},
        {"an owned allocation", 20, {DigBasics, SharpSpade, DeepCut}, false, true, {DigBasics, SharpSpade, DeepCut}, 4},
        {"a coin threshold", 100, {DigBasics, GoldFever}, false, false, {DigBasics}, 10},
        {"a kept tool unlock", 100, {DigBasics, GoldFever}, true, false, {DigBasics, GoldFever}, 10},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        run().BankWorldCoins(c.coins);
        int events = 0;
        // Subscribed after banking, so that only events raised by the restore are counted; it must
        // raise none.
        engine::Subscription changes = run().ProgressChanged().Subscribe([&] { ++events; });
        engine::Subscription learned = run().SkillLearned().Subscribe([&](SkillId) { ++events; });
        run().RestoreSkills(Ids(c.saved), c.preserveToolUnlocks, c.preserveOwnedAllocation);
        EXPECT_EQ(run().CaptureSkills(), Ids(c.learned));
        EXPECT_EQ(run().EarnedSkillPoints(), c.earned);
        EXPECT_EQ(events, 0);
    }
}

// Restoring replaces the learned set instead of adding to it, and the item granted by a skill goes
// away with the skill.
TEST_F(SkillTest, RestoringAnEmptyListForgetsEveryLearnedSkillAndItsRewards) {
    run().BankWorldCoins(100);
    Learn({1000100, GrenadeKit});
    run().RestoreSkills({}, false, false);
    EXPECT_TRUE(run().CaptureSkills().empty());
    EXPECT_EQ(run().SpentSkillPoints(), 0);
    EXPECT_FALSE(run().OwnsItem(ItemId::VacuumGrenade));
}

class TestingLoadoutTest : public SkillTest {};

TEST_F(TestingLoadoutTest, TheLoadoutIsRefusedOutsideTheEditor) {
    // The editor flag is static, not part of the run, so each loadout test sets the value it
    // needs.
    engine::Application::SetEditorForTests(false);
    EXPECT_FALSE(run().SetTestingLoadout(true));
    EXPECT_FALSE(run().TestingLoadoutActive());
    EXPECT_TRUE(run().RankingEligible());
    EXPECT_EQ(run().AvailableSkillPoints(), 0);
}

// Lent points come on top of the 2 real ones and end with the loadout, but the loss of ranking
// eligibility stays for the run.
TEST_F(TestingLoadoutTest, TheLoadoutLendsPointsAndSkipsThresholdsUntilItIsSwitchedOff) {
    engine::Application::SetEditorForTests(true);
    run().BankWorldCoins(20);
    int changes = 0;
    engine::Subscription counting = run().ProgressChanged().Subscribe([&] { ++changes; });
    ASSERT_TRUE(run().SetTestingLoadout(true));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(run().AvailableSkillPoints(), 2 + GameProgressManager::TestingSkillPoints);
    EXPECT_FALSE(run().RankingEligible());
    EXPECT_FALSE(run().AchievementsEligible());
    EXPECT_FALSE(run().CurrentLeaderboardEligible());
    // Gold fever is learned with 20 coins collected, far below its threshold of 1,500.
    Learn({DigBasics, GoldFever, 1000100, GrenadeKit});
    ASSERT_TRUE(run().TryEquipTool(ToolId::VacuumGrenade));
    run().RecordAchievements(1);
    EXPECT_EQ(run().EarnedAchievementMask(), 0);

    // Switching on again succeeds but raises no event. The count of 5 is one for the first switch
    // and one for each of the four skills.
    EXPECT_TRUE(run().SetTestingLoadout(true));
    EXPECT_EQ(changes, 5);
    ASSERT_TRUE(run().SetTestingLoadout(false));
    EXPECT_EQ(changes, 6);
    // Two real points pay for the first two of the tree's order; the coin threshold stops Gold fever.
    EXPECT_EQ(run().CaptureSkills(), Ids({DigBasics, 1000100}));
    // Grenade kit did not survive the switch, so the tool it unlocked is put away and the hands
    // return.
    EXPECT_EQ(run().EquippedTool(), ToolId::Hands);
    EXPECT_EQ(run().AvailableSkillPoints(), 0);
    EXPECT_FALSE(run().RankingEligible());
}

} // namespace
} // namespace velmora::test
