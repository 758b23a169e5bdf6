/*
 * Holds the settings and playback state of one voice and hands all device work to AudioSystem,
 * which writes the private voice number, pause flag and position back as a friend. Setters clamp
 * and store first, then push the change to the device if the source holds a voice. Playing checks
 * the component and clip here, before AudioSystem looks for a device voice. The constructor and
 * destructor keep the source in the system's list, so a source must not be moved in memory.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource() {
    AudioSystem::Register(*this);
}

AudioSource::~AudioSource() {
    AudioSystem::Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Stopping comes before the swap because the mix reads the clip's length through a sounding
    // source, and the device may still be playing the old data.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetPitch(float pitch) {
    // The lower bound keeps the playback position moving forward; a pitch of 0 or below would
    // never reach the clip's end.
    _pitch = std::clamp(pitch, 0.01f, 3.0f);
    Refresh();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    Refresh();
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetRolloffMode(AudioRolloffMode mode) {
    _rolloffMode = mode;
    Refresh();
}

void AudioSource::SetMinDistance(float metres) {
    _minDistance = std::max(metres, 0.0f);
    Refresh();
}

void AudioSource::SetMaxDistance(float metres) {
    _maxDistance = std::max(metres, 0.0f);
    Refresh();
}

void AudioSource::SetPriority(int priority) {
    // No refresh is needed: priority is not part of the device mix and is read only when voices
    // compete for a slot.
    _priority = std::clamp(priority, 0, 256);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    _ignoreListenerPause = ignore;
    if (_voice >= 0) {
        // Passing the unchanged pause flag makes PauseVoice work out afresh whether the listener's
        // pause holds this voice.
        AudioSystem::PauseVoice(*this, _paused);
        Refresh();
    }
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source.");
        return;
    }
    if (_clip == nullptr || _clip->SampleFrames() == 0) {
        return;
    }
    // Releases one-shots held by an earlier Pause; StartVoice clears the flag but restarts only
    // the source's own voice.
    UnPause();
    AudioSystem::StartVoice(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a one-shot on a disabled audio source.");
        return;
    }
    if (clip == nullptr || clip->SampleFrames() == 0) {
        return;
    }
    AudioSystem::StartOneShot(*this, std::move(clip), volumeScale);
}

int AudioSource::OneShotCount() const {
    return AudioSystem::OneShotCount(*this);
}

void AudioSource::Stop() {
    AudioSystem::StopVoiceOf(*this);
}

void AudioSource::Pause() {
    // A source with nothing sounding is not marked as paused, so Pause before Play has no effect.
    if (!_paused && (_voice >= 0 || OneShotCount() > 0)) {
        AudioSystem::PauseVoice(*this, true);
        Refresh();
    }
}

void AudioSource::UnPause() {
    if (_paused) {
        AudioSystem::PauseVoice(*this, false);
        Refresh();
    }
}

void AudioSource::SetTime(float seconds) {
    if (_clip == nullptr) {
        return;
    }
    // The inner maximum keeps the upper bound from going negative for an empty clip, since
    // std::clamp needs ordered bounds.
    _time = std::clamp(seconds, 0.0f, std::max(_clip->Length() - 1e-6f, 0.0f));
    if (_voice >= 0) {
        AudioSystem::SeekVoice(*this);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Refresh() {
    if (_voice >= 0) {
        AudioSystem::RefreshVoice(*this);
    }
}

} // namespace engine
