/*
 * Builds the rumble sample by sample from sine waves, shapes it with two fades and wraps the
 * result in a mono clip.
 */
#include "vault/VaultCurseRumble.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

std::vector<float> VaultCurseRumble::Samples() {
    constexpr double Rate = SampleRate;
    constexpr double Length = static_cast<double>(SampleCount) / Rate;
    std::vector<float> samples(SampleCount);
    // The tone's phase is summed sample by sample in double precision so the glide stays smooth over the whole clip.
    double phase = 0.0;
    for (int i = 0; i < SampleCount; ++i) {
        const double t = i / Rate;
        // The glide waits until 2.2 s and is complete at 6.2 s; at 4.2 s it is 0.5, a tone of 74
        // Hz.
        const double rise = std::clamp((t - 2.2) * 0.25, 0.0, 1.0);
        const double fadeIn = std::min(1.0, 2.0 * t);
        const double fadeOut = std::clamp((Length - t) * 1.4, 0.0, 1.0);
        phase += (47.0 + 54.0 * rise) * 2.0 * std::numbers::pi / Rate;
        const double hiss = 0.08 * std::sin(17.0 * t) * std::sin(t * (900.0 + 1400.0 * rise));
        const double tone = 0.42 * std::sin(phase) + 0.23 * std::sin(1.013 * phase) + 0.12 * std::sin(2.91 * phase);
        // The four amplitudes sum to 0.85 and the fades do not exceed 1, so no sample can clip.
        samples[static_cast<std::size_t>(i)] = static_cast<float>(fadeIn * fadeOut * (hiss + tone));
    }
    return samples;
}

std::shared_ptr<engine::AudioClip> VaultCurseRumble::CreateClip() {
    return std::make_shared<engine::AudioClip>(ClipName, Samples(), 1, SampleRate);
}

} // namespace velmora
