// OpenAL Soft itself. Without a sound card the default device does not open, so these cases ask OpenAL Soft for its
// own "null" output backend, which mixes without playing; where even that is missing they are skipped.
#include "AudioTestFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::test {
namespace {

using engine::AudioSystem;

class OpenAlDeviceTest : public AudioTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::AudioSystem::Reset();
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
};

TEST_F(OpenAlDeviceTest, ADeviceThatCannotOpenIsReportedAndGivesNoDevice) {
    std::vector<std::string> lines;
    engine::Subscription watching = engine::Log::MessageLogged().Subscribe(
        [&lines](engine::LogType, const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(engine::OpenOpenAlDevice("Velmora test: no such device"), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("null device"), std::string::npos);
}

TEST_F(OpenAlDeviceTest, VoicesPlayStealAndStopOnOpenAl) {
    AudioSystem::Initialize(engine::AudioDeviceKind::OpenAL);
    if (AudioSystem::DeviceKind() != engine::AudioDeviceKind::OpenAL) {
        GTEST_SKIP() << "OpenAL Soft has no output here, not even its null backend";
    }
    AudioSystem::Reset();
    AudioSystem::SetMaxVoices(2);
    AudioSystem::Initialize(engine::AudioDeviceKind::OpenAL);
    engine::AudioSource& first = Voice(Tone(0.5f), "first");
    engine::AudioSource& second = Voice(Tone(0.5f), "second");
    engine::AudioSource& third = Voice(Tone(1.0f), "third");
    second.SetSpatialBlend(1.0f);
    second.GetTransform().SetPosition(engine::Vector3{3.0f, 0.0f, 0.0f});
    first.Play();
    second.Play();
    third.Play();
    EXPECT_FALSE(first.IsPlaying());
    Frames(4, 0.125);
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_TRUE(third.IsPlaying());
    third.SetClip(Tone(2.0f, "replacement"));
    EXPECT_FALSE(third.IsPlaying()) << "a new clip stops the voice before the old clip goes";
    third.Play();
    AudioSystem::Reset();
    EXPECT_EQ(AudioSystem::DeviceKind(), engine::AudioDeviceKind::Null);
}

} // namespace
} // namespace velmora::test
