/*
 * Takes over a clip's name and samples, and throws before construction completes if the format is
 * unusable.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _frequency(frequency) {
    if (channels < 1 || channels > 2) {
        throw std::invalid_argument("An audio clip has one or two channels.");
    }
    if (frequency <= 0) {
        throw std::invalid_argument("An audio clip needs a positive sample rate.");
    }
    // The channel check must come first, as zero channels would divide by zero here. Five stereo
    // samples throw; an empty list passes.
    if (_samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("An audio clip holds whole frames of samples.");
    }
}

AudioClip::~AudioClip() = default;

} // namespace engine
