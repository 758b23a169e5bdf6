/*
 * Checks what surrounds the coin transfers: how a run state is created and found, how its level
 * and ruleset are chosen, and how play time, achievements and skill effects are counted. A run can
 * still be configured until it has a coin or a learned skill; from then on both choices are fixed,
 * so tests start the run with its level and ruleset before banking. Play time advances through
 * PlayerLoop frames and depends on the services held by RunServices, which tests replace with
 * fakes.
 */
#include "RunTestSupport.h"

#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Adds no set-up of its own, so that a test can pick its level and ruleset or stay with the state
// RunTest leaves.
class LifecycleTest : public RunTest {};

TEST_F(LifecycleTest, AFreshRunIsEligibleAndEmpty) {
    StartRun(CatalogVaultLevel());
    EXPECT_EQ(GameProgressManager::Instance(), &run());
    EXPECT_EQ(run().VaultRulesetId(), "vault-1.2");
    EXPECT_TRUE(run().RankingEligible());
    EXPECT_TRUE(run().AchievementsEligible());
    EXPECT_EQ(run().NextSkillPointCost(), 25);
    EXPECT_EQ(run().CarryCapacity(), 25);
    EXPECT_EQ(run().FinalCoinStage(), FinalCoinStage::Locked);
    EXPECT_EQ(run().EquippedTool(), ToolId::Hands);
    // The last coin is not among the unclaimed ones, hence one less than a million.
    EXPECT_EQ(run().UnclaimedWorldCoins(), 999999);
    EXPECT_EQ(run().AvailableCarrySpace(), 25);
    EXPECT_FALSE(run().IsCarryFull());
    EXPECT_FALSE(run().IsFreeplay());
    EXPECT_EQ(run().LifetimeCollectedCoins(), 0);
}

TEST_F(LifecycleTest, ASecondRunStateDestroysItselfAndLeavesTheFirst) {
    engine::GameObject& second = engine::GameObject::Create("Second run state");
    second.AddComponent<GameProgressManager>();
    // The count is taken after a frame, so that a destruction put off to the end of the frame has
    // happened too.
    engine::PlayerLoop::RunFrame(0.016);
    EXPECT_EQ(GameProgressManager::Instance(), &run());
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<GameProgressManager>().size(), 1u);
    // Destroying the first must also clear the instance; otherwise callers would be left with a
    // dangling pointer.
    engine::Object::DestroyImmediate(run().GetGameObject());
    EXPECT_EQ(GameProgressManager::Instance(), nullptr);
}

// Returns the text of the thrown Error, or a fixed phrase when nothing is thrown, so that a failed
// comparison shows what happened. An exception of an unrelated type passes through to the test
// framework.
template <class Error, class Action> std::string MessageOf(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "nothing thrown";
}

// Bad arguments are tried before the run begins and give invalid_argument; valid ones are tried
// afterwards and give logic_error. As invalid_argument derives from logic_error, the message is
// what tells the two apart in the later checks.
TEST_F(LifecycleTest, TheRulesetAndLevelAreFixedOnceARunHasBegun) {
    EXPECT_EQ(MessageOf<std::invalid_argument>([&] { run().ConfigureVaultRuleset("vault-2.0"); }),
              "Unknown Vault ruleset.");
    EXPECT_EQ(MessageOf<std::invalid_argument>([&] { run().ConfigureLevel(nullptr); }),
              "A level requires a skill tree.");
    // A default-made definition has no skill tree, so it is refused like a null level.
    EXPECT_EQ(MessageOf<std::invalid_argument>([&] { run().ConfigureLevel(std::make_shared<LevelDefinition>()); }),
              "A level requires a skill tree.");
    StartRun(CatalogVaultLevel(), "vault-1.1");
    // A single coin is enough to make the run active.
    run().BankWorldCoins(1);
    EXPECT_EQ(MessageOf<std::logic_error>([&] { run().ConfigureVaultRuleset("vault-1.2"); }),
              "Cannot change an active run's ruleset.");
    EXPECT_EQ(MessageOf<std::logic_error>([&] { run().ConfigureLevel(DiggingLevel()); }),
              "Cannot change the level of an active run.");
    EXPECT_EQ(run().VaultRulesetId(), "vault-1.1");
    EXPECT_EQ(run().Level()->id, "vault");
}

TEST_F(LifecycleTest, ALearnedSkillAlsoFixesTheRuleset) {
    StartRun(DiggingLevel());
    // No coin is banked here, so the learned skill alone has to lock the ruleset. The ruleset
    // asked for is a known one, which rules out the other error.
    run().RestoreSkills(std::vector<SkillId>{ToSkillId(1000000)}, true, true);
    EXPECT_EQ(MessageOf<std::logic_error>([&] { run().ConfigureVaultRuleset("vault-1.0"); }),
              "Cannot change an active run's ruleset.");
}

struct RulesetCase {
    const char* ruleset;
    bool legacy;
    bool v11Tree;
    // True for vault-1.2 as well, whose balance builds on the earlier one; the tree flag above is
    // true for vault-1.1 alone.
    bool v11Balance;
    bool v12Balance;
    const char* treeId;
    const char* board;
};

TEST_F(LifecycleTest, TheRulesetPicksTheTreeAndTheBoard) {
    const RulesetCase cases[] = {
        {"vault-1.2", false, false, true, true, "vault-1.2", "speedruns_vault_v1-2"},
        {"vault-1.1", false, true, true, false, "vault", "speedruns_vault_v1-1"},
        {"vault-1.0", true, false, false, false, "vault-release-1.0", "speedruns"},
    };
    // A ruleset cannot be changed once play has begun, so each row gets a new run.
    for (const RulesetCase& c : cases) {
        SCOPED_TRACE(c.ruleset);
        FreshRun();
        StartRun(CatalogVaultLevel(), c.ruleset);
        EXPECT_EQ(run().UsesLegacySkillTree(), c.legacy);
        EXPECT_EQ(run().UsesV11SkillTree(), c.v11Tree);
        EXPECT_EQ(run().UsesV11Balance(), c.v11Balance);
        EXPECT_EQ(run().UsesV12Balance(), c.v12Balance);
        EXPECT_EQ(run().SkillTree().Id(), c.treeId);
        EXPECT_EQ(run().ExpectedLeaderboardName(), c.board);
        EXPECT_EQ(run().RunLeaderboardName(), c.board);
        EXPECT_TRUE(run().CurrentLeaderboardEligible());
    }
}

TEST_F(LifecycleTest, OtherLevelsPlayTheirOwnTreeAndBoardUnderNoRuleset) {
    // The ruleset is passed in but has no effect outside the vault: the flags stay false, and the
    // level's own tree and board are used.
    StartRun(DiggingLevel(), "vault-1.0");
    EXPECT_FALSE(run().UsesLegacySkillTree());
    EXPECT_FALSE(run().UsesV11Balance());
    EXPECT_FALSE(run().UsesV12Balance());
    EXPECT_EQ(run().SkillTree().Id(), "mine-test");
    EXPECT_EQ(run().ExpectedLeaderboardName(), "mine-test-board");
}

TEST_F(LifecycleTest, WithoutASceneLevelTheCatalogLevelOfTheSceneOrTheVaultIsPlayed) {
    // Copies are edited, so the definitions that other tests share keep their ids and scene paths.
    auto level = std::make_shared<LevelDefinition>(*DiggingLevel());
    level->id = "test-level";
    level->scenePath = "Scenes/TestLevel";
    auto vault = std::make_shared<LevelDefinition>(*CatalogVaultLevel());
    vault->scenePath = "Scenes/TestVault";
    engine::Resources::RegisterGenerator<LevelDefinition>("Levels/TestLevel", [level] { return level; });
    engine::Resources::RegisterGenerator<LevelDefinition>("Levels/TestVault", [vault] { return vault; });
    // Reset comes after both levels are registered, so that a catalog read earlier cannot hide
    // them.
    LevelCatalog::Reset();
    engine::SceneManager::RegisterScene("Scenes/TestLevel", [](engine::Scene& scene) {
        scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
    });
    // A run state made after the levels exist, in a scene that no level names, plays the vault.
    engine::Object::DestroyImmediate(run().GetGameObject());
    GameProgressManager& fresh = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    ASSERT_NE(fresh.Level(), nullptr);
    EXPECT_EQ(fresh.Level()->id, "vault");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/TestLevel"));
    engine::PlayerLoop::RunFrame(0.016);
    // Fetched again after the load, because the run state is now the one the new scene made, not
    // the one held above.
    GameProgressManager* loaded = GameProgressManager::Instance();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->Level(), nullptr);
    EXPECT_EQ(loaded->Level()->id, "test-level");
    EXPECT_EQ(loaded->SkillTree().Id(), "mine-test");
}

// Stands in for the focus service with plain values that a test sets before it runs a frame.
class FakeFocus final : public ISimulationFocus {
public:
    bool focused = true;
    bool loading = false;
    bool SimulationHasFocus() const override { return focused; }
    bool IsSceneLoading() const override { return loading; }
};

class FakeOverlay final : public ISteamOverlay {
public:
    bool open = false;
    bool OverlayOpen() const override { return open; }
};

struct PlayTimeCase {
    const char* name;
    bool focused;
    bool loading;
    bool overlayOpen;
    // When false, no overlay service is set at all, and play time must run as if the overlay were
    // closed.
    bool steam;
    double seconds;
};

// A frame of 0.25 s counts in full or not at all. It counts when the game has focus, no scene is
// loading and the overlay is not open.
TEST_F(LifecycleTest, PlayTimeRunsOnlyWhileTheSimulationRuns) {
    const PlayTimeCase cases[] = {
        {"focused without Steam", true, false, false, false, 0.25},
        {"focused with the overlay closed", true, false, false, true, 0.25},
        {"the overlay open", true, false, true, true, 0.0},
        {"without focus", false, false, false, false, 0.0},
        {"while a scene loads", true, true, false, false, 0.0},
    };
    for (const PlayTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        FakeFocus focus;
        focus.focused = c.focused;
        focus.loading = c.loading;
        FakeOverlay overlay;
        overlay.open = c.overlayOpen;
        RunServices::SetSimulationFocus(&focus);
        RunServices::SetSteamOverlay(c.steam ? &overlay : nullptr);
        engine::PlayerLoop::RunFrame(0.25);
        EXPECT_DOUBLE_EQ(run().ExactPlayTimeSeconds(), c.seconds);
        // The services hold pointers to the two local fakes, so they are cleared before the fakes
        // go out of scope.
        RunServices::Reset();
    }
}

TEST_F(LifecycleTest, PlayTimeStopsWithTheCompletedRun) {
    StartRun(CatalogVaultLevel());
    run().BankWorldCoins(999999);
    run().PresentFinalCoin();
    run().OpenFinalCoinLid();
    run().CollectFinalCoin();
    engine::PlayerLoop::RunFrame(0.25);
    // Carrying the last coin does not stop the clock; the delivery below does, and the second
    // frame then adds nothing.
    EXPECT_DOUBLE_EQ(run().ExactPlayTimeSeconds(), 0.25);
    run().DepositCoins(1, true);
    engine::PlayerLoop::RunFrame(0.25);
    EXPECT_DOUBLE_EQ(run().ExactPlayTimeSeconds(), 0.25);
    EXPECT_FALSE(run().CanUseUnstuck());
    EXPECT_FALSE(run().RecordUnstuck());
}

// The penalty is kept apart from the time really played: 0.25 s active plus 60 s makes 60.25 s in
// total, while the active time stays at 0.25 s.
TEST_F(LifecycleTest, AnUnstuckUseCostsSixtySecondsOfPlayTime) {
    engine::PlayerLoop::RunFrame(0.25);
    int changes = 0;
    engine::Subscription counting = run().ProgressChanged().Subscribe([&] { ++changes; });
    ASSERT_TRUE(run().RecordUnstuck());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(run().UnstuckUses(), 1);
    EXPECT_EQ(run().UnstuckPenaltySeconds(), 60);
    EXPECT_DOUBLE_EQ(run().ExactPlayTimeSeconds(), 60.25);
    EXPECT_FLOAT_EQ(run().PlayTimeSeconds(), 60.25f);
    EXPECT_DOUBLE_EQ(run().ActivePlayTimeSeconds(), 0.25);
}

TEST_F(LifecycleTest, AchievementsKeepTheLowSixteenBitsOfAnEligibleRun) {
    StartRun(CatalogVaultLevel());
    run().RecordAchievements(0x10003);
    run().RecordAchievements(0x8000);
    // The first mask loses its seventeenth bit and leaves 0x0003. The second is added to it and
    // does not replace it, which gives 0x8003.
    EXPECT_EQ(run().EarnedAchievementMask(), 0x8003);
}

TEST_F(LifecycleTest, APrototypeLevelNeitherRanksNorEarnsAchievements) {
    auto prototype = std::make_shared<LevelDefinition>(*DiggingLevel());
    // The flag is the one change from the digging level, so it alone must cause both refusals.
    prototype->prototype = true;
    StartRun(prototype);
    run().RecordAchievements(1);
    EXPECT_EQ(run().EarnedAchievementMask(), 0);
    EXPECT_FALSE(run().CurrentLeaderboardEligible());
}

TEST_F(LifecycleTest, OwnedBagsAndCouplersRaiseCapacityAndDepositSpeed) {
    StartRun(DiggingLevel());
    run().BankWorldCoins(20);
    ASSERT_TRUE(run().TryLearnSkill(ToSkillId(1000100)));
    ASSERT_TRUE(run().TryLearnSkill(ToSkillId(1000101)));
    EXPECT_EQ(run().StorageBonus(), 500);
    // Bags add to the base capacity: 25 + 500 = 525.
    EXPECT_EQ(run().CarryCapacity(), 525);
    EXPECT_FLOAT_EQ(run().ItemDepositMultiplier(), 3.0f);
    EXPECT_TRUE(run().IsToolUnlocked(ToolId::Hands));
    // The pouch's id can be turned into a tool id, but it must not be possible to hold it as a
    // tool.
    EXPECT_FALSE(run().TryEquipTool(ToToolId(ItemId::Pouch)));
}

TEST_F(LifecycleTest, SkillsThatGrowTheBagMultiplyItsCapacity) {
    StartRun(FixtureVaultLevel());
    LearnWithPrerequisites({1101});
    // These skills multiply where bags add: 25 x 4 = 100.
    EXPECT_EQ(run().CarryCapacity(), 100);
    EXPECT_FLOAT_EQ(run().SkillCarryMultiplier(), 4.0f);
    EXPECT_EQ(run().Tools().MasterGripCarryLimit(), 150);
}

TEST_F(LifecycleTest, DiscoveringTheShopIsAnnouncedOnce) {
    int changes = 0;
    engine::Subscription counting = run().ProgressChanged().Subscribe([&] { ++changes; });
    run().DiscoverShop();
    run().DiscoverShop();
    // The second call finds the shop already discovered and must not raise the event again.
    EXPECT_TRUE(run().ShopDiscovered());
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace velmora::test
