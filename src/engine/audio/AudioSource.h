#pragma once

#include "engine/audio/AudioRolloff.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// A voice: plays one clip at its game object's position. A 2D voice (spatial blend 0) sounds the same wherever it
/// is; a 3D voice (blend 1) fades with distance by its roll-off and is panned by its direction from the listener;
/// blends in between mix the two. Voices never apply a Doppler shift. Only a limited number of voices sound at once
/// (AudioSystem::MaxVoices): a voice that starts when all are taken replaces the least important one sounding
/// (highest priority number, the oldest among equals) if that one is no more important than itself, else it stays
/// silent. A voice never starts by itself, stops when disabled, and stops at the end of its clip unless it loops.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// Changing the clip stops the voice.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// 0..1, clamped; default 1.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// Playback speed and pitch factor, clamped to 0.01..3; default 1.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    /// 0 (2D) to 1 (3D), clamped; default 0.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    AudioRolloffMode RolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode);
    /// Metres; default 1 and 500. Negative values count as 0.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float metres);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float metres);
    /// 0 (most important) to 256 (least), clamped; default 128.
    int Priority() const { return _priority; }
    void SetPriority(int priority);
    /// Keeps sounding while the listener is paused (music, interface sounds).
    bool IgnoreListenerPause() const { return _ignoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore);

    /// Starts the clip from its beginning (again, if it was playing). Nothing happens without a clip, for an empty
    /// clip, or when every voice is taken by a more important one; playing a disabled voice logs a warning.
    void Play();
    /// Fires `clip` once, over whatever the voice plays, at `volumeScale` × the voice's volume and at the voice's
    /// pitch of this moment, on a device voice of its own that the clip's end frees; several may overlap. Nothing
    /// happens without a clip, for an empty clip, or when every voice is taken by a more important one; a disabled
    /// voice logs a warning. Stop, Pause and UnPause act on these one-shots too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    /// One-shots still sounding or held.
    int OneShotCount() const;
    /// Stops and rewinds to the start, one-shots included.
    void Stop();
    /// Holds the voice and its one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// True while held by Pause.
    bool IsPaused() const { return _paused; }
    /// The voice's own clip sounds now (false while paused or stopped; one-shots do not count).
    bool IsPlaying() const { return _voice >= 0 && !_paused; }
    /// Playback position in seconds within the clip.
    float Time() const { return _time; }
    /// Moves the playback position (clamped into the clip).
    void SetTime(float seconds);
    /// The gain the voice was last given: volume × spatial fade × listener volume; 0 while not sounding.
    float AudibleVolume() const { return _audibleVolume; }

    void OnDisable() override;

private:
    friend class AudioSystem;

    /// Gives the changed settings to a sounding voice at once.
    void Refresh();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    float _spatialBlend = 0.0f;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    int _priority = 128;
    bool _ignoreListenerPause = false;

    int _voice = -1; // the sound device's voice, while playing or paused
    bool _paused = false;
    float _time = 0.0f;
    float _audibleVolume = 0.0f;
    int _startedFrame = -1;
    std::uint64_t _startOrder = 0;
};

} // namespace engine
