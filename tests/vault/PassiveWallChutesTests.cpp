/*
 * Checks that the wall chutes turn elapsed time into banked coins without losing or inventing one,
 * and pins down their hum, ready beep and overdrive key. A test usually builds a pile, learns
 * skills and then hangs the chutes, because the chutes take the pile and field pointers as they
 * stand at that moment. Most tests then pass chosen seconds and a blocked flag straight to Tick,
 * UpdateHum or UpdateReadyBeep, while the overdrive key test runs player-loop frames. The coin
 * tests keep two books in step: coins gone from the pile match coins collected, and collected
 * coins equal money plus carried coins.
 */
#include "VaultSceneFixture.h"

#include "vault/PassiveWallChutes.h"
#include "vault/SalvageAutomation.h"
#include "vault/WallChuteAssets.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "input/GameInput.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/audio/SoundAssets.h"
#include "presentation/audio/SoundPaths.h"
#include "run/GameProgressManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::test {

namespace {

// Adds the chutes and a listener to the shared vault scene. Surface() reads the model through
// `stock`, so a pile must exist before it is called.
class PassiveWallChutesTest : public VaultScene {
protected:
    /// The pile's initial surface, world metres.
    float Surface() const { return stock->Model()->InitialSurfaceHeight(); }

    /// Chutes over the small pile at `floors` (world heights); the listener stands at `listener`.
    PassiveWallChutes& MakeChutes(const std::vector<float>& floors,
                                  const engine::Vector3& listenerAt = {0.0f, 0.0f, 0.0f}) {
        // The chutes get a pointer to this transform, so a test can move the listener later
        // without building the chutes again.
        ear = &engine::GameObject::Create("Camera");
        ear->GetTransform().SetPosition(listenerAt);
        chutes = &engine::GameObject::Create("Automatic wall chutes").AddComponent<PassiveWallChutes>();
        chutes->Initialize(&run(), stock, field, nullptr, hud, floors, nullptr, &ear->GetTransform());
        return *chutes;
    }

    // Both stay null until MakeChutes() runs.
    PassiveWallChutes* chutes = nullptr;
    engine::GameObject* ear = nullptr;
};

TEST_F(PassiveWallChutesTest, OneChuteHangsPerBuriedFloorNamedFromTheHighestDown) {
    WallChuteAssets::Register();
    MakeStock(20);
    const float s = Surface();
    // The heights go in unsorted and must come back lowest first. The numbers count down from the
    // highest height given, even one without a chute: s + 3.0 uses up 00, so s - 1.2 becomes 01,
    // -3 becomes 02 and -6 becomes 03.
    MakeChutes({s - 1.2f, -6.0f, s + 3.0f, -3.0f});
    ASSERT_EQ(chutes->Mounts().size(), 3u) << "the floor above the surface gets no chute";
    EXPECT_EQ(chutes->Floors(), (std::vector<float>{-6.0f, -3.0f, s - 1.2f}));
    EXPECT_EQ(chutes->Mounts()[0]->Name(), "Wall chute - floor 03");
    EXPECT_EQ(chutes->Mounts()[1]->Name(), "Wall chute - floor 02");
    EXPECT_EQ(chutes->Mounts()[2]->Name(), "Wall chute - floor 01");
    EXPECT_NE(chutes->Mounts()[2]->FindDescendant("Intake"), nullptr);
    EXPECT_EQ(chutes->HumSources().size(), 3u);
}

TEST_F(PassiveWallChutesTest, WithoutTheTemplateBareChutesServeAsTheirOwnIntakes) {
    MakeStock(20);
    // WallChuteAssets::Register() is not called here, so there is no "Intake" child to carry the
    // hum and the source sits on the chute object itself. Both floors lie below the surface, so
    // the higher one is number 00.
    MakeChutes({-3.0f, Surface() - 1.2f});
    ASSERT_EQ(chutes->Mounts().size(), 2u);
    EXPECT_EQ(chutes->Mounts()[1]->Name(), "Wall chute - floor 00");
    EXPECT_EQ(chutes->HumSources()[1]->GetGameObject().Name(), "Wall chute - floor 00");
}

TEST_F(PassiveWallChutesTest, EarnedCoinsTheBandsCannotGiveStayEarned) {
    MakeStock(8);
    Learn({VaultSkills::Chutes});
    MakeChutes({-3.0f});
    ASSERT_EQ(chutes->Mounts().size(), 1u);
    // A coin a second: drain until 300 unclaimed coins are left, then earn 500 at once.
    const std::int32_t first = run().UnclaimedWorldCoins() - 300;
    ASSERT_EQ(chutes->Tick(static_cast<float>(first), false), first);
    ASSERT_EQ(run().UnclaimedWorldCoins(), 300);
    const std::int32_t money = run().Money();
    const int pile = PileCoins();
    // 500 seconds earn 500 coins but only 300 can be taken. The other 200 must remain as pending
    // credit, while money and pile both move by the 300 really taken.
    EXPECT_EQ(chutes->Tick(500.0f, false), 300);
    EXPECT_EQ(run().Money() - money, 300);
    EXPECT_EQ(pile - PileCoins(), 300);
    EXPECT_NEAR(run().PendingChuteCoins(), 200.0, 1e-3);
    EXPECT_EQ(run().Money() + run().CarriedCoins(), run().CollectedCoins());
}

TEST_F(PassiveWallChutesTest, AZeroNegativeOrUndefinedTimeBanksNothing) {
    MakeStock(8);
    Learn({VaultSkills::Chutes});
    MakeChutes({-3.0f});
    // None of these may reach the stored credit: a NaN would spoil each later sum, and an infinite
    // credit could never be paid off. NaN also compares false with any number, so a test for
    // `seconds <= 0` alone would let it through.
    for (const float seconds :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(chutes->Tick(seconds, false), 0) << seconds;
    }
    EXPECT_EQ(chutes->Tick(5.0f, true), 0) << "blocked";
    EXPECT_EQ(PileCoins(), 512);
}

TEST_F(PassiveWallChutesTest, WithoutAChuteSkillTheChutesAreOffAndSilent) {
    MakeStock(8);
    MakeChutes({-3.0f}, {0.0f, Surface(), 0.0f});
    ASSERT_EQ(run().CoinChuteRank(), 0);
    EXPECT_FALSE(chutes->Mounts()[0]->ActiveSelf());
    EXPECT_EQ(chutes->Tick(10.0f, false), 0);
    // One second would bring the fade to 1 if the chutes were on, so a fade of 0 shows that the
    // missing skill holds it down.
    chutes->UpdateHum(1.0f, false);
    EXPECT_EQ(chutes->HumFade(), 0.0f);
    EXPECT_FALSE(chutes->UpdateReadyBeep(1.0f, false));
    Learn({VaultSkills::Chutes});
    // These chutes were built before the skill was learned, so this event is what tells them to
    // look at the skills again.
    run().ProgressChanged().Raise(); // as learning a skill in play does
    EXPECT_TRUE(chutes->Mounts()[0]->ActiveSelf()) << "learning the chutes switches them on";
    chutes->UpdateHum(0.1f, false);
    // The fade moves by 4 per second in both directions: 0.1 s gives 0.4, and a blocked 0.1 s
    // takes it back to 0.
    EXPECT_NEAR(chutes->HumFade(), 0.4f, 1e-5f);
    chutes->UpdateHum(0.1f, true);
    EXPECT_NEAR(chutes->HumFade(), 0.0f, 1e-5f);
}

TEST_F(PassiveWallChutesTest, TheReadyBeepSoundsAtOnceThenEveryThreeSeconds) {
    WallChuteAssets::Register();
    MakeStock(8);
    Learn({VaultSkills::Chutes, VaultSkills::ChuteOverdrive});
    MakeChutes({-3.0f, Surface() - 1.2f}, {0.0f, Surface() - 0.4f, 0.0f});
    ASSERT_TRUE(run().ChuteOverdriveReady());
    struct Step {
        float seconds;
        bool beeps;
    };
    // The first call beeps at once. After it 1.0 + 1.8 = 2.8 s is too early, and 0.3 more makes
    // 3.1 s, so it beeps. The wait then starts over: 2.9 s is silent, and 0.2 more passes three
    // seconds again.
    const Step steps[] = {{0.1f, true}, {1.0f, false}, {1.8f, false}, {0.3f, true}, {2.9f, false}, {0.2f, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(chutes->UpdateReadyBeep(step.seconds, false), step.beeps) << step.seconds;
    }
    // A blocked call drops the rest of the wait. Only 0.2 s separate the last beep from the next
    // one, far less than three seconds.
    EXPECT_FALSE(chutes->UpdateReadyBeep(0.1f, true)) << "blocked";
    EXPECT_TRUE(chutes->UpdateReadyBeep(0.1f, false)) << "and at once again once it holds";
    ASSERT_TRUE(run().TryActivateChuteOverdrive());
    EXPECT_FALSE(chutes->UpdateReadyBeep(5.0f, false)) << "overdrive running is not ready";
}

TEST_F(PassiveWallChutesTest, TenMinutesOfChutesShoesAndPumpsLoseAndMakeNoCoin) {
    MakeStock(8);
    Learn({VaultSkills::Chutes, VaultSkills::ChuteOverdrive, VaultSkills::MagneticShoes, VaultSkills::BigBag,
           VaultSkills::BagPump, VaultSkills::OverflowPump});
    run().ProgressChanged().Raise();
    const float s = Surface();
    MakePlayer(field->GetColumnSurfacePosition(4, 4));
    MakeChutes({-9.0f, -6.0f, -3.0f, s - 1.2f}, {0.0f, s, 0.0f});
    ASSERT_EQ(chutes->Mounts().size(), 4u);
    SalvageAutomation& salvage = engine::GameObject::Create("Salvage").AddComponent<SalvageAutomation>();
    salvage.Initialize(&run(), stock, field, &player->GetTransform(), hud, nullptr, nullptr);
    const int initialPile = PileCoins();
    const std::int32_t collectedBefore = run().CollectedCoins();
    const std::int32_t moneyBefore = run().Money();
    constexpr float Frame = 1.0f / 60.0f;
    std::int32_t chuteBanked = 0;
    std::int32_t pumpBanked = 0;
    const engine::Vector3 centre = player->GetTransform().Position();
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        now += Frame;
        // Frames 2901 to 2999 of each 3000 are blocked, which gives twelve spells of 99 frames, or
        // 1.65 s each.
        const bool lostFocus = frame % 3000 > 2900; // spells of lost focus: nothing moves
        // Firing the overdrive whenever it is ready makes the coin checks cover the boosted rate
        // as well as the normal one.
        if (run().ChuteOverdriveReady()) {
            run().TryActivateChuteOverdrive();
        }
        // The player must keep moving, since the shoes pull nothing while he stands still. At 0.01
        // radians a frame on a 0.6 m circle he covers about 6 mm a frame, or 0.36 m/s.
        const float angle = static_cast<float>(frame) * 0.01f;
        player->GetTransform().SetPosition(centre +
                                           engine::Vector3{0.6f * std::cos(angle), 0.0f, 0.6f * std::sin(angle)});
        const std::int32_t carriedBefore = run().CarriedCoins();
        const std::int32_t moneyFrame = run().Money();
        // Chutes and pump pay into the same money, so it is read between the two ticks to tell
        // their shares apart. The sum of both shares is compared with the total gain at the end.
        chuteBanked += chutes->Tick(Frame, lostFocus);
        const std::int32_t afterChutes = run().Money();
        salvage.Tick(Frame, lostFocus, true);
        pumpBanked += run().Money() - afterChutes;
        if (lostFocus) {
            ASSERT_EQ(run().Money(), moneyFrame);
            ASSERT_EQ(run().CarriedCoins(), carriedBefore);
        }
        // Checked after each frame, so the run stops at the first frame where a coin goes missing
        // or appears twice instead of only showing a wrong total after ten minutes.
        ASSERT_EQ(initialPile - PileCoins(), run().CollectedCoins() - collectedBefore) << "frame " << frame;
        ASSERT_EQ(run().CollectedCoins(), run().Money() + run().CarriedCoins()) << "frame " << frame;
    }
    EXPECT_GT(chuteBanked, 0);
    EXPECT_GT(pumpBanked, 0);
    EXPECT_EQ(run().Money() - moneyBefore, chuteBanked + pumpBanked);
    stock->Model()->ValidateInventory();
}

TEST_F(PassiveWallChutesTest, InTheFirstRulesetACreditOfSevenPointSixBanksSevenAndKeepsTheRest) {
    // The ruleset is chosen before the pile is built and the skill learned, so the whole setup
    // happens under the first rules.
    run().ConfigureVaultRuleset("vault-1.0");
    ASSERT_TRUE(run().UsesLegacySkillTree());
    stock = &MakePile(8, 8);
    Level(*stock, 8);
    field = &engine::GameObject::Create("Coin field").AddComponent<CoinFieldManager>();
    field->ConfigureGranular(*stock);
    // Banks the coin goal less the coins in this small pile, so that the run's count of what is
    // still out in the world fits the pile.
    run().BankWorldCoins(GameProgressManager::TotalCoinGoal - PileCoins());
    Learn({VaultSkills::Chutes});
    MakeChutes({-3.0f});
    const float rate = run().CurrentChuteRate();
    ASSERT_GT(rate, 0.0f);
    const std::int32_t money = run().Money();
    // Dividing by the rate makes the credit 7.6 coins whatever the rate is. Seven are banked and
    // 0.6 stays; the next 0.5 brings it to 1.1, which pays one more coin.
    EXPECT_EQ(chutes->Tick(7.6f / rate, false), 7);
    EXPECT_EQ(run().Money() - money, 7);
    EXPECT_EQ(chutes->Tick(0.5f / rate, false), 1) << "the 0.6 kept and 0.5 more make a coin";
    EXPECT_EQ(run().CollectedCoins(), run().Money() + run().CarriedCoins());
}

TEST_F(PassiveWallChutesTest, TheHumFollowsTheListenersDistanceHeightAndTheOverdrive) {
    WallChuteAssets::Register();
    MakeStock(8);
    Learn({VaultSkills::Chutes, VaultSkills::ChuteOverdrive});
    MakeChutes({-3.0f});
    engine::AudioSource& hum = *chutes->HumSources()[0];
    // The offsets below are measured from the sound source itself, which need not sit at the
    // chute's origin.
    const engine::Vector3 voice = hum.GetTransform().Position();
    // At 4 per second a whole second would overshoot, so this also shows that the fade stops at 1.
    chutes->UpdateHum(1.0f, false);
    ASSERT_FLOAT_EQ(chutes->HumFade(), 1.0f);
    // The level of the chutes without game audio: effects 0.8 times chutes 1.0, by the stored defaults.
    constexpr float Gain = 0.8f;
    struct Case {
        const char* name;
        engine::Vector3 offset;
        bool overdrive;
        float volume;
        float pitch;
    };
    // Full level is 0.8 * 0.08 = 0.064, and the overdrive raises it to 0.16. At 3 m above, the
    // listener is 1.25 m past the 1.75 m that still counts as level, and exp(-2.5) leaves about
    // 0.082 of the volume. The overdrive case must stay last, because nothing switches the
    // overdrive off again for a case after it.
    const Case cases[] = {
        {"level, 10 m off", {10.0f, 0.0f, 0.0f}, false, Gain * 0.08f, 1.0f},
        {"1.75 m above still counts as level", {0.0f, 1.75f, 5.0f}, false, Gain * 0.08f, 1.0f},
        {"3 m above", {0.0f, 3.0f, 5.0f}, false, std::exp(-2.5f) * Gain * 0.08f, 1.0f},
        {"out of range at 29 m", {29.0f, 0.0f, 0.0f}, false, 0.0f, 1.0f},
        {"overdrive, 10 m off", {10.0f, 0.0f, 0.0f}, true, Gain * 0.08f * 2.5f, 1.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.overdrive) {
            ASSERT_TRUE(run().TryActivateChuteOverdrive());
        }
        ear->GetTransform().SetPosition(voice + c.offset);
        chutes->UpdateHum(0.25f, false);
        EXPECT_NEAR(hum.Volume(), c.volume, 1e-5f);
        EXPECT_FLOAT_EQ(hum.Pitch(), c.pitch);
    }
    // The first call already takes the fade from 1 to 0; the second shows that it does not run
    // below zero.
    chutes->UpdateHum(0.25f, true);
    chutes->UpdateHum(0.25f, true);
    EXPECT_FLOAT_EQ(chutes->HumFade(), 0.0f) << "blocked, the hum fades out in a quarter second";
    EXPECT_FLOAT_EQ(hum.Volume(), 0.0f);
    EXPECT_FALSE(hum.IsPlaying());
}

TEST_F(PassiveWallChutesTest, BagSpaceReservedBetweenTwoChutesLeavesNoCoinOutOfThePileUnbanked) {
    MakeStock(40);
    Learn({VaultSkills::Chutes, VaultSkills::EndlessBag});
    // Half the columns are worn down to two coins: the low chute's band holds them, the high one's the tall rest.
    GranularPileModel& model = *stock->Model();
    GranularCoinPose coin;
    int worn = 0;
    // The worn coins are counted because they leave the pile without the run knowing. The loop
    // also ends when ExtractTop() finds nothing to take.
    for (int cell = 0; cell < model.Size() * model.Size(); cell += 2) {
        while (model.Counts()[static_cast<std::size_t>(cell)] > 2 && model.ExtractTop(cell, coin)) {
            ++worn;
        }
    }
    stock->RefreshInstances();
    // Carrying and depositing the worn coins enters them in the run's books, so that pile and
    // collected coins agree again before the chutes start.
    Carry(worn);
    ASSERT_EQ(run().DepositCoins(worn, true), worn);
    MakeChutes({-3.0f, 1.0f});
    ASSERT_EQ(chutes->Mounts().size(), 2u);
    bool reserved = false;
    // Reacts once, to the first progress event inside the Tick below, and reserves all but five of
    // the unclaimed coins. It is subscribed only now so that the setup above cannot set it off. A
    // chute that relied on a count taken before the event would pull coins the run no longer
    // accepts.
    const engine::Subscription reserving = run().ProgressChanged().Subscribe([&] {
        if (!reserved) {
            reserved = true;
            run().ReserveCarrySpace(run().UnclaimedWorldCoins() - 5);
        }
    });
    const int pile = PileCoins();
    const std::int32_t money = run().Money();
    const int banked = chutes->Tick(5000.0f, false);
    ASSERT_TRUE(reserved);
    EXPECT_EQ(pile - PileCoins(), banked);
    EXPECT_EQ(run().Money() - money, banked);
    EXPECT_EQ(run().UnclaimedWorldCoins(), 0) << "the low chute took only the five coins left unclaimed";
    EXPECT_EQ(run().CollectedCoins(), run().Money() + run().CarriedCoins());
}

TEST_F(PassiveWallChutesTest,
       TheOverdriveKeyFiresOnceThenSoundsTheErrorWhileCoolingAndDoesNothingOnTheProficiencyScreen) {
    // Input and menu audio keep static state, so it is reset here and again at the end to keep
    // this test apart from its neighbours.
    engine::InputSystem::Reset();
    engine::InputSystem::Initialize();
    GameInput::Reset();
    GameInput::Ensure();
    SoundAssets::Register();
    MenuAudio::ResetStatics();
    MenuAudio::Bootstrap();
    MakeStock(8);
    Learn({VaultSkills::Chutes, VaultSkills::ChuteOverdrive});
    run().ProgressChanged().Raise();
    MakeChutes({-3.0f});
    // The key is held for one frame and released in the next, so that each call counts as a new
    // press.
    const auto press = [] {
        engine::ScriptedInput::PressKey("r");
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
        engine::ScriptedInput::ReleaseKey("r");
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    };
    // The interface voice that last sounded the named clip.
    const auto sounded = [](const char* path) {
        // Clips are compared by identity, which relies on Load() giving back the same clip for the
        // same path.
        const std::shared_ptr<engine::AudioClip> clip = engine::Resources::Load<engine::AudioClip>(path);
        for (engine::AudioSource* voice : engine::SceneManager::FindObjectsOfType<engine::AudioSource>()) {
            if (voice->GetGameObject().Name() == MenuAudio::ObjectName && voice->Clip() == clip && voice->IsPlaying()) {
                return true;
            }
        }
        return false;
    };

    // Blocking gameplay here stops only the key: after the press, 60 frames give the chutes a
    // second in which money must still rise.
    hud->blocksGameplay = true;
    const std::int32_t money = run().Money();
    press();
    engine::PlayerLoop::RunFrames(60, 1.0 / 60.0);
    EXPECT_TRUE(run().ChuteOverdriveReady()) << "the proficiency screen keeps the key";
    EXPECT_GT(run().Money(), money) << "while the chutes go on draining";

    hud->blocksGameplay = false;
    press();
    EXPECT_TRUE(run().ChuteOverdriveActive());
    EXPECT_TRUE(sounded(SoundPaths::CoinPickedUp)) << "the interface click";
    EXPECT_FALSE(sounded(SoundPaths::Error));
    // The cooldown already counts while the overdrive has only just started, so this second press
    // is refused with the error sound.
    press();
    EXPECT_GT(run().ChuteOverdriveCooldownRemaining(), 0.0f);
    EXPECT_TRUE(sounded(SoundPaths::Error)) << "pressed while cooling";

    GameInput::Reset();
    engine::InputSystem::Reset();
    MenuAudio::ResetStatics();
}

} // namespace
} // namespace velmora::test
