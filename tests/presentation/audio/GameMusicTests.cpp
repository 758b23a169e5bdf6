/*
 * Tests the background music player, which alternates two voices and crossfades from one track to
 * the next over four seconds. A typical test registers tracks, creates the player, runs frames
 * until the second voice starts, and then checks volumes at a known point of the fade. Tracks and
 * stored volume have to be in place before the player is created, because it starts its first
 * track at once. The player's state is static and outlives a scene, so the fixture resets it
 * around each test.
 */
#include "PresentationAudioTest.h"

#include "presentation/audio/GameMusic.h"

#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::test {
namespace {

// Frames of 1/4 s keep the clocks and the crossfade's progress exact.
constexpr double Step = 0.25;

class GameMusicTest : public PresentationAudioTest {
protected:
    void SetUp() override {
        PresentationAudioTest::SetUp();
        // Clears the static player state after the engine is ready and, in TearDown, before the
        // engine is taken down, so no player carries over into the next test.
        GameMusic::Reset();
    }
    void TearDown() override {
        GameMusic::Reset();
        PresentationAudioTest::TearDown();
    }

    /// Creates the player; returns its two voices ("Music Audio 1" and "Music Audio 2"), or none without music.
    static std::vector<engine::AudioSource*> Start() {
        GameMusic::Bootstrap();
        // The player object exists even when no music is registered. In that case only its list of
        // voices is empty.
        auto* player = engine::SceneManager::FindObjectOfType<GameMusic>();
        return player->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true);
    }

    /// Runs frames until `voice` plays (at most a minute).
    static void UntilPlaying(const engine::AudioSource& voice) {
        for (int i = 0; i < 240 && !voice.IsPlaying(); ++i) {
            Frame(Step);
        }
    }
};

TEST_F(GameMusicTest, WithoutMusicThePlayerStaysSilentAndMakesNoVoices) {
    EXPECT_TRUE(Start().empty());
    GameMusic::SetVolume(0.5f);
    Frames(4, Step);
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(GameMusicTest, TheFirstTrackStartsAtOnceOnTheFirstVoiceAtTheStoredVolume) {
    engine::PlayerPrefs::SetFloat("audio.musicVolume", 0.3f);
    Provide("Music/One", Clip(20.0f));
    const auto voices = Start();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0]->GetGameObject().Name(), "Music Audio 1");
    EXPECT_EQ(voices[1]->GetGameObject().Name(), "Music Audio 2");
    EXPECT_TRUE(voices[0]->IsPlaying());
    EXPECT_FLOAT_EQ(voices[0]->Volume(), 0.3f);
    EXPECT_FALSE(voices[1]->IsPlaying());
    for (engine::AudioSource* voice : voices) {
        EXPECT_FALSE(voice->Loop());
        EXPECT_TRUE(voice->IgnoreListenerPause());
        EXPECT_FLOAT_EQ(voice->SpatialBlend(), 0.0f);
    }
    EXPECT_TRUE(engine::SceneManager::IsPersistent(*voices[0]->GetGameObject().Parent()));
}

TEST_F(GameMusicTest, ASecondPlayerRemovesItself) {
    Provide("Music/One", Clip(20.0f));
    Start();
    engine::GameObject::Create("Another music").AddComponent<GameMusic>();
    GameMusic::Bootstrap();
    // Objects are counted only after a full frame, which leaves room for a removal that is not
    // immediate. One active voice then shows that the extra player did not start a track of its
    // own.
    Frame(Step);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<GameMusic>().size(), 1u);
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), 1);
}

TEST_F(GameMusicTest, ASingleTrackCrossfadesIntoItselfFourSecondsBeforeItsEnd) {
    const auto track = Clip(10.0f);
    Provide("Music/One", track);
    const auto voices = Start();
    UntilPlaying(*voices[1]);
    // A 10 s track with a 4 s fade hands over at 6 s. The start is noticed on a frame boundary, so
    // up to one 0.25 s step of delay is allowed.
    EXPECT_GE(engine::AudioSystem::DspTime(), 6.0);
    EXPECT_LE(engine::AudioSystem::DspTime(), 6.0 + Step);
    EXPECT_EQ(voices[1]->Clip(), track);
    EXPECT_TRUE(voices[0]->IsPlaying());
    EXPECT_FLOAT_EQ(voices[1]->Volume(), 0.0f);

    // Sixteen frames of 0.25 s cover the whole 4 s fade. The incoming voice ends at the full
    // default music volume of 0.18, and the old one gives up its clip as well as stopping.
    Frames(16, Step);
    EXPECT_FALSE(voices[0]->IsPlaying()) << "after 4 s the old voice is stopped";
    EXPECT_EQ(voices[0]->Clip(), nullptr);
    EXPECT_FLOAT_EQ(voices[1]->Volume(), 0.18f);
    EXPECT_FLOAT_EQ(voices[0]->Volume(), 0.0f);
}

TEST_F(GameMusicTest, SettingTheVolumeMidCrossfadeSplitsItByTheProgress) {
    Provide("Music/One", Clip(10.0f));
    const auto voices = Start();
    UntilPlaying(*voices[1]);
    // Four frames are 1 s of the 4 s fade, so progress is 0.25. A volume of 0.5 splits into 0.5 *
    // 0.75 = 0.375 for the outgoing voice and 0.5 * 0.25 = 0.125 for the incoming one. Setting 7
    // is clamped to 1 and leaves the outgoing voice at 0.75.
    Frames(4, Step);
    GameMusic::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(voices[0]->Volume(), 0.375f);
    EXPECT_FLOAT_EQ(voices[1]->Volume(), 0.125f);
    GameMusic::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(voices[0]->Volume(), 0.75f) << "clamped to 1";
}

TEST_F(GameMusicTest, TheCrossfadeRunsOnRealTimeWhileTheGameAndTheListenerArePaused) {
    Provide("Music/One", Clip(10.0f));
    const auto voices = Start();
    UntilPlaying(*voices[1]);
    // The pause begins after the fade has started. Eight frames are 2 s, half of the fade, so the
    // incoming voice must reach half of 0.18 even though scaled game time stands still.
    engine::Time::setTimeScale(0.0f);
    engine::AudioListener::SetPaused(true);
    const float position = voices[1]->Time();
    Frames(8, Step);
    EXPECT_FLOAT_EQ(voices[1]->Volume(), 0.09f) << "half way";
    EXPECT_GT(voices[1]->Time(), position);
}

TEST_F(GameMusicTest, ATrackShorterThanEightSecondsCrossfadesAgainAsSoonAsTheLastCrossfadeEnds) {
    // The second voice starts at 2 s and the fade ends at 6 s. By then the new track has played 4
    // of its 6 s and is already inside its last 4 s, so the next fade starts one frame later, back
    // on the first voice. Eight seconds is the length at which two fades just fit.
    Provide("Music/One", Clip(6.0f));
    const auto voices = Start();
    UntilPlaying(*voices[1]);
    Frames(16, Step);
    ASSERT_FALSE(voices[0]->IsPlaying());
    Frame(Step);
    EXPECT_TRUE(voices[0]->IsPlaying());
    EXPECT_FLOAT_EQ(voices[0]->Volume(), 0.0f);
}

TEST_F(GameMusicTest, ThePlaylistIsShuffledOnceAndRepeatsInThatOrder) {
    Provide("Music/A", Clip(9.0f, "A"));
    Provide("Music/B", Clip(9.0f, "B"));
    Provide("Music/C", Clip(9.0f, "C"));
    Start();
    std::vector<std::string> order;
    std::string playing;
    // With 9 s tracks and 4 s fades a new track begins about every 5 s, so six starts need roughly
    // 25 s. The limit of 400 frames (100 s) only stops a stuck player from looping forever.
    for (int frame = 0; frame < 400 && order.size() < 6; ++frame) {
        for (engine::AudioSource* voice : engine::SceneManager::FindObjectOfType<GameMusic>()
                                              ->GetGameObject()
                                              .GetComponentsInChildren<engine::AudioSource>(true)) {
            // A playing voice at position 0 has just started. Voices are sampled once before each
            // frame, which catches the very first track and counts a start only once, because the
            // following frame moves the position on.
            if (voice->IsPlaying() && voice->Time() == 0.0f) {
                order.push_back(voice->Clip()->Name());
            }
        }
        Frame(Step);
    }
    ASSERT_EQ(order.size(), 6u);
    // The shuffled order itself is not fixed here. The first three starts must be some permutation
    // of the tracks, and the next three must repeat that same permutation.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 3), (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(std::vector<std::string>(order.begin() + 3, order.end()),
              std::vector<std::string>(order.begin(), order.begin() + 3));
}

} // namespace
} // namespace velmora::test
