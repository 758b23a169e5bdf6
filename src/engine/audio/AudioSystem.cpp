/*
 * Shares a fixed number of device voices among the sources and keeps playback time itself, so that
 * positions do not depend on the device. A start request takes a slot through TakeSlot, records
 * its owner, computes a mix from the source and the current listener, and passes it to the device.
 * Once per frame Mix measures real time, advances what is not held, frees what has ended and sends
 * fresh mixes. All of this works on one shared state object, where slot numbers double as device
 * voice numbers. Starting a sound initializes the system if needed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

/// A clip a voice fired and forgot: it sounds on a device voice of its own at the voice's place, with the pitch the
/// voice had when it started, until the clip ends.
struct OneShot {
    // Shared ownership keeps the clip alive until the shot ends, even if the caller drops it at
    // once.
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    float time = 0.0f;
    int startedFrame = -1;
    // Drawn from the same counter as the sources' own start order, so the ages of shots and
    // ordinary voices can be compared.
    std::uint64_t startOrder = 0;
};

// The voices and shots vectors run in parallel and must stay the same length. A null owner means a
// free slot; an owner without a shot means that owner's _voice equals the slot; an owner with a
// shot means a one-shot, and the owner's _voice points elsewhere or is -1. The device is the null
// one from the start, so calls through it need no check.
struct AudioState {
    bool initialized = false;
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    /// The owner of each device voice (null: free), and the one-shot it plays when it is not the owner's own voice.
    std::vector<AudioSource*> voices = std::vector<AudioSource*>(AudioSystem::DefaultMaxVoices, nullptr);
    std::vector<std::optional<OneShot>> shots = std::vector<std::optional<OneShot>>(AudioSystem::DefaultMaxVoices);
    double dspTime = 0.0;
    // Real time at the previous mix; the difference to the current time is what Mix adds to the
    // clock and positions.
    double lastRealtime = 0.0;
    std::uint64_t startCount = 0;
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    Subscription mixHook;
};

// Built on first use, so components can register no matter in which order static objects are
// constructed.
AudioState& State() {
    static AudioState state;
    return state;
}

bool Headless() {
    const char* value = std::getenv("VELMORA_HEADLESS");
    // Only the exact value 1 counts; an unset variable or any other text leaves sound on.
    return value != nullptr && std::string(value) == "1";
}

struct ListenerPose {
    Vector3 position{0.0f};
    Quaternion rotation = Quat::Identity;
};

// Takes listeners in order of registration, so an older one that is enabled again wins back over a
// newer one. The pose is read afresh at each call, not cached.
ListenerPose CurrentListener() {
    for (AudioListener* listener : State().listeners) {
        if (listener->IsActiveAndEnabled()) {
            return ListenerPose{listener->GetTransform().Position(), listener->GetTransform().Rotation()};
        }
    }
    return {};
}

// Computes gain and direction from the listener's point of view. For volume 0.5, blend 0.5, a fade
// of 0.25 and listener volume 1, the gain is 0.5 × (0.5 + 0.5 × 0.25) = 0.3125. Pause is not
// considered here; AudibleGain and the device's own pause deal with that.
VoiceMix MixOf(const AudioSource& source, const ListenerPose& listener) {
    VoiceMix mix;
    mix.pitch = source.Pitch();
    mix.loop = source.Loop();
    const float blend = source.SpatialBlend();
    // The inverse rotation turns the world offset into the listener's frame: a sound to the east
    // of a listener facing east comes out as straight ahead.
    const Vector3 relative = Quat::Inverse(listener.rotation) * (source.GetTransform().Position() - listener.position);
    const float distance = glm::length(relative);
    const float fade = RolloffAttenuation(source.RolloffMode(), source.MinDistance(), source.MaxDistance(), distance);
    mix.gain = source.Volume() * ((1.0f - blend) + blend * fade) * State().listenerVolume;
    const Vector3 ahead{0.0f, 0.0f, 1.0f};
    // A source practically on top of the listener has no usable direction, and dividing by its
    // distance could give NaN.
    const Vector3 toward = distance > 1e-4f ? relative / distance : ahead;
    const Vector3 panned = ahead + (toward - ahead) * blend;
    // The blended vector can vanish: for a sound directly behind at blend 0.5, ahead and its
    // opposite cancel to zero, which cannot be normalized.
    mix.direction = glm::length(panned) > 1e-4f ? glm::normalize(panned) : ahead;
    return mix;
}

/// Voices hold while the listener is paused, unless they ignore that.
bool HeldByListener(const AudioSource& source) {
    return State().listenerPaused && !source.IgnoreListenerPause();
}

// The value reported to callers, zero while the voice is held. The device still receives the full
// gain, so nothing has to be restored on resuming.
float AudibleGain(const AudioSource& source, const VoiceMix& mix) {
    return source.IsPlaying() && !HeldByListener(source) ? mix.gain : 0.0f;
}

// Position, volume and blend follow the owner as it changes, while the pitch stays as it was at
// the start. Looping is switched off even for a looping owner, or the shot would repeat on the
// device until its time ran out.
VoiceMix ShotMix(const AudioSource& owner, const OneShot& shot, const ListenerPose& listener) {
    VoiceMix mix = MixOf(owner, listener);
    mix.gain *= shot.volumeScale;
    mix.pitch = shot.pitch;
    mix.loop = false;
    return mix;
}

void FreeShot(std::size_t slot) {
    AudioState& state = State();
    // The device lets go of the clip before the reset below, which may drop the last reference to
    // it.
    state.device->Stop(static_cast<int>(slot));
    state.voices[slot] = nullptr;
    state.shots[slot].reset();
}

} // namespace

void AudioSystem::Initialize() {
    Initialize(Headless() ? AudioDeviceKind::Null : AudioDeviceKind::OpenAL);
}

// The first call decides the device; a later call asking for another kind changes nothing until
// Reset.
void AudioSystem::Initialize(AudioDeviceKind preferred) {
    AudioState& state = State();
    if (state.initialized) {
        return;
    }
    state.initialized = true;
    AudioClip::RegisterResourceLoader();
    if (preferred == AudioDeviceKind::OpenAL) {
        // If opening fails, the null device already in the state simply stays in place.
        if (std::unique_ptr<AudioDevice> openAl = OpenOpenAlDevice()) {
            state.device = std::move(openAl);
        }
    }
    // Without this, the first mix would add all the time since program start to the audio clock.
    state.lastRealtime = Time::realtimeSinceStartup();
    state.mixHook = PlayerLoop::AddHook(FramePhase::AfterAllUpdates, [] { Mix(); });
}

bool AudioSystem::IsInitialized() {
    return State().initialized;
}

// Sources are stopped while the old device and slots still exist, so none keeps a voice number
// into the new state. Audio is then uninitialized until Initialize is called or a sound is
// started.
void AudioSystem::Reset() {
    AudioState& state = State();
    for (AudioSource* source : state.sources) {
        StopVoiceOf(*source);
    }
    // Components register only in their constructors, so the lists of living ones have to be
    // carried across the replacement of the state.
    std::vector<AudioSource*> sources = std::move(state.sources);
    std::vector<AudioListener*> listeners = std::move(state.listeners);
    state = AudioState{};
    state.sources = std::move(sources);
    state.listeners = std::move(listeners);
}

AudioDeviceKind AudioSystem::DeviceKind() {
    return State().device->Kind();
}

double AudioSystem::DspTime() {
    return State().dspTime;
}

int AudioSystem::MaxVoices() {
    return static_cast<int>(State().voices.size());
}

// Both vectors are rebuilt, which would strand the voice numbers held by sources; hence the demand
// that no slot is taken.
void AudioSystem::SetMaxVoices(int count) {
    if (count < 1 || count > 256) {
        throw std::invalid_argument("The voice count must be 1 to 256.");
    }
    if (ActiveVoiceCount() > 0) {
        throw std::logic_error("The voice count can change only while no voice plays.");
    }
    State().voices.assign(static_cast<std::size_t>(count), nullptr);
    State().shots.assign(static_cast<std::size_t>(count), std::nullopt);
}

// Paused voices count, and so does each one-shot: a source playing its clip and two one-shots
// counts as three.
int AudioSystem::ActiveVoiceCount() {
    const std::vector<AudioSource*>& voices = State().voices;
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](AudioSource* v) { return v != nullptr; }));
}

void AudioSystem::Register(AudioSource& source) {
    State().sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    // Clears the slots that name this source first; otherwise Mix would follow a pointer to a
    // destroyed object.
    StopVoiceOf(source);
    std::erase(State().sources, &source);
}

void AudioSystem::Register(AudioListener& listener) {
    State().listeners.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase(State().listeners, &listener);
}

// The slot must be taken, because an owner is assumed. The shot is tested first since its owner
// may have its own voice in another slot, which must not be stopped by mistake.
void AudioSystem::FreeSlot(int slot) {
    AudioState& state = State();
    const auto index = static_cast<std::size_t>(slot);
    if (state.shots[index]) {
        FreeShot(index);
    } else {
        StopVoice(*state.voices[index]);
    }
}

// The slot is returned empty but not reserved, so the caller must enter an owner before anything
// else asks for one. With all slots taken at priorities 10, 200 and 200, a request at 128 replaces
// the older 200, while a request at 250 gets -1.
int AudioSystem::TakeSlot(int priority) {
    AudioState& state = State();
    auto free = std::find(state.voices.begin(), state.voices.end(), nullptr);
    if (free != state.voices.end()) {
        return static_cast<int>(free - state.voices.begin());
    }
    // Every voice is taken: the least important one sounding gives way, the oldest among equals.
    const auto order = [&state](std::size_t slot) {
        return state.shots[slot] ? state.shots[slot]->startOrder : state.voices[slot]->_startOrder;
    };
    std::size_t victim = 0;
    for (std::size_t slot = 1; slot < state.voices.size(); ++slot) {
        const int a = state.voices[victim]->_priority;
        const int b = state.voices[slot]->_priority;
        if (b > a || (b == a && order(slot) < order(victim))) {
            victim = slot;
        }
    }
    // Only a strictly more important victim refuses; at equal priority the newcomer wins.
    if (state.voices[victim]->_priority < priority) {
        return -1;
    }
    FreeSlot(static_cast<int>(victim));
    return static_cast<int>(victim);
}

bool AudioSystem::StartVoice(AudioSource& source) {
    Initialize();
    AudioState& state = State();
    // A source that already has a slot restarts in it, so playing again does not displace another
    // sound.
    if (source._voice < 0) {
        const int slot = TakeSlot(source._priority);
        if (slot < 0) {
            return false;
        }
        state.voices[static_cast<std::size_t>(slot)] = &source;
        source._voice = slot;
    }
    source._paused = false;
    source._time = 0.0f;
    source._startedFrame = Time::frameCount();
    // A restart also makes the voice the newest, and so the last of its priority to be replaced.
    source._startOrder = ++state.startCount;
    const VoiceMix mix = MixOf(source, CurrentListener());
    // Relies on the voice number and pause flag set above; before that, the source would not count
    // as playing and the result would be 0.
    source._audibleVolume = AudibleGain(source, mix);
    state.device->Start(source._voice, *source._clip, 0.0f, mix);
    // The device begins to play on Start, so a voice begun during the listener's pause is held
    // right afterwards. It keeps its slot and waits at position 0.
    if (HeldByListener(source)) {
        state.device->SetPaused(source._voice, true);
    }
    return true;
}

bool AudioSystem::StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    Initialize();
    AudioState& state = State();
    // Each shot asks for a slot of its own, even if the source already holds some, and competes at
    // the source's priority.
    const int slot = TakeSlot(source._priority);
    if (slot < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(slot);
    OneShot shot{std::move(clip),    std::max(volumeScale, 0.0f), source._pitch, 0.0f,
                 Time::frameCount(), ++state.startCount};
    state.voices[index] = &source;
    // The device is started from the local shot because the next line moves it away, leaving its
    // clip pointer empty.
    state.device->Start(slot, *shot.clip, 0.0f, ShotMix(source, shot, CurrentListener()));
    state.shots[index] = std::move(shot);
    // A shot fired from a paused source begins held and goes on with the rest when the source is
    // resumed.
    if (source._paused || HeldByListener(source)) {
        state.device->SetPaused(slot, true);
    }
    return true;
}

int AudioSystem::OneShotCount(const AudioSource& source) {
    const AudioState& state = State();
    int count = 0;
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        count += state.voices[slot] == &source && state.shots[slot] ? 1 : 0;
    }
    return count;
}

// Shots have to be found by scanning the slots, since the source stores only the number of its own
// voice.
void AudioSystem::StopVoiceOf(AudioSource& source) {
    AudioState& state = State();
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        if (state.voices[slot] == &source && state.shots[slot]) {
            FreeShot(slot);
        }
    }
    if (source._voice >= 0) {
        StopVoice(source);
    }
    // StopVoice clears the flag too, but a source that held only one-shots does not pass through
    // it.
    source._paused = false;
}

// Needs a source that holds a voice, since its number is used as an index. Its one-shots in other
// slots play on.
void AudioSystem::StopVoice(AudioSource& source) {
    AudioState& state = State();
    state.device->Stop(source._voice);
    state.voices[static_cast<std::size_t>(source._voice)] = nullptr;
    source._voice = -1;
    source._paused = false;
    source._time = 0.0f;
    source._audibleVolume = 0.0f;
}

void AudioSystem::PauseVoice(AudioSource& source, bool paused) {
    AudioState& state = State();
    source._paused = paused;
    // Both kinds of pause are combined: resuming a source while the listener is paused clears its
    // flag but leaves the device voice held.
    const bool held = paused || HeldByListener(source);
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        if (state.voices[slot] == &source && (state.shots[slot] || static_cast<int>(slot) == source._voice)) {
            state.device->SetPaused(static_cast<int>(slot), held);
        }
    }
}

void AudioSystem::SeekVoice(AudioSource& source) {
    State().device->Seek(source._voice, source._time);
}

void AudioSystem::RefreshVoice(AudioSource& source) {
    const VoiceMix mix = MixOf(source, CurrentListener());
    source._audibleVolume = AudibleGain(source, mix);
    State().device->Update(source._voice, mix);
}

float AudioSystem::ListenerVolume() {
    return State().listenerVolume;
}

void AudioSystem::SetListenerVolume(float volume) {
    AudioState& state = State();
    state.listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    const ListenerPose listener = CurrentListener();
    // Goes to the device at once instead of waiting for the next mix. Shots need their own path
    // because RefreshVoice addresses only the source's own voice.
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        if (state.shots[slot]) {
            state.device->Update(static_cast<int>(slot), ShotMix(*state.voices[slot], *state.shots[slot], listener));
        } else if (state.voices[slot] != nullptr) {
            RefreshVoice(*state.voices[slot]);
        }
    }
}

bool AudioSystem::ListenerPaused() {
    return State().listenerPaused;
}

void AudioSystem::SetListenerPaused(bool paused) {
    AudioState& state = State();
    if (state.listenerPaused == paused) {
        return;
    }
    state.listenerPaused = paused;
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        AudioSource* source = state.voices[slot];
        // A source paused on its own must stay held when the listener resumes, and one that
        // ignores the listener is not touched either way.
        if (source == nullptr || source->_paused || source->IgnoreListenerPause()) {
            continue;
        }
        state.device->SetPaused(static_cast<int>(slot), state.listenerPaused);
        // Brings the reported audible volume into line with the new pause state; shots have no
        // such value.
        if (!state.shots[slot]) {
            RefreshVoice(*source);
        }
    }
}

// Handles one-shots first and ordinary voices second, with one time step and one listener pose for
// both. Held voices do not advance but still receive their mix, so they resume with current volume
// and direction.
void AudioSystem::Mix() {
    AudioState& state = State();
    const double now = Time::realtimeSinceStartup();
    // A clock that steps back counts as no time passed, so positions never run in reverse.
    const double elapsed = std::max(0.0, now - state.lastRealtime);
    state.lastRealtime = now;
    state.dspTime += elapsed;
    const ListenerPose listener = CurrentListener();
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        if (!state.shots[slot]) {
            continue;
        }
        AudioSource& owner = *state.voices[slot];
        OneShot& shot = *state.shots[slot];
        // The elapsed time reaches back to the previous mix, before a shot fired this frame
        // existed, so its time starts to count with the next frame.
        if (!owner._paused && !HeldByListener(owner) && shot.startedFrame != Time::frameCount()) {
            // Time is measured within the clip: half a second at pitch 2 moves it one second on.
            shot.time += static_cast<float>(elapsed) * shot.pitch;
            if (shot.time >= shot.clip->Length()) {
                // Frees the slot and destroys the shot, so the reference to it must not be used
                // after this.
                FreeShot(slot);
                continue;
            }
        }
        state.device->Update(static_cast<int>(slot), ShotMix(owner, shot, listener));
    }
    for (std::size_t slot = 0; slot < state.voices.size(); ++slot) {
        AudioSource* source = state.voices[slot];
        if (source == nullptr || state.shots[slot]) {
            continue;
        }
        const bool advances =
            !source->_paused && !HeldByListener(*source) && source->_startedFrame != Time::frameCount();
        if (advances) {
            // A source in a slot has a clip, because playing requires one and changing it stops
            // the voice first.
            const float length = source->_clip->Length();
            source->_time += static_cast<float>(elapsed) * source->_pitch;
            if (source->_time >= length) {
                if (!source->_loop) {
                    StopVoice(*source);
                    continue;
                }
                // Keeps the overshoot, even across several rounds: 5.5 seconds in a 2-second clip
                // becomes 1.5. The device is not told to seek, since it loops by itself.
                source->_time = std::fmod(source->_time, length);
            }
        }
        const VoiceMix mix = MixOf(*source, listener);
        source->_audibleVolume = AudibleGain(*source, mix);
        state.device->Update(source->_voice, mix);
    }
}

} // namespace engine
