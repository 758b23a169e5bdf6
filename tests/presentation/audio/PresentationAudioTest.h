#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

/// A clean engine with audio on the null device, no resource generators, an empty preference store and a seeded
/// random source.
class PresentationAudioTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::AudioSystem::Reset();
        engine::AudioSystem::Initialize(engine::AudioDeviceKind::Null);
        engine::Resources::Reset();
        engine::Resources::ClearGenerators();
        engine::PlayerPrefs::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::Random::InitState(17);
    }
    void TearDown() override {
        CoreTest::TearDown();
        engine::AudioSystem::Reset();
        engine::Resources::ClearGenerators();
        engine::Resources::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Reset();
    }

    /// A mono clip of `seconds` of a quiet tone.
    static std::shared_ptr<engine::AudioClip> Clip(float seconds, std::string name = "clip") {
        std::vector<float> samples(static_cast<std::size_t>(seconds * engine::AudioClip::GeneratedFrequency), 0.25f);
        return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples));
    }

    /// Makes `path` answer with `clip`.
    static void Provide(const std::string& path, std::shared_ptr<engine::AudioClip> clip) {
        engine::Resources::RegisterGenerator<engine::AudioClip>(path, [clip] { return clip; });
    }

    /// The voices on `object` itself, in the order they were added.
    static std::vector<engine::AudioSource*> VoicesOn(const engine::GameObject& object) {
        return object.GetComponents<engine::AudioSource>();
    }

    static void Frame(double seconds) { engine::PlayerLoop::RunFrame(seconds); }
    static void Frames(int count, double seconds) { engine::PlayerLoop::RunFrames(count, seconds); }
};

} // namespace velmora::test
