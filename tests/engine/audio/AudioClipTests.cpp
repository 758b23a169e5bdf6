#include "AudioTestFixture.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>

namespace velmora::test {
namespace {

using engine::AudioClip;

using AudioClipTest = AudioTest;

TEST_F(AudioClipTest, AHalfSecondGeneratedClipReportsItsLength) {
    const std::shared_ptr<AudioClip> clip = Tone(0.5f, "CoinShotgun mechanical report");
    EXPECT_EQ(clip->SampleFrames(), 11025);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Name(), "CoinShotgun mechanical report");
}

TEST_F(AudioClipTest, StereoFramesCountOncePerPairOfSamples) {
    const AudioClip clip("stereo", std::vector<float>(44100 * 2, 0.0f), 2, 44100);
    EXPECT_EQ(clip.SampleFrames(), 44100);
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

TEST_F(AudioClipTest, ClipsThatCannotBeSoundsAreRefused) {
    EXPECT_THROW(AudioClip("none", {0.0f}, 0), std::invalid_argument);
    EXPECT_THROW(AudioClip("surround", std::vector<float>(6, 0.0f), 3), std::invalid_argument);
    EXPECT_THROW(AudioClip("half frame", std::vector<float>(3, 0.0f), 2), std::invalid_argument);
    EXPECT_THROW(AudioClip("no rate", {0.0f}, 1, 0), std::invalid_argument);
}

void WriteWav(const std::filesystem::path& file, int frames, int channels, int rate) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    const std::vector<float> samples(static_cast<std::size_t>(frames * channels), 0.25f);
    sf_writef_float(sound, samples.data(), frames);
    sf_close(sound);
}

TEST_F(AudioClipTest, EveryClipOfAResourceFolderLoadsAndUnreadableFilesAreSkipped) {
    TempDir resources;
    WriteWav(resources / "Music/Track A.wav", 22050, 2, 44100);
    WriteWav(resources / "Music/Deep/Track B.wav", 11025, 1, 22050);
    std::ofstream(resources / "Music/Broken.wav") << "not a sound";
    setenv("VELMORA_RESOURCES_DIR", resources.Path().c_str(), 1);
    engine::Resources::Reset();
    int warnings = 0;
    engine::Subscription watching = engine::Log::MessageLogged().Subscribe(
        [&warnings](engine::LogType type, const std::string&) { warnings += type == engine::LogType::Warning; });

    const std::vector<std::shared_ptr<AudioClip>> clips = engine::Resources::LoadAll<AudioClip>("Music");

    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->Name(), "Track B");
    EXPECT_FLOAT_EQ(clips[0]->Length(), 0.5f);
    EXPECT_EQ(clips[1]->Name(), "Track A");
    EXPECT_EQ(clips[1]->Channels(), 2);
    EXPECT_FLOAT_EQ(clips[1]->Length(), 0.5f);
    EXPECT_GE(warnings, 1) << "the broken file is reported";
    engine::Resources::Reset();
}

} // namespace
} // namespace velmora::test
