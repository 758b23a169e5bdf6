/*
 * Tests the player for interface sounds, which has one voice for hovering and another shared by
 * click, equip and error. Its functions are static and look for a player themselves, so they can
 * be called with or without one. Hover tests fake the current interface event and report a
 * control, while the quit tests run frames to watch a delayed exit. The hovered control, the
 * current event and the interface's enabled flag are global state, which is why the fixture resets
 * them between tests.
 */
#include "PresentationAudioTest.h"

#include "presentation/audio/MenuAudio.h"

#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::gui::Event;

class MenuAudioTest : public PresentationAudioTest {
protected:
    void SetUp() override {
        PresentationAudioTest::SetUp();
        // Registered before any test creates the player, so its clips can be found. The hover
        // sound shares the path of the coin footstep.
        Provide("Sounds/FootStepCoins", _hover);
        Provide("Sounds/CoinPickedUp", _click);
        Provide("Sounds/NewSounds/Coin_Equip", _equip);
        Provide("Sounds/NewSounds/Error", _error);
        MenuAudio::ResetStatics();
    }
    void TearDown() override {
        // Puts back the global interface state that hover tests change, so a test that ends early
        // cannot leave the interface disabled for the next one.
        Event::SetCurrent(nullptr);
        engine::gui::GUI::setEnabled(true);
        MenuAudio::ResetStatics();
        PresentationAudioTest::TearDown();
    }

    /// Creates the player; returns its hover voice and its click voice.
    std::pair<engine::AudioSource*, engine::AudioSource*> Start() {
        MenuAudio::Bootstrap();
        auto* player = engine::SceneManager::FindObjectOfType<MenuAudio>();
        // Relies on the order in which the player adds its sources: index 0 is the hover voice and
        // index 1 the click voice. Swapping them in the player would swap them in all tests that
        // use this pair.
        const std::vector<engine::AudioSource*> voices = VoicesOn(player->GetGameObject());
        EXPECT_EQ(voices.size(), 2u);
        return {voices.at(0), voices.at(1)};
    }

    /// Reports one control during a pass of the given kind.
    static void HoverIn(Event event, int control, bool inside) {
        Event::SetCurrent(&event);
        MenuAudio::Hover(control, inside);
        Event::SetCurrent(nullptr);
    }

    std::shared_ptr<engine::AudioClip> _hover = Clip(0.3f, "hover");
    std::shared_ptr<engine::AudioClip> _click = Clip(0.3f, "click");
    std::shared_ptr<engine::AudioClip> _equip = Clip(0.4f, "equip");
    std::shared_ptr<engine::AudioClip> _error = Clip(0.4f, "error");
};

TEST_F(MenuAudioTest, NothingSoundsAndNothingBreaksWithoutAPlayer) {
    // No player has been created, so these calls must return quietly instead of reaching for a
    // missing voice.
    MenuAudio::Click();
    MenuAudio::HoverSound();
    HoverIn(Event::Repaint({}), 7, true);
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(MenuAudioTest, ThePlayerSurvivesSceneChangesAndASecondOneRemovesItself) {
    Start();
    auto& second = engine::GameObject::Create("Another menu audio");
    second.AddComponent<MenuAudio>();
    MenuAudio::Bootstrap();
    // The frame lets the extra player's removal complete before counting. The name check then
    // shows that the first player survived, not the newcomer.
    Frame(0.1);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<MenuAudio>().size(), 1u);
    auto* player = engine::SceneManager::FindObjectOfType<MenuAudio>();
    EXPECT_EQ(player->GetGameObject().Name(), "Menu audio");
    EXPECT_TRUE(engine::SceneManager::IsPersistent(player->GetGameObject()));
}

TEST_F(MenuAudioTest, EachSoundPlaysItsClipOnItsVoiceAtItsShareOfTheStoredEffectsVolume) {
    engine::PlayerPrefs::SetFloat("audio.effectsVolume", 0.5f);
    const auto [hover, click] = Start();
    struct Case {
        // Plain function pointers suffice because the sound functions are static.
        void (*play)();
        engine::AudioSource* voice;
        std::shared_ptr<engine::AudioClip> clip;
        float volume;
    };
    const std::vector<Case> cases{
        {&MenuAudio::HoverSound, hover, _hover, 0.5f * 0.44f},
        {&MenuAudio::Click, click, _click, 0.5f * 0.5f},
        {&MenuAudio::Equip, click, _equip, 0.5f * 0.7f},
        {&MenuAudio::Error, click, _error, 0.5f * 0.26f},
    };
    for (const Case& sound : cases) {
        SCOPED_TRACE(sound.clip->Name());
        sound.play();
        EXPECT_TRUE(sound.voice->IsPlaying());
        EXPECT_EQ(sound.voice->Clip(), sound.clip);
        EXPECT_FLOAT_EQ(sound.voice->Volume(), sound.volume);
        EXPECT_TRUE(sound.voice->IgnoreListenerPause());
        EXPECT_FLOAT_EQ(sound.voice->SpatialBlend(), 0.0f);
    }
}

TEST_F(MenuAudioTest, TheEffectsVolumeIsReadAtEveryPlayAndClampedAndTheMasterVolumeAtCreation) {
    // Must be stored before the player is created, since the master volume is applied to the
    // listener at that moment; 1.6 is clamped to 1.
    engine::PlayerPrefs::SetFloat("audio.masterVolume", 1.6f);
    const auto [hover, click] = Start();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    MenuAudio::Click();
    EXPECT_FLOAT_EQ(click->Volume(), 0.8f * 0.5f) << "the default effects volume";
    // Changed with the player already running: the next click gives 0.2 * 0.5 = 0.1 without a new
    // player. A voice takes its volume when it plays, hence a new click after each change.
    engine::PlayerPrefs::SetFloat("audio.effectsVolume", 0.2f);
    MenuAudio::Click();
    EXPECT_FLOAT_EQ(click->Volume(), 0.2f * 0.5f);
    engine::PlayerPrefs::SetFloat("audio.effectsVolume", -3.0f);
    MenuAudio::Click();
    EXPECT_FLOAT_EQ(click->Volume(), 0.0f);
}

TEST_F(MenuAudioTest, AnErrorRightAfterAClickCutsItOffAndAHoverDoesNot) {
    const auto [hover, click] = Start();
    MenuAudio::Click();
    // Played between click and error on its own voice, so it neither replaces the click nor is cut
    // off by the error that follows.
    MenuAudio::HoverSound();
    EXPECT_EQ(click->Clip(), _click);
    EXPECT_TRUE(click->IsPlaying());
    MenuAudio::Error();
    EXPECT_EQ(click->Clip(), _error);
    EXPECT_TRUE(hover->IsPlaying());
}

TEST_F(MenuAudioTest, TheHoverSoundsOnceOnEnteringAControlAndOnlyInTheRepaintPassWithFocusAndAnEnabledInterface) {
    const auto [hover, click] = Start();
    struct Step {
        const char* what;
        bool repaint;
        int control;
        bool inside;
        bool focused;
        bool enabled;
        bool sounds;
    };
    // The steps form one sequence, as the remembered control carries over from row to row. Ignored
    // passes must not be remembered: had the layout pass recorded control 8, the row after it
    // would be silent. The same holds for control 9, which is refused without focus and again
    // while disabled, and still sounds once both are present.
    const std::vector<Step> steps{
        {"the pointer enters control 5", true, 5, true, true, true, true},
        {"it stays over control 5 on the next pass", true, 5, true, true, true, false},
        {"a layout pass over control 8 is ignored", false, 8, true, true, true, false},
        {"it enters control 8", true, 8, true, true, true, true},
        {"it leaves control 8", true, 8, false, true, true, false},
        {"it enters control 8 again", true, 8, true, true, true, true},
        {"control 9 without window focus", true, 9, true, false, true, false},
        {"control 9 with the interface disabled", true, 9, true, true, false, false},
        {"control 9 with both", true, 9, true, true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Silences what the previous step started, so that a playing voice can only come from the
        // current step.
        hover->Stop();
        engine::Application::NotifyFocus(step.focused);
        engine::gui::GUI::setEnabled(step.enabled);
        HoverIn(step.repaint ? Event::Repaint({}) : Event::Layout({}), step.control, step.inside);
        EXPECT_EQ(hover->IsPlaying(), step.sounds);
    }
}

TEST_F(MenuAudioTest, ASceneLoadForgetsTheHoveredControl) {
    const auto [hover, click] = Start();
    engine::SceneManager::RegisterScene("Scenes/Empty", [](engine::Scene&) {});
    HoverIn(Event::Repaint({}), 5, true);
    hover->Stop();
    // Control numbers can repeat in another scene. Without the reset on load, the second report of
    // control 5 would count as staying over it and make no sound. The voice pointer stays usable
    // because the player persists across the load.
    engine::SceneManager::LoadScene("Scenes/Empty");
    HoverIn(Event::Repaint({}), 5, true);
    EXPECT_TRUE(hover->IsPlaying());
}

TEST_F(MenuAudioTest, AQuitWithoutAPlayerOrWithoutAPlayingClickHappensAtOnce) {
    MenuAudio::QuitAfterClick();
    EXPECT_TRUE(engine::Application::IsQuitting());
    // Clears the quitting flag, which would otherwise make the second check pass on the result of
    // the first request.
    engine::Application::Reset();
    Start();
    MenuAudio::QuitAfterClick();
    EXPECT_TRUE(engine::Application::IsQuitting());
}

TEST_F(MenuAudioTest, AQuitBehindAPlayingClickWaitsPointEighteenSecondsOfRealTime) {
    Start();
    MenuAudio::Click();
    MenuAudio::QuitAfterClick();
    MenuAudio::QuitAfterClick();
    EXPECT_EQ(engine::Routines::Count(), 1u) << "the second request starts nothing";
    // Time scale 0 shows that the delay runs on unscaled time. Eight frames of 0.02 s give 0.16 s,
    // just short of the 0.18 s wait, and two more give 0.2 s.
    engine::Time::setTimeScale(0.0f);
    Frames(8, 0.02);
    EXPECT_FALSE(engine::Application::IsQuitting()) << "0.16 s";
    Frames(2, 0.02);
    EXPECT_TRUE(engine::Application::IsQuitting()) << "0.2 s, even with the game paused";
}

} // namespace
} // namespace velmora::test
