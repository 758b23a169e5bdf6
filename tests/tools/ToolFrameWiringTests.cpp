// The techniques, pickup effects, ghost hands and pocket bank driven the way the game drives them: scripted mouse
// and keys, and whole frames of the player loop.
#include "tools/TechniqueScene.h"

#include "run/ToolSkills.h"

#include "tools/GhostGloveVisual.h"

#include "engine/input/ScriptedInput.h"

namespace velmora::test {
namespace {

/// Twentieths of a second, so the charge thresholds fall on whole frames.
constexpr double Step = 0.05;

// Drives the tools through scripted buttons and whole frames of a fixed length, so a hold time is
// a number of frames and each case can name the frame on which something happens.
class ToolFrame : public TechniqueScene {
protected:
    /// Holds the right mouse button for `seconds` of frames, then releases it in one more frame.
    static void HoldSecondary(double seconds) {
        // The half rounds to the nearest frame, since 0.05 has no exact binary form and plain
        // truncation could drop one: 0.6 s gives 12 frames, 0.65 s gives 13.
        engine::ScriptedInput::PressMouseButton("rightButton");
        Frames(static_cast<int>(seconds / Step + 0.5), Step);
        engine::ScriptedInput::ReleaseMouseButton("rightButton");
        // The release takes effect only when a frame reads it, so callers can check the outcome at
        // once.
        Frame(Step);
    }
    // Hides the one-argument `Frames` of the scene, so the cases here must state their frame
    // length.
    static void Frames(int count, double seconds) { InputTest::Frames(count, seconds); }
};

TEST_F(ToolFrame, TheRightButtonOnAShovelChargesThePowerScoopAndShowsItsLine) {
    Learn({RunSkillNodes::PowerScoop});
    Stand(1.0f, ToolId::Shovel);
    // `Stand` aims at the pile's middle; this moves the aim to a row near the front edge, closer
    // to the player.
    AimAt(PileTop(PileSize / 2, 3));
    engine::ScriptedInput::PressMouseButton("rightButton");
    // Four frames are 0.2 s, well short of a full charge.
    Frames(4, Step);
    EXPECT_TRUE(tools->Techniques().PowerScoopCharging());
    EXPECT_EQ(tools->Readout().Label, "Charging power scoop");
    EXPECT_EQ(tools->Readout().Key, "mouse_right");
    EXPECT_EQ(PileCoins(), startCoins) << "the charge takes nothing, and the ordinary scoop waits";
}

TEST_F(ToolFrame, APowerScoopReleasedAtSixTenthsSpendsNothingAndAtSixtyFiveHundredthsFires) {
    Learn({RunSkillNodes::PowerScoop});
    Stand(1.0f, ToolId::Shovel);
    AimAt(PileTop(PileSize / 2, 3));
    HoldSecondary(0.6);
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging());
    EXPECT_EQ(tools->Readout().Label, "Power scoop cancelled: released before full charge");
    EXPECT_EQ(PileCoins(), startCoins);
    // Follows the cancelled hold with no wait, so it can fire only if the cancelled one started no
    // cooldown. One frame more, 13 instead of 12, is the whole difference between the two holds.
    HoldSecondary(0.65);
    EXPECT_LT(PileCoins(), startCoins);
    EXPECT_GT(tools->Techniques().PowerScoopReadyAt(), 0.0f);
    ExpectConserved();
}

TEST_F(ToolFrame, ChoosingAnotherToolDropsTheChargeButKeepsTheCooldown) {
    Learn({RunSkillNodes::PowerScoop});
    Stand(1.0f, ToolId::Shovel);
    AimAt(PileTop(PileSize / 2, 3));
    HoldSecondary(0.65);
    const float ready = tools->Techniques().PowerScoopReadyAt();
    ASSERT_GT(ready, 0.0f);
    engine::ScriptedInput::PressMouseButton("rightButton");
    Frames(2, Step);
    // The checks follow with no frame between, so they see what `Select` itself leaves behind.
    tools->Select(ToolId::Hands);
    EXPECT_FALSE(tools->Techniques().PowerScoopCharging());
    EXPECT_FLOAT_EQ(tools->Techniques().PowerScoopReadyAt(), ready);
    engine::ScriptedInput::ReleaseMouseButton("rightButton");
}

TEST_F(ToolFrame, PlainHandPickupsRollThePickupEffectsUntilTheGuaranteedHeavyStrike) {
    Learn({RunSkillNodes::HeavyStrike, HeavyNeverRollsNode});
    Stand(1.0f, ToolId::Hands);
    AimAt(PileTop(PileSize / 2, 3));
    const int guarantee = run().Tools().HeavyStrikeReadyCollections(tools->GetEffectiveTool(ToolId::Hands));
    ASSERT_GT(guarantee, 1);
    // Stops at the first widget, and the bound keeps a strike that fails to come from looping
    // forever. A guarantee of 5 would allow 20 clicks, each half a second long with its release.
    for (int click = 0; click < guarantee * 4 && tools->PickupEffects().ProcWidgets().empty(); ++click) {
        engine::ScriptedInput::PressMouseButton("leftButton");
        Frame(0.25);
        engine::ScriptedInput::ReleaseMouseButton("leftButton");
        Frame(0.25);
    }
    ASSERT_EQ(tools->PickupEffects().ProcWidgets().size(), 1u);
    // `rfind` from position 0 is a prefix test; the number of coins after the plus sign is left
    // open.
    EXPECT_EQ(tools->PickupEffects().ProcWidgets()[0].Text.rfind("HEAVY STRIKE\n+", 0), 0u)
        << tools->PickupEffects().ProcWidgets()[0].Text;
    ExpectConserved();
}

TEST_F(ToolFrame, HoldingTheLeftButtonSendsAGhostGlove) {
    Learn({RunSkillNodes::GhostHands});
    Stand(1.0f, ToolId::Hands);
    AimAt(PileTop(PileSize / 2, 3));
    engine::ScriptedInput::PressMouseButton("leftButton");
    Frame(Step);
    ASSERT_NE(tools->Ghosts().Ghost(0), nullptr);
    EXPECT_TRUE(tools->Ghosts().Ghost(0)->GetGameObject().ActiveSelf());
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    // Half a second for the glove to finish its work, because `ExpectConserved` accepts no coin
    // that is still reserved.
    Frames(10, Step);
    ExpectConserved();
}

TEST_F(ToolFrame, HoldingFBesideThePlacedBankForASecondPacksItAndTakesItUpAgain) {
    Learn({RunSkillNodes::PocketBankDeposits});
    // The shovel is held first so that there is a tool to return to once the bank is placed.
    Stand(1.0f, ToolId::Shovel);
    tools->Select(ToolId::Cyclone);
    // A floor point about 0.67 m from the player, so the bank stands close enough to be used
    // without walking.
    AimAt({Eye().x + 0.6f, 0.0f, Eye().z + 0.3f});
    engine::ScriptedInput::PressMouseButton("leftButton");
    Frames(3, Step);
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    Frame(Step);
    ASSERT_TRUE(run().StationDeployed());
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Shovel) << "the tool held before the bank";
    Frame(Step);
    EXPECT_EQ(tools->Readout().Label, "Bag empty");
    EXPECT_EQ(tools->Readout().SecondaryKey, "F");
    EXPECT_EQ(tools->Readout().SecondaryLabel, "Hold to pack up");
    engine::ScriptedInput::PressKey("f");
    Frames(10, Step);
    EXPECT_TRUE(run().StationDeployed()) << "half a second";
    EXPECT_EQ(tools->Readout().Label, "Packing up");
    // Together with the 10 frames above this makes 1.1 s, two frames past the full second.
    Frames(12, Step);
    engine::ScriptedInput::ReleaseKey("f");
    Frame(Step);
    EXPECT_FALSE(run().StationDeployed());
    EXPECT_EQ(tools->CurrentTool().id, ToolId::Cyclone);
}

TEST_F(ToolFrame, PumpingTheBagIntoThePlacedBankBlocksTheHandsMeanwhile) {
    Learn({RunSkillNodes::PocketBankDeposits});
    Stand(1.0f, ToolId::Hands);
    tools->Select(ToolId::Cyclone);
    AimAt({Eye().x + 0.6f, 0.0f, Eye().z + 0.3f});
    engine::ScriptedInput::PressMouseButton("leftButton");
    Frame(Step);
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    Frame(Step);
    ASSERT_TRUE(run().StationDeployed());
    ASSERT_EQ(tools->CurrentTool().id, ToolId::Hands);
    // Given after the bank is placed, and 5 short of the full bag of 25, so the hands would still
    // have room if they were not blocked.
    run().CollectCoinsImmediately(20);
    // The aim is on the pile and not on the bank, so the hands have coins before them while the
    // bag is pumped.
    AimAt(PileTop(PileSize / 2, 3));
    engine::ScriptedInput::PressKey("e");
    engine::ScriptedInput::PressMouseButton("leftButton");
    int carried = run().CarriedCoins();
    for (int frame = 0; frame < 10; ++frame) {
        Frame(Step);
        EXPECT_TRUE(tools->ToolUseBlockedByDeposit()) << frame;
        // Compared with the frame before and not with the first 20, so a rise shows even after
        // much of the bag is gone. Equality is allowed for a frame that moves no coin.
        EXPECT_LE(run().CarriedCoins(), carried) << "the hands take nothing meanwhile, frame " << frame;
        carried = run().CarriedCoins();
    }
    EXPECT_LT(carried, 20) << "half a second of pumping";
    engine::ScriptedInput::ReleaseKey("e");
    engine::ScriptedInput::ReleaseMouseButton("leftButton");
    Frame(Step);
    EXPECT_FALSE(tools->ToolUseBlockedByDeposit()) << "letting go ends the deposit";
}

} // namespace
} // namespace velmora::test
