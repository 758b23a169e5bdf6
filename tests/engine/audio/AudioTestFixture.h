#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

/// A clean engine with audio on the null device.
class AudioTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::AudioSystem::Reset();
        engine::AudioSystem::Initialize(engine::AudioDeviceKind::Null);
    }
    void TearDown() override {
        CoreTest::TearDown();
        engine::AudioSystem::Reset();
    }

    /// A mono sine tone of `seconds` at the generated-clip rate.
    static std::shared_ptr<engine::AudioClip> Tone(float seconds, std::string name = "tone") {
        const auto count = static_cast<std::size_t>(std::ceil(seconds * engine::AudioClip::GeneratedFrequency));
        std::vector<float> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) /
                                         engine::AudioClip::GeneratedFrequency);
        }
        return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples));
    }

    /// A voice on an object of its own, with `clip` set.
    static engine::AudioSource& Voice(std::shared_ptr<engine::AudioClip> clip, const std::string& name = "voice") {
        engine::AudioSource& source = engine::GameObject::Create(name).AddComponent<engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    static void Frame(double seconds) { engine::PlayerLoop::RunFrame(seconds); }
    static void Frames(int count, double seconds) { engine::PlayerLoop::RunFrames(count, seconds); }
};

} // namespace velmora::test
