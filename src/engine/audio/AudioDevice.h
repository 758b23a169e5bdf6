#pragma once

// Engine-internal: what the audio system asks of a sound device. Voices are numbered 0..MaxVoices-1.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Vector.h"

#include <memory>

namespace engine {

/// How one voice is to sound now.
struct VoiceMix {
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// Unit direction of the sound in the listener's frame (+X right, +Y up, +Z ahead); ahead for 2D voices.
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

/// A sound device. Devices follow the audio system's commands and keep no timing of their own.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioDeviceKind Kind() const = 0;
    /// Starts `clip` on `voice` at `offsetSeconds`, cutting off whatever it played.
    virtual void Start(int voice, const AudioClip& clip, float offsetSeconds, const VoiceMix& mix) = 0;
    virtual void Update(int voice, const VoiceMix& mix) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Seek(int voice, float offsetSeconds) = 0;
    /// Stops the voice and lets go of its clip.
    virtual void Stop(int voice) = 0;
};

/// Lets devices keep their copy of a clip's data with the clip.
struct AudioClipAccess {
    static std::shared_ptr<void>& DeviceData(const AudioClip& clip) { return clip._deviceData; }
};

/// The device for machines without sound: every command does nothing.
class NullAudioDevice final : public AudioDevice {
public:
    AudioDeviceKind Kind() const override { return AudioDeviceKind::Null; }
    void Start(int, const AudioClip&, float, const VoiceMix&) override {}
    void Update(int, const VoiceMix&) override {}
    void SetPaused(int, bool) override {}
    void Seek(int, float) override {}
    void Stop(int) override {}
};

/// Opens an OpenAL Soft device by name (nullptr: the default one); nullptr (and a logged reason) when it cannot.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(const char* deviceName = nullptr);

} // namespace engine
