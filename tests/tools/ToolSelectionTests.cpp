/*
 * Checks how a tool is chosen and when it fires, by feeding scripted keys, wheel notches and a
 * mouse button into a test scene and stepping frames. The first fixture drives selection and
 * compares the controller's current tool with the equipped tool kept by the run, and with the
 * sounds and refusals the player gets. The second holds the left button over a coin pile and
 * counts the pickups reported to the display. Input is acted on during a frame, so a press needs a
 * frame after it before its result is read.
 */
#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"

#include "presentation/audio/SoundPaths.h"
#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"
#include "run/StubDepositStation.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"

#include <string>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

class ToolSelection : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        MakePlayer({0, 0, 0}, false);
    }
    ToolId Held() const { return tools->CurrentTool().id; }
    // Runs one frame with the key down and one after its release, so a later press of the same key
    // counts as a new one.
    static void PressFrame(const char* key) {
        ScriptedInput::PressKey(key);
        Frame();
        ScriptedInput::ReleaseKey(key);
        Frame();
    }
    // The second frame runs without another scroll, so a notch that acted twice would show up as
    // an extra step.
    static void Wheel(float notches) {
        ScriptedInput::Scroll({0, notches});
        Frame();
        Frame();
    }
};

TEST_F(ToolSelection, TheShortcutsEquipTheirToolsAndSeveralInOneFrameAreTriedInOrder) {
    Unlock({ItemId::Shovel, ItemId::Magnet, ItemId::Cyclone, ItemId::Vacuum, ItemId::TinyMagnet});
    struct Case {
        const char* key;
        ToolId tool;
    };
    for (const Case c : {Case{"2", ToolId::Shovel}, Case{"3", ToolId::Magnet}, Case{"4", ToolId::Cyclone},
                         Case{"5", ToolId::Vacuum}, Case{"6", ToolId::TinyMagnet}, Case{"1", ToolId::Hands}}) {
        SCOPED_TRACE(c.key);
        PressFrame(c.key);
        EXPECT_EQ(Held(), c.tool);
        EXPECT_EQ(run().EquippedTool(), c.tool);
    }
    // Both keys go down in the same frame. The shortcuts are tried in tool order, not in press
    // order: 2 equips the shovel, then 3 replaces it with the magnet, so the last accepted one
    // stays.
    ScriptedInput::PressKey("3");
    ScriptedInput::PressKey("2");
    Frame();
    EXPECT_EQ(Held(), ToolId::Magnet) << "Tool2 is tried first, then Tool3";
}

TEST_F(ToolSelection, CyclingWalksTheTableSkippingLockedRowsAndThePlacedPocketBank) {
    Unlock({ItemId::Shovel, ItemId::Magnet, ItemId::Cyclone});
    // The table order: hands, shovel, tiny magnet, magnet, vacuum, pocket bank, ...
    Wheel(1);
    EXPECT_EQ(Held(), ToolId::Shovel);
    Wheel(1);
    EXPECT_EQ(Held(), ToolId::Magnet);
    Wheel(1);
    EXPECT_EQ(Held(), ToolId::Cyclone);
    Wheel(1);
    EXPECT_EQ(Held(), ToolId::Hands) << "past the last row back to the first";
    // Placing the bank takes the Cyclone row out of the cycle, so one notch back from the hands
    // wraps to the end of the table and passes on to the magnet.
    ASSERT_TRUE(run().PlacePocketBank({3, 0, 3}));
    Wheel(-1);
    EXPECT_EQ(Held(), ToolId::Magnet) << "the placed pocket bank is skipped";
}

TEST_F(ToolSelection, CyclingWithOnlyTheHandsFindsThemAgainAndDoesNothing) {
    SilenceVoices();
    Wheel(1);
    EXPECT_EQ(Held(), ToolId::Hands);
    // The walk comes back to the hands already held, which counts neither as an equip nor as a
    // refusal, so neither sound may play.
    EXPECT_FALSE(MenuPlaying(Clip(SoundPaths::CoinEquip)));
    EXPECT_FALSE(MenuPlaying(Clip(SoundPaths::Error)));
}

TEST_F(ToolSelection, ARefusedSelectionGivesTheErrorSoundAndTheFlashAndKeepsTheTool) {
    struct Case {
        const char* name;
        const char* key;
        bool placeBank;
        ToolId refused;
    };
    // Only Cyclone is unlocked in either case, so 2 is refused as locked, and 4 is refused once
    // the bank is placed. The hands therefore stay held throughout.
    const Case cases[] = {{"a tool not unlocked", "2", false, ToolId::Shovel},
                          {"the pocket bank while it is placed", "4", true, ToolId::Cyclone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one scene and one display. Without emptying the list, the second case
        // would count two refusals.
        hud->unavailable.clear();
        Unlock({ItemId::Cyclone});
        if (c.placeBank) {
            ASSERT_TRUE(run().PlacePocketBank({3, 0, 3}));
        }
        SilenceVoices();
        ScriptedInput::PressKey(c.key);
        Frame();
        ScriptedInput::ReleaseKey(c.key);
        EXPECT_EQ(Held(), ToolId::Hands);
        EXPECT_TRUE(MenuPlaying(Clip(SoundPaths::Error)));
        ASSERT_EQ(hud->unavailable.size(), 1u);
        EXPECT_EQ(hud->unavailable[0], c.refused);
        Frame();
    }
}

TEST_F(ToolSelection, AnAcceptedSelectionSoundsTheEquipAndReselectingIsSilent) {
    Unlock({ItemId::Shovel});
    SilenceVoices();
    PressFrame("2");
    EXPECT_TRUE(MenuPlaying(Clip(SoundPaths::CoinEquip)));
    // Drops the sound of the first press, which could still be playing and would hide whether the
    // second press makes one.
    SilenceVoices();
    PressFrame("2");
    EXPECT_EQ(Held(), ToolId::Shovel);
    EXPECT_FALSE(MenuPlaying(Clip(SoundPaths::CoinEquip)));
    EXPECT_FALSE(MenuPlaying(Clip(SoundPaths::Error)));
    EXPECT_TRUE(hud->unavailable.empty());
}

TEST_F(ToolSelection, TheHeldToolFollowsTheRunsEquippedToolAfterARestore) {
    Unlock({ItemId::Shovel, ItemId::Magnet});
    // Equips through the run alone. The controller picks up the change in the next frame.
    ASSERT_TRUE(run().TryEquipTool(ToolId::Shovel));
    Frame();
    EXPECT_EQ(Held(), ToolId::Shovel) << "changed behind the controller's back";

    GameSaveData save = run().Capture("");
    save.equippedTool = ToolId::Magnet;
    run().Restore(save);
    ASSERT_EQ(run().EquippedTool(), ToolId::Magnet);
    Frame();
    EXPECT_EQ(Held(), ToolId::Magnet);
}

TEST_F(ToolSelection, PressOnlyRowsFireOnThePressAndEveryOtherRowWhileHeld) {
    ASSERT_EQ(tools->ToolTuning().size(), 17u);
    for (const ToolDefinition& row : tools->ToolTuning()) {
        SCOPED_TRACE(row.displayName);
        // The arguments of WantsUse are "pressed this frame" and "held". A press-only row follows
        // the first and ignores the second; every other row follows the second and ignores the
        // first.
        const bool pressOnly =
            row.id == ToolId::Cyclone || row.id == ToolId::VacuumGrenade || row.id == ToolId::SeismicThumper;
        EXPECT_TRUE(row.WantsUse(true, true));
        EXPECT_EQ(row.WantsUse(false, true), !pressOnly);
        EXPECT_EQ(row.WantsUse(true, false), pressOnly);
        EXPECT_FALSE(row.WantsUse(false, false));
    }
}

/// The hands aimed at the top of a small pile 1.2 m in front of the eye.
class HandsAtThePile : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        MakePile(8, 12, {0, 0, 1});
        const engine::Vector3 top = PileTop(4, 4);
        MakePlayer({top.x, 0, top.z - 1.0f}, false);
        AimAt(top);
        // The button is down before the first frame, so the hands fire at time 0 unless a test
        // blocks them.
        ScriptedInput::PressMouseButton("leftButton");
    }
    int Uses() const { return static_cast<int>(hud->pickups.size()); }
    static void Run(float seconds) {
        // Counts in frames of 1/60 s. The small slack keeps rounding from adding a frame, so 0.5 s
        // gives 30 frames.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            Frame();
        }
    }
};

TEST_F(HandsAtThePile, HeldHandsFireOncePerSecondAndReleasingDoesNotResetTheCooldown) {
    Run(2.5f);
    EXPECT_EQ(Uses(), 3) << "at 0, 1 and 2 s";
    EXPECT_EQ(run().CarriedCoins(), 3);

    ScriptedInput::ReleaseMouseButton("leftButton");
    // The button is up until 2.6 s and down again until 2.9 s without a use. The last run passes 3
    // s, when the cooldown begun at 2 s ends.
    Run(0.1f);
    ScriptedInput::PressMouseButton("leftButton");
    Run(0.3f);
    EXPECT_EQ(Uses(), 3) << "a new press waits for the cooldown of the use at 2 s";
    Run(0.2f);
    EXPECT_EQ(Uses(), 4);
}

TEST_F(HandsAtThePile, AFullBagStartsNoCooldown) {
    ASSERT_EQ(run().CollectCoinsImmediately(25), 25);
    const int before = PileCoins();
    Run(0.5f);
    EXPECT_EQ(Uses(), 0);
    EXPECT_EQ(PileCoins(), before);
    // The bag empties half a second after the first refused try. Had a try started the one-second
    // cooldown, the next frame would still be waiting.
    ASSERT_EQ(run().PumpCarriedCoins(25), 25);
    Frame();
    EXPECT_EQ(Uses(), 1) << "the hands fire on the first frame with room in the bag";
}

TEST_F(HandsAtThePile, NothingFiresWhileTheDisplayBlocksGameplayOrTheWindowLacksFocus) {
    hud->blocksGameplay = true;
    Run(0.5f);
    EXPECT_EQ(Uses(), 0);
    hud->blocksGameplay = false;
    // The button stays down through both waits, so only the display and then the lost focus hold
    // the hands back.
    engine::Application::NotifyFocus(false);
    Run(0.5f);
    EXPECT_EQ(Uses(), 0);
    engine::Application::NotifyFocus(true);
    Run(0.1f);
    EXPECT_EQ(Uses(), 1);
}

TEST_F(HandsAtThePile, AManualDepositBlocksToolUse) {
    auto& station = engine::GameObject::Create("Deposit station").AddComponent<StubDepositStation>();
    station.blocks = true;
    ASSERT_TRUE(run().TryBeginDeposit(&station));
    EXPECT_TRUE(tools->ToolUseBlockedByDeposit());
    Run(0.5f);
    EXPECT_EQ(Uses(), 0);
    // The deposit itself is not ended. The controller goes by the station's current state, so
    // clearing this flag is enough to free the tools.
    station.blocks = false;
    EXPECT_FALSE(tools->ToolUseBlockedByDeposit());
    Run(0.1f);
    EXPECT_EQ(Uses(), 1);
}

TEST_F(HandsAtThePile, ALoadRestartsTheCooldownAtTheLoadTime) {
    Run(0.5f);
    ASSERT_EQ(Uses(), 1);
    // The use at 0 s would block the next one until 1 s. Restoring at 0.5 s lifts that, so the
    // second use falls before 0.6 s.
    run().Restore(run().Capture(""));
    Run(0.1f);
    EXPECT_EQ(Uses(), 2) << "ready at the load time, not a second after the first use";
}

} // namespace
} // namespace velmora::test
