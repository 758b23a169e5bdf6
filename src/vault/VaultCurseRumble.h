#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
} // namespace engine

namespace velmora {

/// The curse's rising rumble, synthesised in code: 7.8 s of mono at 22,050 samples a second, a low tone gliding from
/// 47 Hz to 101 Hz with two overtones and a wavering hiss, faded in over half a second and out over the last 0.7 s.
class VaultCurseRumble {
public:
    static constexpr const char* ClipName = "Vault curse — rising rumble";
    static constexpr int SampleRate = 22050;
    /// 7.8 s.
    static constexpr int SampleCount = 171990;

    /// Every sample of the rumble, -1..1.
    static std::vector<float> Samples();
    /// A new clip of `Samples`.
    static std::shared_ptr<engine::AudioClip> CreateClip();
};

} // namespace velmora
