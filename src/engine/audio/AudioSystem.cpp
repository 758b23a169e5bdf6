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
#include <stdexcept>
#include <string>

namespace engine {
namespace {

struct AudioState {
    bool initialized = false;
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::vector<AudioSource*> voices = std::vector<AudioSource*>(AudioSystem::DefaultMaxVoices, nullptr);
    double dspTime = 0.0;
    double lastRealtime = 0.0;
    std::uint64_t startCount = 0;
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    Subscription mixHook;
};

AudioState& State() {
    static AudioState state;
    return state;
}

bool Headless() {
    const char* value = std::getenv("VELMORA_HEADLESS");
    return value != nullptr && std::string(value) == "1";
}

struct ListenerPose {
    Vector3 position{0.0f};
    Quaternion rotation = Quat::Identity;
};

ListenerPose CurrentListener() {
    for (AudioListener* listener : State().listeners) {
        if (listener->IsActiveAndEnabled()) {
            return ListenerPose{listener->GetTransform().Position(), listener->GetTransform().Rotation()};
        }
    }
    return {};
}

VoiceMix MixOf(const AudioSource& source, const ListenerPose& listener) {
    VoiceMix mix;
    mix.pitch = source.Pitch();
    mix.loop = source.Loop();
    const float blend = source.SpatialBlend();
    const Vector3 relative = Quat::Inverse(listener.rotation) * (source.GetTransform().Position() - listener.position);
    const float distance = glm::length(relative);
    const float fade = RolloffAttenuation(source.RolloffMode(), source.MinDistance(), source.MaxDistance(), distance);
    mix.gain = source.Volume() * ((1.0f - blend) + blend * fade) * State().listenerVolume;
    const Vector3 ahead{0.0f, 0.0f, 1.0f};
    const Vector3 toward = distance > 1e-4f ? relative / distance : ahead;
    const Vector3 panned = ahead + (toward - ahead) * blend;
    mix.direction = glm::length(panned) > 1e-4f ? glm::normalize(panned) : ahead;
    return mix;
}

/// Voices hold while the listener is paused, unless they ignore that.
bool HeldByListener(const AudioSource& source) {
    return State().listenerPaused && !source.IgnoreListenerPause();
}

float AudibleGain(const AudioSource& source, const VoiceMix& mix) {
    return source.IsPlaying() && !HeldByListener(source) ? mix.gain : 0.0f;
}

} // namespace

void AudioSystem::Initialize() {
    Initialize(Headless() ? AudioDeviceKind::Null : AudioDeviceKind::OpenAL);
}

void AudioSystem::Initialize(AudioDeviceKind preferred) {
    AudioState& state = State();
    if (state.initialized) {
        return;
    }
    state.initialized = true;
    AudioClip::RegisterResourceLoader();
    if (preferred == AudioDeviceKind::OpenAL) {
        if (std::unique_ptr<AudioDevice> openAl = OpenOpenAlDevice()) {
            state.device = std::move(openAl);
        }
    }
    state.lastRealtime = Time::realtimeSinceStartup();
    state.mixHook = PlayerLoop::AddHook(FramePhase::AfterAllUpdates, [] { Mix(); });
}

bool AudioSystem::IsInitialized() {
    return State().initialized;
}

void AudioSystem::Reset() {
    AudioState& state = State();
    for (AudioSource* source : state.sources) {
        if (source->_voice >= 0) {
            StopVoice(*source);
        }
    }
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

void AudioSystem::SetMaxVoices(int count) {
    if (count < 1 || count > 256) {
        throw std::invalid_argument("The voice count must be 1 to 256.");
    }
    if (ActiveVoiceCount() > 0) {
        throw std::logic_error("The voice count can change only while no voice plays.");
    }
    State().voices.assign(static_cast<std::size_t>(count), nullptr);
}

int AudioSystem::ActiveVoiceCount() {
    const std::vector<AudioSource*>& voices = State().voices;
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](AudioSource* v) { return v != nullptr; }));
}

void AudioSystem::Register(AudioSource& source) {
    State().sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source._voice >= 0) {
        StopVoice(source);
    }
    std::erase(State().sources, &source);
}

void AudioSystem::Register(AudioListener& listener) {
    State().listeners.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase(State().listeners, &listener);
}

bool AudioSystem::StartVoice(AudioSource& source) {
    Initialize();
    AudioState& state = State();
    if (source._voice < 0) {
        auto free = std::find(state.voices.begin(), state.voices.end(), nullptr);
        if (free == state.voices.end()) {
            // Every voice is taken: the least important sounding voice gives way, the oldest among equals.
            auto victim =
                std::max_element(state.voices.begin(), state.voices.end(), [](AudioSource* a, AudioSource* b) {
                    return a->_priority != b->_priority ? a->_priority < b->_priority : a->_startOrder > b->_startOrder;
                });
            if ((*victim)->_priority < source._priority) {
                return false;
            }
            AudioSource& replaced = **victim;
            StopVoice(replaced);
            free = victim;
        }
        *free = &source;
        source._voice = static_cast<int>(free - state.voices.begin());
    }
    source._paused = false;
    source._time = 0.0f;
    source._startedFrame = Time::frameCount();
    source._startOrder = ++state.startCount;
    const VoiceMix mix = MixOf(source, CurrentListener());
    source._audibleVolume = AudibleGain(source, mix);
    state.device->Start(source._voice, *source._clip, 0.0f, mix);
    if (HeldByListener(source)) {
        state.device->SetPaused(source._voice, true);
    }
    return true;
}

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
    source._paused = paused;
    State().device->SetPaused(source._voice, paused || HeldByListener(source));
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
    for (AudioSource* source : state.voices) {
        if (source != nullptr) {
            RefreshVoice(*source);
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
    for (AudioSource* source : state.voices) {
        if (source != nullptr && !source->_paused && !source->IgnoreListenerPause()) {
            state.device->SetPaused(source->_voice, state.listenerPaused);
            RefreshVoice(*source);
        }
    }
}

void AudioSystem::Mix() {
    AudioState& state = State();
    const double now = Time::realtimeSinceStartup();
    const double elapsed = std::max(0.0, now - state.lastRealtime);
    state.lastRealtime = now;
    state.dspTime += elapsed;
    const ListenerPose listener = CurrentListener();
    for (AudioSource* source : std::vector<AudioSource*>(state.voices)) {
        if (source == nullptr) {
            continue;
        }
        const bool advances =
            !source->_paused && !HeldByListener(*source) && source->_startedFrame != Time::frameCount();
        if (advances) {
            const float length = source->_clip->Length();
            source->_time += static_cast<float>(elapsed) * source->_pitch;
            if (source->_time >= length) {
                if (!source->_loop) {
                    StopVoice(*source);
                    continue;
                }
                source->_time = std::fmod(source->_time, length);
            }
        }
        const VoiceMix mix = MixOf(*source, listener);
        source->_audibleVolume = AudibleGain(*source, mix);
        state.device->Update(source->_voice, mix);
    }
}

} // namespace engine
