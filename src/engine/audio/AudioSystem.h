#pragma once

#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

/// The kinds of sound device.
enum class AudioDeviceKind {
    /// No sound card (headless runs, CI): nothing is heard, but voices, playback positions and the clock run on.
    Null = 0,
    /// OpenAL Soft.
    OpenAL = 1,
};

/// The sound device, the audio clock and the voices. Voices keep their own playback positions, advanced each frame by
/// real time × pitch, so timing works the same on every device. Main thread only.
class AudioSystem {
public:
    static constexpr int DefaultMaxVoices = 32;

    /// Starts audio once: OpenAL Soft, or the null device when VELMORA_HEADLESS=1 or when no device opens (logged,
    /// never fatal); registers the clip loader and the per-frame mix (FramePhase::AfterAllUpdates). Later calls do
    /// nothing. Voices that play first start it themselves.
    static void Initialize();
    /// The same with the device asked for: OpenAL falls back to the null device when it cannot open.
    static void Initialize(AudioDeviceKind preferred);
    static bool IsInitialized();
    /// Stops every voice, closes the device and returns to the start state: clock 0, DefaultMaxVoices, listener
    /// volume 1 and not paused. Voice settings are kept.
    static void Reset();

    static AudioDeviceKind DeviceKind();
    /// Seconds on the audio clock: real time since Initialize, advanced once per frame.
    static double DspTime();
    /// How many voices sound at once.
    static int MaxVoices();
    /// 1..256 (std::invalid_argument otherwise); only while no voice plays (std::logic_error otherwise).
    static void SetMaxVoices(int count);
    /// Voices holding a place on the device now (playing or paused).
    static int ActiveVoiceCount();

private:
    friend class AudioListener;
    friend class AudioSource;

    static void Register(AudioSource& source);
    static void Unregister(AudioSource& source);
    static void Register(AudioListener& listener);
    static void Unregister(AudioListener& listener);
    static bool StartVoice(AudioSource& source);
    /// Fires `clip` on a device voice of its own at `source`'s place; false when every voice is more important.
    static bool StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    static int OneShotCount(const AudioSource& source);
    /// Stops the source's own voice and its one-shots.
    static void StopVoiceOf(AudioSource& source);
    /// A free device voice, taken from the least important one sounding when every one is held and that one is no
    /// more important than `priority`; -1 otherwise.
    static int TakeSlot(int priority);
    static void FreeSlot(int slot);
    static void StopVoice(AudioSource& source);
    static void PauseVoice(AudioSource& source, bool paused);
    static void SeekVoice(AudioSource& source);
    static void RefreshVoice(AudioSource& source);
    static float ListenerVolume();
    static void SetListenerVolume(float volume);
    static bool ListenerPaused();
    static void SetListenerPaused(bool paused);
    /// Advances the clock and the voices by the frame's real time and gives every voice its mix.
    static void Mix();
};

} // namespace engine
