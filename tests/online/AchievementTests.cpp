/*
 * Follows achievement bits from the state of a run to a fake Steam client. The rules turn the run
 * into a mask, the tracker records that mask in the run and queues it, and the delivery saves it
 * in the preferences and sends it as frames pass. Most tests start the service first, queue bits,
 * then move time with Step or Advance and look at the pending mask, the in-flight mask and the
 * number of store requests. The last test drives the delivery by hand with its own store, without
 * the service.
 */
#include "online/support/OnlineTest.h"

#include "online/achievements/AchievementDelivery.h"
#include "online/achievements/AchievementRules.h"
#include "online/achievements/GameAchievementTracker.h"

#include "run/LevelCatalog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

constexpr std::uint64_t User = FakeSteamClient::DefaultUser;

class AchievementTests : public OnlineTest {
protected:
    // Each call creates another run object, so a test calls this once and keeps the reference.
    GameProgressManager& Run() {
        auto& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        run.ConfigureLevel(LevelCatalog::Vault());
        return run;
    }
    // The key contains the user id, so it matches the service's slot only while the fake is signed
    // in as the default user.
    static std::string PendingKey() { return SteamService::PreferenceKey(User, "PendingAchievements.v1"); }
};

// Turns bit positions into a mask, so Bits({0, 1}) is 1 | 2 = 3. Positions are shift counts and
// must not be negative or reach the width of an int.
constexpr std::int32_t Bits(std::initializer_list<int> bits) {
    std::int32_t mask = 0;
    for (int bit : bits) {
        mask |= 1 << bit;
    }
    return mask;
}

// The mask is the whole expected result: an extra bit fails the case just as a missing one does.
struct RuleCase {
    const char* what;
    std::function<void(GameProgressManager&)> play;
    std::int32_t mask;
};

TEST_F(AchievementTests, TheRunEarnsItsBits) {
    // What a completed vault save earns whatever its time. Bits 0 to 3 already come with 10,000
    // banked coins; the time adds bit 15 only below 3600 s.
    const std::int32_t banked = Bits({0, 1, 2, 3, 4, 5});
    const std::vector<RuleCase> cases{
        {"a fresh run", [](GameProgressManager&) {}, 0},
        {"one coin in the bag", [](GameProgressManager& run) { run.CollectCoinsImmediately(1); }, Bits({0})},
        {"99 coins banked", [](GameProgressManager& run) { run.BankWorldCoins(99); }, Bits({0})},
        {"100 coins banked", [](GameProgressManager& run) { run.BankWorldCoins(100); }, Bits({0, 1})},
        {"10,000 coins banked", [](GameProgressManager& run) { run.BankWorldCoins(10000); }, Bits({0, 1, 2, 3})},
        {"complete in 3599.9 s", [](GameProgressManager& run) { run.Restore(CompletedVaultSave(3599.9)); },
         banked | Bits({15})},
        {"complete in 3600 s", [](GameProgressManager& run) { run.Restore(CompletedVaultSave(3600.0)); }, banked},
        {"a recorded bit stays", [](GameProgressManager& run) { run.RecordAchievements(Bits({9})); }, Bits({9})},
        {"an ineligible run",
         [](GameProgressManager& run) {
             GameSaveData data = CompletedVaultSave(100.0);
             data.achievementsEligible = false;
             run.Restore(data);
         },
         0},
        {"a run that may not post to its board",
         [](GameProgressManager& run) {
             GameSaveData data = CompletedVaultSave(100.0);
             data.rankingEligible = false;
             run.Restore(data);
         },
         banked},
    };
    for (const RuleCase& c : cases) {
        // Rebuilds the fixture so that no run or preference leaks from one case into the next. The
        // test framework's own SetUp and TearDown enclose the loop, so the calls stay paired.
        TearDown();
        SetUp();
        GameProgressManager& run = Run();
        c.play(run);
        EXPECT_EQ(AchievementRules::Evaluate(&run), c.mask) << c.what;
    }
    EXPECT_EQ(AchievementRules::Evaluate(nullptr), 0);
}

TEST_F(AchievementTests, APendingMaskAbove16BitsIsMaskedAndRewrittenAtStart) {
    // 0x30001 has bits 0, 16 and 17 set; keeping the low 16 bits leaves 1, which also replaces the
    // saved value.
    engine::PlayerPrefs::SetInt(PendingKey(), 0x30001);
    StartService();
    ASSERT_NE(steam().Achievements(), nullptr);
    // The start may already have moved the bit from pending to in flight, so the two masks are
    // joined before the comparison.
    EXPECT_EQ(steam().Achievements()->Pending() | steam().Achievements()->InFlight(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PendingKey()), 1);
}

TEST_F(AchievementTests, TheSameMaskIsSentOnceAndClearedWhenStored) {
    StartService();
    steam().QueueAchievements(Bits({0, 1}));
    steam().QueueAchievements(Bits({0, 1}));
    Step();
    EXPECT_EQ(fake().StoreRequests(), 1);
    EXPECT_TRUE(fake().achievements["ACH_FIRST_COIN"]);
    EXPECT_TRUE(fake().achievements["ACH_DEPOSIT_100"]);
    // The first step sends the request, and this one takes in the stored notice that clears the
    // mask.
    Step();
    EXPECT_EQ(steam().Achievements()->Pending(), 0);
    // The fallback of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PendingKey(), -1), 0);
    steam().QueueAchievements(Bits({0, 1}));
    // 70 s is longer than the 65 s retry delay, so a bit queued again would show up as a second
    // request.
    Advance(70.0, 1.0);
    EXPECT_EQ(fake().StoreRequests(), 1) << "bits delivered earlier in the process are not queued again";
}

TEST_F(AchievementTests, AStoreWithoutNoticeIsDroppedAfter25SecondsAndRetriedAfter65) {
    fake().dropStoredNotices = true;
    StartService();
    steam().QueueAchievements(Bits({0}));
    Step();
    EXPECT_EQ(steam().Achievements()->InFlight(), 1);
    // Stays just below the 25 s limit; the next second crosses it, which returns the bit to
    // pending without sending it.
    Advance(24.5);
    EXPECT_EQ(steam().Achievements()->InFlight(), 1);
    Advance(1.0);
    EXPECT_EQ(steam().Achievements()->InFlight(), 0);
    EXPECT_EQ(steam().Achievements()->Pending(), 1);
    EXPECT_EQ(fake().StoreRequests(), 1);
    // 24.5 + 1 + 39 = 64.5 s is still short of the 65 s retry; one more second passes it.
    Advance(39.0);
    EXPECT_EQ(fake().StoreRequests(), 1);
    Advance(1.0);
    EXPECT_EQ(fake().StoreRequests(), 2);
}

TEST_F(AchievementTests, AFailedStoreKeepsTheBitsAndNamesTheResult) {
    fake().storeResult = 2;
    StartService();
    steam().QueueAchievements(Bits({3}));
    Step();
    // The failure arrives a step after the request, and the bit must then be pending again instead
    // of lost.
    Step();
    EXPECT_EQ(steam().Achievements()->Pending(), Bits({3}));
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "Steam achievements remain queued: Fail");
}

TEST_F(AchievementTests, NoticesOfAnotherGameAreIgnored) {
    fake().gameId = 12345;
    StartService();
    steam().QueueAchievements(Bits({0}));
    Step();
    Step();
    EXPECT_EQ(steam().Achievements()->InFlight(), 1);
}

TEST_F(AchievementTests, TheTrackerRecordsTheBitsInTheRunAndHandsThemToSteam) {
    StartService();
    GameProgressManager& run = Run();
    auto& tracker = run.GetGameObject().AddComponent<GameAchievementTracker>();
    tracker.Initialize(&run);
    run.BankWorldCoins(100);
    // No frame has run since the coins were banked, so the tracker must react to the change in the
    // run itself.
    EXPECT_EQ(run.EarnedAchievementMask(), Bits({0, 1}));
    Step();
    EXPECT_TRUE(fake().achievements["ACH_DEPOSIT_100"]);
}

TEST_F(AchievementTests, InDeveloperModeBitsAreRecordedButNotDelivered) {
    // Set before the start, because the service then creates no delivery at all, while the tracker
    // goes on recording in the run.
    engine::Application::SetEditorForTests(true);
    StartService();
    GameProgressManager& run = Run();
    run.GetGameObject().AddComponent<GameAchievementTracker>().Initialize(&run);
    run.BankWorldCoins(1000);
    Advance(70.0, 1.0);
    EXPECT_EQ(run.EarnedAchievementMask(), Bits({0, 1, 2}));
    EXPECT_EQ(steam().Achievements(), nullptr);
    EXPECT_EQ(fake().StoreRequests(), 0);
}

TEST(AchievementDeliveryTests, AFailedSetLeavesTheBitPendingForTheNextAttempt) {
    // Accepts every name but one and confirms each store, so a single mask splits into a sent bit
    // and a refused bit.
    struct PickyStore final : IAchievementStore {
        bool Get(std::string_view, bool& achieved) override {
            achieved = false;
            return true;
        }
        bool Set(std::string_view name) override { return name != "ACH_DEPOSIT_100"; }
        bool Store() override { return true; }
    } store;
    std::int32_t persisted = -1;
    AchievementDelivery delivery(0, [&](std::int32_t pending) { persisted = pending; });
    delivery.Queue(Bits({0, 1}));
    EXPECT_EQ(persisted, Bits({0, 1}));
    delivery.Tick(store, 0.0);
    EXPECT_EQ(delivery.InFlight(), Bits({0}));
    // Success clears only what was in flight. Of the mask 3, bit 0 goes and bit 1 stays, so 2 is
    // saved for the next attempt.
    delivery.Stored(true);
    EXPECT_EQ(delivery.Pending(), Bits({1}));
    EXPECT_EQ(persisted, Bits({1}));
}

} // namespace
} // namespace velmora::test
