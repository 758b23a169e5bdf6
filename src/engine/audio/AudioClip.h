#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Sound data held in memory: interleaved float samples (-1..1), mono or stereo, at a sample rate. Shared by the
/// voices that play it; the sound device's copy is released with the clip.
class AudioClip {
public:
    /// The rate of clips the game synthesises, in samples per second.
    static constexpr int GeneratedFrequency = 22050;

    /// A clip of `samples` (interleaved frames of `channels` samples). Throws std::invalid_argument for other than 1
    /// or 2 channels, a rate of 0 or less, or a sample count that is not whole frames.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int frequency = GeneratedFrequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Reads a WAV, OGG or FLAC file (libsndfile), named after the file's stem. Returns nullptr and logs a warning
    /// when the file cannot be read or has more than two channels.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    /// Lets Resources load clips by path from ".wav", ".ogg" and ".flac" files (so Resources::LoadAll<AudioClip>
    /// loads every clip of a folder).
    static void RegisterResourceLoader();

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    /// Samples per second.
    int Frequency() const { return _frequency; }
    /// Samples per channel.
    int SampleFrames() const { return static_cast<int>(_samples.size()) / _channels; }
    /// Length in seconds.
    float Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(_frequency); }
    /// Interleaved samples.
    const std::vector<float>& Samples() const { return _samples; }

private:
    friend struct AudioClipAccess;

    std::string _name;
    std::vector<float> _samples;
    int _channels;
    int _frequency;
    /// The sound device's copy, owned by the clip so it goes when the clip goes.
    mutable std::shared_ptr<void> _deviceData;
};

} // namespace engine
