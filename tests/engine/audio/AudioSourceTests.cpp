#include "AudioTestFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::AudioListener;
using engine::AudioRolloffMode;
using engine::AudioSource;
using engine::AudioSystem;

using AudioSourceTest = AudioTest;

// Frames of 1/8 s keep every sum exact.
constexpr double Step = 0.125;

TEST_F(AudioSourceTest, StartsOnTheNullDeviceWithoutASoundCard) {
    EXPECT_EQ(AudioSystem::DeviceKind(), engine::AudioDeviceKind::Null);
    EXPECT_EQ(AudioSystem::MaxVoices(), AudioSystem::DefaultMaxVoices);
}

TEST_F(AudioSourceTest, ThePlaybackPositionAdvancesWithRealTimeTimesPitch) {
    AudioSource& normal = Voice(Tone(2.0f), "normal");
    AudioSource& fast = Voice(Tone(2.0f), "fast");
    fast.SetPitch(2.0f);
    normal.Play();
    fast.Play();
    Frames(3, Step);
    EXPECT_FLOAT_EQ(normal.Time(), 0.375f);
    EXPECT_FLOAT_EQ(fast.Time(), 0.75f);
}

TEST_F(AudioSourceTest, AVoiceStartedDuringAFrameBeginsCountingFromTheNext) {
    AudioSource& voice = Voice(Tone(2.0f));
    engine::Subscription starting = engine::PlayerLoop::AddHook(engine::FramePhase::Update, [&voice] {
        if (!voice.IsPlaying()) {
            voice.Play();
        }
    });
    Frame(Step);
    EXPECT_FLOAT_EQ(voice.Time(), 0.0f);
    Frame(Step);
    EXPECT_FLOAT_EQ(voice.Time(), 0.125f);
}

TEST_F(AudioSourceTest, AVoiceThatDoesNotLoopStopsAtTheEndOfItsClip) {
    AudioSource& voice = Voice(Tone(0.5f));
    voice.Play();
    Frames(3, Step);
    EXPECT_TRUE(voice.IsPlaying());
    Frame(Step);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
    EXPECT_FLOAT_EQ(voice.Time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingVoiceKeepsItsPositionAdvancing) {
    AudioSource& voice = Voice(Tone(0.5f));
    voice.SetLoop(true);
    voice.Play();
    const std::vector<float> expected{0.125f, 0.25f, 0.375f, 0.0f, 0.125f, 0.25f, 0.375f, 0.0f, 0.125f};
    for (float position : expected) {
        Frame(Step);
        EXPECT_TRUE(voice.IsPlaying());
        EXPECT_FLOAT_EQ(voice.Time(), position);
    }
}

TEST_F(AudioSourceTest, VoiceStealingDropsTheLowestPriorityVoice) {
    AudioSystem::SetMaxVoices(2);
    AudioSource& music = Voice(Tone(5.0f), "music");
    AudioSource& footstep = Voice(Tone(5.0f), "footstep");
    AudioSource& lightning = Voice(Tone(5.0f), "lightning");
    AudioSource& ambience = Voice(Tone(5.0f), "ambience");
    music.SetPriority(0);
    footstep.SetPriority(200);
    lightning.SetPriority(170);
    ambience.SetPriority(256);
    music.Play();
    footstep.Play();

    lightning.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(footstep.IsPlaying()) << "priority 200 is the least important sounding";
    EXPECT_TRUE(lightning.IsPlaying());

    ambience.Play();
    EXPECT_FALSE(ambience.IsPlaying()) << "less important than every sounding voice, it stays silent";
    EXPECT_TRUE(lightning.IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2);
}

TEST_F(AudioSourceTest, AmongEquallyImportantVoicesTheOldestGivesWay) {
    AudioSystem::SetMaxVoices(2);
    AudioSource& first = Voice(Tone(5.0f), "first");
    AudioSource& second = Voice(Tone(5.0f), "second");
    AudioSource& third = Voice(Tone(5.0f), "third");
    first.Play();
    second.Play();
    third.Play();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(third.IsPlaying());
}

struct RolloffCase {
    AudioRolloffMode mode;
    float minDistance;
    float maxDistance;
    float distance;
    float expectedGain;
};

TEST_F(AudioSourceTest, A3dVoicesGainFallsWithDistanceAsItsRolloffSays) {
    const std::vector<RolloffCase> cases{
        {AudioRolloffMode::Logarithmic, 1.5f, 18.0f, 1.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1.5f, 18.0f, 3.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 1.5f, 18.0f, 6.0f, 0.25f},
        {AudioRolloffMode::Logarithmic, 1.5f, 18.0f, 18.0f, 1.5f / 18.0f},
        {AudioRolloffMode::Logarithmic, 1.5f, 18.0f, 40.0f, 1.5f / 18.0f},
        {AudioRolloffMode::Linear, 1.0f, 11.0f, 0.5f, 1.0f},
        {AudioRolloffMode::Linear, 1.0f, 11.0f, 6.0f, 0.5f},
        {AudioRolloffMode::Linear, 1.0f, 11.0f, 11.0f, 0.0f},
        {AudioRolloffMode::Linear, 1.0f, 11.0f, 30.0f, 0.0f},
    };
    engine::GameObject& ears = engine::GameObject::Create("ears");
    ears.AddComponent<AudioListener>();
    ears.GetTransform().SetPosition(engine::Vector3{2.0f, 1.0f, -3.0f});
    ears.GetTransform().SetEulerAngles(engine::Vector3{0.0f, 90.0f, 0.0f});
    AudioSource& voice = Voice(Tone(10.0f));
    voice.SetSpatialBlend(1.0f);
    voice.SetVolume(0.8f);
    voice.SetLoop(true);
    voice.Play();
    for (const RolloffCase& rolloff : cases) {
        SCOPED_TRACE(rolloff.distance);
        voice.SetRolloffMode(rolloff.mode);
        voice.SetMinDistance(rolloff.minDistance);
        voice.SetMaxDistance(rolloff.maxDistance);
        voice.GetTransform().SetPosition(ears.GetTransform().Position() +
                                         engine::Vector3{0.0f, 0.0f, rolloff.distance});
        Frame(Step);
        EXPECT_NEAR(voice.AudibleVolume(), 0.8f * rolloff.expectedGain, 1e-5f);
    }
}

TEST_F(AudioSourceTest, A2dVoiceSoundsTheSameAtAnyDistanceAndTheListenerVolumeScalesAll) {
    AudioSource& voice = Voice(Tone(10.0f));
    voice.GetTransform().SetPosition(engine::Vector3{0.0f, 0.0f, 250.0f});
    voice.SetVolume(0.5f);
    voice.Play();
    Frame(Step);
    EXPECT_FLOAT_EQ(voice.AudibleVolume(), 0.5f);
    AudioListener::SetVolume(0.7f);
    EXPECT_FLOAT_EQ(voice.AudibleVolume(), 0.35f) << "at once, without waiting for a frame";
    AudioListener::SetVolume(2.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(AudioSourceTest, WhileTheListenerIsPausedOnlyVoicesThatIgnoreItGoOn) {
    AudioSource& music = Voice(Tone(10.0f), "music");
    AudioSource& effect = Voice(Tone(10.0f), "effect");
    music.SetIgnoreListenerPause(true);
    music.Play();
    effect.Play();
    Frame(Step);
    AudioListener::SetPaused(true);
    Frames(2, Step);
    EXPECT_FLOAT_EQ(music.Time(), 0.375f);
    EXPECT_FLOAT_EQ(effect.Time(), 0.125f);
    EXPECT_FLOAT_EQ(effect.AudibleVolume(), 0.0f);
    EXPECT_GT(music.AudibleVolume(), 0.0f);

    AudioListener::SetPaused(false);
    Frame(Step);
    EXPECT_FLOAT_EQ(effect.Time(), 0.25f);
}

TEST_F(AudioSourceTest, APausedVoiceHoldsItsPlaceAndPosition) {
    AudioSource& voice = Voice(Tone(10.0f));
    voice.Play();
    Frame(Step);
    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    Frames(2, Step);
    EXPECT_FLOAT_EQ(voice.Time(), 0.125f);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1);
    voice.UnPause();
    Frame(Step);
    EXPECT_FLOAT_EQ(voice.Time(), 0.25f);
    voice.SetTime(7.5f);
    EXPECT_FLOAT_EQ(voice.Time(), 7.5f);
}

TEST_F(AudioSourceTest, ADisabledVoiceStopsAndRefusesToPlay) {
    AudioSource& voice = Voice(Tone(10.0f));
    voice.Play();
    voice.GetGameObject().SetActive(false);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, AVoiceWithoutAClipOrWithAnEmptyOneStaysSilent) {
    AudioSource& none = Voice(nullptr, "none");
    AudioSource& empty = Voice(std::make_shared<engine::AudioClip>("empty", std::vector<float>{}), "empty");
    none.Play();
    empty.Play();
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, TheAudioClockRunsOnRealTimeWhateverTheTimeScale) {
    engine::Time::setTimeScale(0.0f);
    const double start = AudioSystem::DspTime();
    Frames(4, 0.25);
    EXPECT_DOUBLE_EQ(AudioSystem::DspTime() - start, 1.0);
    Frame(2.0);
    EXPECT_DOUBLE_EQ(AudioSystem::DspTime() - start, 3.0) << "a long frame counts in full";
}

TEST_F(AudioSourceTest, TheVoiceCountChangesOnlyWithinItsRangeAndWhileNothingPlays) {
    EXPECT_THROW(AudioSystem::SetMaxVoices(0), std::invalid_argument);
    EXPECT_THROW(AudioSystem::SetMaxVoices(257), std::invalid_argument);
    Voice(Tone(1.0f)).Play();
    EXPECT_THROW(AudioSystem::SetMaxVoices(8), std::logic_error);
}

} // namespace
} // namespace velmora::test
