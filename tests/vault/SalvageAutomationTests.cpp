/*
 * Steps the salvage automation by hand in frames of 1/60 s to check the bag pump, the overflow
 * pump and the magnetic shoes. Skills are learned and the bag filled first, then MakeAutomation()
 * ties the component to the run, pile and player. From there Run() adds up frames and reports the
 * money gained, while direct Tick() calls cover moments when the player moves or the game is
 * blocked.
 */
#include "VaultSceneFixture.h"

#include "vault/DepositMachine.h"
#include "vault/SalvageAutomation.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

constexpr float Frame = 1.0f / 60.0f;

class SalvageAutomationTest : public VaultScene {
protected:
    // Initialize() takes the player's transform, so a player must exist by then. A test that needs
    // him at a certain place calls MakePlayer() first, and otherwise he is put at the origin.
    SalvageAutomation& MakeAutomation() {
        if (player == nullptr) {
            MakePlayer({0.0f, 0.0f, 0.0f});
        }
        automation = &engine::GameObject::Create("Automatic wall chutes").AddComponent<SalvageAutomation>();
        automation->Initialize(&run(), stock, field, &player->GetTransform(), hud, nullptr, nullptr);
        return *automation;
    }
    /// Steps `seconds` of still frames; the coins banked.
    std::int32_t Run(float seconds) {
        const std::int32_t before = run().Money();
        // Adding 0.5 rounds to the nearest whole frame. Without it a quotient just under a whole
        // number would lose a frame.
        for (int frame = 0; frame < static_cast<int>(seconds / Frame + 0.5f); ++frame) {
            automation->Tick(Frame, false, true);
        }
        return run().Money() - before;
    }

    SalvageAutomation* automation = nullptr;
};

TEST_F(SalvageAutomationTest, APumpCycleBanksItsBatchOverOneSecondInPortionsThatAddUpExactly) {
    Learn({VaultSkills::BigBag, VaultSkills::BagPump});
    ASSERT_EQ(run().BagPumpBatch(), 25);
    ASSERT_EQ(run().BagPumpInterval(), 20.0f);
    Carry(100);
    MakeAutomation();
    // 1199 frames, one short of the interval, so nothing may have started yet.
    EXPECT_EQ(Run(20.0f - Frame), 0);
    EXPECT_FALSE(automation->PumpCycleActive());
    // The frames' sum reaches 20 s within a frame of rounding.
    EXPECT_EQ(Run(2.0f * Frame), 0) << "the cycle starts when the interval is up and moves coins from the next frame";
    ASSERT_TRUE(automation->PumpCycleActive());
    EXPECT_EQ(automation->PumpCycleGoal(), 25);
    int frames = 0;
    std::int32_t banked = 0;
    // The limit of 120 frames ends the loop if a cycle never finishes, so the test fails instead
    // of hanging.
    while (automation->PumpCycleActive() && frames < 120) {
        banked += Run(Frame);
        ++frames;
    }
    EXPECT_EQ(banked, 25);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61) << "one second of frames, within the rounding of their sum";
    EXPECT_EQ(run().CarriedCoins(), 75);
    EXPECT_EQ(automation->LastPumpDeposited(), 25);
    EXPECT_TRUE(automation->PumpReceiptShowing());
    // 93 frames, then 6 more: the receipt still shows after 1.55 s and is gone after 1.65 s.
    Run(1.55f);
    EXPECT_TRUE(automation->PumpReceiptShowing());
    Run(0.1f);
    EXPECT_FALSE(automation->PumpReceiptShowing());
}

TEST_F(SalvageAutomationTest, ABankingStationCancelsTheCycleAndRestartsTheClock) {
    Learn({VaultSkills::BigBag, VaultSkills::BagPump});
    MakePlayer({0.0f, 0.0f, 0.0f});
    Carry(100);
    MakeAutomation();
    // Goes half a second past the interval, into the middle of the one-second cycle, so that there
    // is something to cancel.
    Run(20.0f + 0.5f);
    ASSERT_TRUE(automation->PumpCycleActive());
    DepositMachine& station = MakeStation({0.0f, 0.0f, 1.0f});
    station.Interact();
    ASSERT_TRUE(station.IsDepositing());
    // One tick is enough to notice the station: the cycle ends at once and the full 20 s wait
    // starts again.
    automation->Tick(Frame, false, true);
    EXPECT_FALSE(automation->PumpCycleActive());
    EXPECT_FLOAT_EQ(automation->PumpNextCycleSeconds(), 20.0f);
}

TEST_F(SalvageAutomationTest, AFullBagStartsAnOverflowCycleAtOnceThenNotAgainForAMinute) {
    Learn({VaultSkills::BagPump, VaultSkills::OverflowPump});
    ASSERT_EQ(run().CarryCapacity(), 25);
    Carry(25);
    MakeAutomation();
    automation->Tick(Frame, false, true);
    EXPECT_TRUE(automation->PumpCycleActive()) << "a full bag starts a cycle at once";
    Run(1.0f + Frame);
    EXPECT_FALSE(automation->PumpCycleActive());
    // Tops the bag up by whatever the cycle took out, so it is full again and only the waiting
    // time can hold back a new overflow cycle.
    Carry(run().CarryCapacity() - run().CarriedCoins());
    Run(10.0f);
    EXPECT_FALSE(automation->PumpCycleActive()) << "the overflow waits a minute";
    Run(50.0f);
    EXPECT_TRUE(automation->PumpCycleActive());
}

TEST_F(SalvageAutomationTest, NothingAdvancesWhileBlocked) {
    Learn({VaultSkills::BigBag, VaultSkills::BagPump});
    Carry(100);
    MakeAutomation();
    // Thirty blocked seconds are longer than the 20 s interval, so a clock that still ran would
    // have started a cycle.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        automation->Tick(Frame, true, true);
    }
    EXPECT_FALSE(automation->PumpCycleActive());
    EXPECT_FLOAT_EQ(automation->PumpNextCycleSeconds(), 20.0f);
}

TEST_F(SalvageAutomationTest, TheShoesPullWhileThePlayerWalksAndNotWhileHeStandsStill) {
    MakeStock(8);
    Learn({VaultSkills::MagneticShoes});
    const engine::Vector3 surface = field->GetColumnSurfacePosition(4, 4);
    MakePlayer(surface);
    MakeAutomation();
    const float interval = run().ShoeInterval();
    // Two whole intervals pass without movement, so time alone must not trigger a pull.
    Run(interval * 2.0f);
    EXPECT_EQ(run().CarriedCoins(), 0) << "standing still pulls nothing";
    const int before = PileCoins();
    for (int frame = 0; frame < static_cast<int>(2.0f * interval / Frame); ++frame) {
        // One centimetre a frame is 0.6 m/s, enough to count as walking.
        player->GetTransform().Translate({0.01f, 0.0f, 0.0f});
        automation->Tick(Frame, false, true);
    }
    EXPECT_GT(run().CarriedCoins(), 0);
    // The bag was empty before the walk and no pump is learned, so the carried coins must equal
    // the loss of the pile.
    EXPECT_EQ(before - PileCoins(), run().CarriedCoins()) << "every pulled coin left the pile";
}

} // namespace
} // namespace velmora::test
