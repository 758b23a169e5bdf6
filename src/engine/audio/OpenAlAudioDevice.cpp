/*
 * Plays the audio system's voices through OpenAL, creating one source per voice number on first
 * use and one buffer per clip on first play. OpenOpenAlDevice opens the device and makes its
 * context current before constructing the object, as the AL calls depend on it. Start joins a
 * source to a clip's buffer, and Update sends gain, pitch, loop and direction. Buffers belong to
 * their clips, while the device holds weak references so that it can delete the remaining ones
 * when it closes. A source or buffer that cannot be had leaves the voice silent.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

/// A clip's data on the device, kept with the clip. The device zeroes `id` when it closes first.
struct ClipBuffer {
    ALuint id = 0;
    // Compared only as an address, to tell whether the buffer was made by the device now asking
    // for it.
    const void* owner = nullptr;

    ~ClipBuffer() {
        if (id != 0) {
            alDeleteBuffers(1, &id);
        }
    }
};

// Scales to 16 bits symmetrically: 1 becomes 32767, -1 becomes -32767 and 0.5 becomes 16384. NaN
// and infinities turn into silence, because clamping would not remove a NaN and rounding one has
// no defined result.
std::vector<ALshort> ToPcm16(const std::vector<float>& samples) {
    std::vector<ALshort> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        return static_cast<ALshort>(std::lround(clamped * 32767.0f));
    });
    return pcm;
}

class OpenAlAudioDevice final : public AudioDevice {
public:
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        // Voices are mixed in the listener's frame with our own roll-off: OpenAL only pans and plays.
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
        alListenerf(AL_GAIN, 1.0f);
    }

    // Sources go first, since OpenAL refuses to delete a buffer still attached to one. The context
    // has to stay current until both are gone.
    ~OpenAlAudioDevice() override {
        for (ALuint source : _sources) {
            if (source != 0) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
        }
        for (const std::weak_ptr<ClipBuffer>& weak : _buffers) {
            if (std::shared_ptr<ClipBuffer> buffer = weak.lock()) {
                alDeleteBuffers(1, &buffer->id);
                // The clip may outlive the device; with a zero id, its destructor makes no AL call
                // after the context is gone.
                buffer->id = 0;
            }
        }
        // A context should not be current when it is destroyed, and the device can be closed only
        // after its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    AudioDeviceKind Kind() const override { return AudioDeviceKind::OpenAL; }

    void Start(int voice, const AudioClip& clip, float offsetSeconds, const VoiceMix& mix) override {
        const ALuint source = Source(voice);
        const ALuint buffer = Buffer(clip);
        if (source == 0 || buffer == 0) {
            return;
        }
        // OpenAL rejects a new buffer on a source that is playing or paused, so the voice is
        // stopped first.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
        // Applied before playing, so the first moments do not sound with the settings of the
        // voice's previous clip.
        Update(voice, mix);
        alSourcePlay(source);
    }

    void Update(int voice, const VoiceMix& mix) override {
        const ALuint source = Source(voice);
        if (source == 0) {
            return;
        }
        alSourcef(source, AL_GAIN, mix.gain);
        alSourcef(source, AL_PITCH, mix.pitch);
        alSourcei(source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
        // OpenAL's listener looks along -Z; ours along +Z.
        alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    }

    void SetPaused(int voice, bool paused) override {
        if (const ALuint source = Source(voice); source != 0) {
            // Playing a paused source continues from where it was held rather than from the
            // beginning.
            paused ? alSourcePause(source) : alSourcePlay(source);
        }
    }

    void Seek(int voice, float offsetSeconds) override {
        if (const ALuint source = Source(voice); source != 0) {
            alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
        }
    }

    void Stop(int voice) override {
        if (const ALuint source = Source(voice); source != 0) {
            alSourceStop(source);
            // Detaching the buffer allows it to be deleted once its clip goes away.
            alSourcei(source, AL_BUFFER, 0);
        }
    }

private:
    // Grows the table as needed and creates the source on first use. A return of 0 means none
    // could be had; the table entry then stays 0, so a later call tries again.
    ALuint Source(int voice) {
        const auto index = static_cast<std::size_t>(voice);
        if (index >= _sources.size()) {
            _sources.resize(index + 1, 0);
        }
        if (_sources[index] == 0) {
            // Clears any older error, so the check below speaks only for the creation of this
            // source.
            alGetError();
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) {
                WarnOnce("OpenAL has no more voices; some sounds stay silent.");
                return 0;
            }
            // Positions are taken relative to the listener, which matches the mix direction
            // already being in the listener's frame.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            _sources[index] = source;
        }
        return _sources[index];
    }

    // Returns the clip's cached buffer if this device made it and it still exists, otherwise
    // uploads the samples anew. A buffer left by a device closed earlier fails the test and is
    // replaced.
    ALuint Buffer(const AudioClip& clip) {
        std::shared_ptr<void>& data = AudioClipAccess::DeviceData(clip);
        if (auto existing = std::static_pointer_cast<ClipBuffer>(data);
            existing && existing->owner == this && existing->id != 0) {
            return existing->id;
        }
        auto buffer = std::make_shared<ClipBuffer>();
        buffer->owner = this;
        alGetError();
        alGenBuffers(1, &buffer->id);
        const std::vector<ALshort> pcm = ToPcm16(clip.Samples());
        // The size is in bytes: 88200 samples take 176400. OpenAL copies the data, so the
        // temporary vector may go afterwards.
        alBufferData(buffer->id, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.Frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("OpenAL refused the sound clip '" + clip.Name() + "'; it stays silent.");
            // The local buffer object deletes its id on the way out. Nothing is cached, so the
            // next start tries the upload again.
            return 0;
        }
        // Drops entries whose clips are gone, so the list does not grow as clips come and go.
        std::erase_if(_buffers, [](const std::weak_ptr<ClipBuffer>& weak) { return weak.expired(); });
        _buffers.push_back(buffer);
        // The clip now holds the owning reference, and the buffer lives as long as it does unless
        // the device closes first.
        data = buffer;
        return buffer->id;
    }

    // Limits the message to one per device, because Update asks for the source every frame and
    // would repeat it.
    void WarnOnce(const char* message) {
        if (!_warned) {
            _warned = true;
            Log::Warning(message);
        }
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::vector<ALuint> _sources;
    std::vector<std::weak_ptr<ClipBuffer>> _buffers;
    bool _warned = false;
};

} // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (device == nullptr) {
        Log::Warning("No sound device could be opened; audio runs on the null device.");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either failure ends here with everything opened so far released, the context before the
    // device it belongs to.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        Log::Warning("The sound device refused an audio context; audio runs on the null device.");
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("Sound device: ") + (name != nullptr ? name : "OpenAL"));
    // From here on the object owns both handles and closes them in its destructor.
    return std::make_unique<OpenAlAudioDevice>(device, context);
}

} // namespace engine
