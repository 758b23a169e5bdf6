// Clips from sound files through libsndfile, and their registration as a resource type.
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <sndfile.h>

namespace engine {

// Decodes the whole file into memory as interleaved floats. The buffer is sized in samples, not
// frames: 44100 stereo frames need 88200 floats. Failure is a logged warning and a null clip, not
// an exception.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    // libsndfile wants the format field zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        // With no handle to ask, a null argument makes libsndfile report why the last open failed.
        Log::Warning("Cannot read the sound file " + file.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    // A negative frame count must stop here, because the cast to size_t below would turn it into a
    // huge allocation.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        Log::Warning("Sound file " + file.string() + " is not mono or stereo; it is not loaded.");
        sf_close(sound);
        return nullptr;
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
    // The header may promise more frames than could be decoded, so the tail that was not filled is
    // cut off.
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    return std::make_shared<AudioClip>(file.stem().string(), std::move(samples), info.channels, info.samplerate);
}

void AudioClip::RegisterResourceLoader() {
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg", ".flac"}, &AudioClip::LoadFile);
}

} // namespace engine
