// Clips fired and forgotten on a voice: they overlap on device voices of their own, end with their clip, keep the
// pitch of the moment they start, hold and go on with the voice's pause, stop with it and give way by its priority.
#include "AudioTestFixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::AudioSource;
using engine::AudioSystem;

using AudioOneShotTest = AudioTest;

// Frames of 1/8 s keep every sum exact.
constexpr double Step = 0.125;

TEST_F(AudioOneShotTest, OneShotsOverlapTheVoicesOwnClipAndEachEndsWithItsClip) {
    AudioSource& voice = Voice(Tone(10.0f));
    const auto click = Tone(0.5f, "click");
    voice.Play();
    voice.PlayOneShot(click);
    Frames(2, Step);
    voice.PlayOneShot(click);
    EXPECT_EQ(voice.OneShotCount(), 2);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 3);

    Frames(2, Step);
    EXPECT_EQ(voice.OneShotCount(), 1);
    Frames(2, Step);
    EXPECT_EQ(voice.OneShotCount(), 0);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(voice.Time(), 0.75f);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 1);
}

TEST_F(AudioOneShotTest, AOneShotKeepsThePitchTheVoiceHadWhenItStarted) {
    AudioSource& voice = Voice(nullptr);
    voice.SetPitch(2.0f);
    voice.PlayOneShot(Tone(0.5f));
    voice.SetPitch(1.0f);
    Frame(Step);
    EXPECT_EQ(voice.OneShotCount(), 1);
    Frame(Step);
    EXPECT_EQ(voice.OneShotCount(), 0);
}

TEST_F(AudioOneShotTest, PausingHoldsTheOneShotsWhereTheyAreAndStoppingEndsThem) {
    AudioSource& voice = Voice(nullptr);
    voice.PlayOneShot(Tone(0.5f));
    Frame(Step);
    voice.Pause();
    EXPECT_TRUE(voice.IsPaused());
    Frames(8, Step);
    EXPECT_EQ(voice.OneShotCount(), 1);
    voice.UnPause();
    Frames(2, Step);
    EXPECT_EQ(voice.OneShotCount(), 1);
    Frame(Step);
    EXPECT_EQ(voice.OneShotCount(), 0);

    voice.PlayOneShot(Tone(0.5f));
    voice.PlayOneShot(Tone(0.5f));
    voice.Stop();
    EXPECT_EQ(voice.OneShotCount(), 0);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(AudioOneShotTest, AMoreImportantVoiceTakesTheOldestOneShotsPlaceWhenEveryVoiceIsHeld) {
    AudioSystem::SetMaxVoices(2);
    AudioSource& clicks = Voice(nullptr, "clicks");
    clicks.SetPriority(200);
    AudioSource& alarm = Voice(Tone(10.0f), "alarm");
    alarm.SetPriority(10);
    clicks.PlayOneShot(Tone(5.0f));
    clicks.PlayOneShot(Tone(5.0f));
    alarm.Play();
    EXPECT_TRUE(alarm.IsPlaying());
    EXPECT_EQ(clicks.OneShotCount(), 1);

    clicks.SetPriority(100);
    alarm.PlayOneShot(Tone(5.0f));
    EXPECT_EQ(clicks.OneShotCount(), 0);
    EXPECT_EQ(alarm.OneShotCount(), 1);
    clicks.PlayOneShot(Tone(5.0f));
    EXPECT_EQ(clicks.OneShotCount(), 0);
}

TEST_F(AudioOneShotTest, ADisabledVoiceOrAMissingClipFiresNothing) {
    AudioSource& voice = Voice(nullptr);
    voice.PlayOneShot(nullptr);
    voice.PlayOneShot(std::make_shared<engine::AudioClip>("empty", std::vector<float>{}));
    voice.SetEnabled(false);
    voice.PlayOneShot(Tone(0.5f));
    EXPECT_EQ(voice.OneShotCount(), 0);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

} // namespace
} // namespace velmora::test
