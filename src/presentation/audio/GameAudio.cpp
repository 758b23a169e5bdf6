// The player's set-up, its voices and the sound volumes.
#include "presentation/audio/GameAudio.h"

#include "presentation/audio/GameMusic.h"
#include "presentation/audio/SoundPaths.h"
#include "presentation/audio/StoredVolume.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <chrono>

namespace velmora {

namespace {

// The suction motor's share of the effects volume: with effects at 0.8 the motor plays at 0.4.
constexpr float MotorVolume = 0.5f;
constexpr double SettingsSaveDelaySeconds = 0.35;

std::shared_ptr<engine::AudioClip> LoadClip(const char* path) {
    return engine::Resources::Load<engine::AudioClip>(path);
}

// Paths that yield no clip are left out, so the result may be shorter than `paths` or empty.
// Callers index by the size of the result.
template <std::size_t N> std::vector<std::shared_ptr<engine::AudioClip>> LoadClips(const char* const (&paths)[N]) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const char* path : paths) {
        if (std::shared_ptr<engine::AudioClip> clip = LoadClip(path)) {
            clips.push_back(std::move(clip));
        }
    }
    return clips;
}

// The clock count is cut to an int; only its variation matters, so that the lightning sequence
// differs between instances.
int ClockSeed() {
    return static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

GameAudio::GameAudio() : _lightningRandom(ClockSeed()) {}

// Belongs before Initialize, which sizes `_voiceVolumes` to match this pool. The sources are held
// weakly, so a voice destroyed later reads as null.
void GameAudio::Configure(std::vector<engine::AudioSource*> sources, std::shared_ptr<engine::AudioClip> pickedUp,
                          std::shared_ptr<engine::AudioClip> burst, std::shared_ptr<engine::AudioClip> pileDrop,
                          std::shared_ptr<engine::AudioClip> buy) {
    _oneShotSources.assign(sources.begin(), sources.end());
    _coinPickedUp = std::move(pickedUp);
    _coinBurst = std::move(burst);
    _droppingCoinPile = std::move(pileDrop);
    _shopBuy = std::move(buy);
}

// Any of the three may be null: suction then leaves out that stage.
void GameAudio::ConfigureVacuum(std::shared_ptr<engine::AudioClip> start, std::shared_ptr<engine::AudioClip> active,
                                std::shared_ptr<engine::AudioClip> end) {
    _vacuumStart = std::move(start);
    _vacuumActive = std::move(active);
    _vacuumEnd = std::move(end);
}

void GameAudio::Initialize() {
    if (_initialized) {
        return;
    }
    _initialized = true;
    if (_oneShotSources.empty()) {
        for (engine::AudioSource* source : GetGameObject().GetComponentsInChildren<engine::AudioSource>(true)) {
            _oneShotSources.emplace_back(source);
        }
    }
    // Runs parallel to `_oneShotSources`: entry i holds the volume share last given to voice i,
    // before the effects volume is applied.
    _voiceVolumes.assign(_oneShotSources.size(), 1.0f);
    _masterVolume = StoredVolume(MasterVolumeKey, DefaultMasterVolume);
    _musicVolume = StoredVolume(MusicVolumeKey, DefaultMusicVolume);
    _effectsVolume = StoredVolume(EffectsVolumeKey, DefaultEffectsVolume);
    _chuteVolume = StoredVolume(ChuteVolumeKey, DefaultChuteVolume);
    if (!_magnetActive) {
        _magnetActive = LoadClip(SoundPaths::Magnet);
    }
    _proficiencyPoint = LoadClip(SoundPaths::ProficiencyPoint);
    _lightningClips = engine::Resources::LoadAll<engine::AudioClip>(SoundPaths::LightningFolder);
    _coinFootstep = LoadClip(SoundPaths::FootStepCoins);
    _stoneFootsteps = LoadClips(SoundPaths::StoneFootsteps);
    _magneticShoeClips = LoadClips(SoundPaths::MagneticShoes);
    ApplyVolumes();
}

// Pushes the loaded volumes to the listener, an existing motor and the music. One-shot and
// lightning voices get theirs when they start, and the chute volume is only kept for others to
// read.
void GameAudio::ApplyVolumes() {
    engine::AudioListener::SetVolume(_masterVolume);
    if (_vacuumSource != nullptr) {
        _vacuumSource->SetVolume(_effectsVolume * MotorVolume);
    }
    GameMusic::SetVolume(_musicVolume);
}

// The four setters share one path: clamp to 0..1, apply whatever sounds through this object, write
// the preference and put off the save.
void GameAudio::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    engine::AudioListener::SetVolume(_masterVolume);
    engine::PlayerPrefs::SetFloat(MasterVolumeKey, _masterVolume);
    MarkSettingsDirty();
}

void GameAudio::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    GameMusic::SetVolume(_musicVolume);
    engine::PlayerPrefs::SetFloat(MusicVolumeKey, _musicVolume);
    MarkSettingsDirty();
}

void GameAudio::SetEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = 0; i < _oneShotSources.size(); ++i) {
        if (engine::AudioSource* voice = _oneShotSources[i].Get()) {
            // Rescales a sounding voice by its own share. A clip started at 0.52 plays at 0.416
            // with effects at 0.8, and moves to 0.26 when effects drop to 0.5.
            voice->SetVolume(_effectsVolume * _voiceVolumes[i]);
        }
    }
    if (_vacuumSource != nullptr) {
        _vacuumSource->SetVolume(_effectsVolume * MotorVolume);
    }
    for (engine::AudioSource* voice : _lightningVoices) {
        if (voice != nullptr) {
            voice->SetVolume(_effectsVolume * LightningVolume);
        }
    }
    engine::PlayerPrefs::SetFloat(EffectsVolumeKey, _effectsVolume);
    MarkSettingsDirty();
}

void GameAudio::SetChuteVolume(float volume) {
    _chuteVolume = std::clamp(volume, 0.0f, 1.0f);
    engine::PlayerPrefs::SetFloat(ChuteVolumeKey, _chuteVolume);
    MarkSettingsDirty();
}

void GameAudio::MarkSettingsDirty() {
    // A dragged slider changes the volume every frame: the store is written once, after the last change.
    _settingsDirty = true;
    // Each change moves the deadline: changes at 10.0 and 10.2 s lead to one save from 10.55 s on.
    // Update does the saving, or OnDisable if that comes first.
    _settingsSaveTime = engine::Time::unscaledTime() + SettingsSaveDelaySeconds;
}

// Plays a clip on one voice of the pool, preferring an idle one. A null clip or an empty pool does
// nothing and leaves the rotation where it was.
void GameAudio::Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch, float volume) {
    Initialize();
    const std::size_t count = _oneShotSources.size();
    if (!clip || count == 0) {
        return;
    }
    std::size_t chosen = count;
    std::size_t firstExisting = count;
    // Searches once round the pool from `_nextSource`: with four voices and a start at 2 the order
    // is 2, 3, 0, 1. Destroyed voices are skipped, and the first existing one is noted in case all
    // are busy.
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (_nextSource + step) % count;
        const engine::AudioSource* voice = _oneShotSources[index].Get();
        if (voice == nullptr) {
            continue;
        }
        if (firstExisting == count) {
            firstExisting = index;
        }
        if (!voice->IsPlaying()) {
            chosen = index;
            break;
        }
    }
    // No voice is idle, so the first existing one is cut off for the new sound. If none exists
    // either, the sound is dropped.
    if (chosen == count) {
        chosen = firstExisting;
    }
    if (chosen == count) {
        return;
    }
    // The next search starts after this voice, so when all are busy the cuts move round the pool
    // instead of hitting the same voice each time.
    _nextSource = (chosen + 1) % count;
    engine::AudioSource& voice = *_oneShotSources[chosen].Get();
    voice.Stop();
    voice.SetPitch(pitch);
    // Kept so that SetEffectsVolume can rescale this voice while it plays.
    _voiceVolumes[chosen] = volume;
    voice.SetVolume(_effectsVolume * volume);
    voice.SetLoop(false);
    voice.SetClip(clip);
    voice.Play();
}

// Made on first use as a child object and then reused for both vacuum and magnet. It sounds the
// same everywhere, with no position.
engine::AudioSource& GameAudio::MotorVoice() {
    if (_vacuumSource == nullptr) {
        _vacuumSource = &GetGameObject().CreateChild("Vacuum Motor Audio").AddComponent<engine::AudioSource>();
        _vacuumSource->SetSpatialBlend(0.0f);
        // Needed at creation, because SetEffectsVolume passes over a motor that does not exist
        // yet.
        _vacuumSource->SetVolume(_effectsVolume * MotorVolume);
    }
    return *_vacuumSource;
}

// `index` must lie in 0..LightningVoiceCount - 1. The voice is made on first use with distance
// falloff; its volume, clip and pitch are set by PlayLightningBounce for each bounce.
engine::AudioSource& GameAudio::LightningVoice(int index) {
    // A reference to the array slot, so the new voice is stored there for later calls.
    engine::AudioSource*& voice = _lightningVoices[static_cast<std::size_t>(index)];
    if (voice == nullptr) {
        voice = &GetGameObject().CreateChild("Lightning bounce audio").AddComponent<engine::AudioSource>();
        voice->SetLoop(false);
        voice->SetSpatialBlend(1.0f);
        voice->SetRolloffMode(engine::AudioRolloffMode::Logarithmic);
        voice->SetMinDistance(1.5f);
        voice->SetMaxDistance(18.0f);
        voice->SetPriority(170);
    }
    return *voice;
}

// The hook captures `this`, so OnDisable must release it.
void GameAudio::OnEnable() {
    _afterAllUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { AfterAllUpdates(); });
}

void GameAudio::OnDisable() {
    _afterAllUpdates.Reset();
    // Writes a waiting change now instead of relying on a later Update to reach the deadline.
    if (_settingsDirty) {
        engine::PlayerPrefs::Save();
        _settingsDirty = false;
    }
    // Clears the suction state so that a start request after re-enabling counts as a change and
    // sounds again. Coins still waiting in the batch are dropped without a sound; one-shot voices
    // play on.
    _vacuumRunning = false;
    _vacuumLoopPending = false;
    _activeSuctionTool = ToolId::Hands;
    _pendingCollectionAmount = 0;
    if (_vacuumSource != nullptr) {
        _vacuumSource->Stop();
    }
    for (engine::AudioSource* voice : _lightningVoices) {
        if (voice != nullptr) {
            voice->Stop();
        }
    }
}

void GameAudio::Update() {
    // Moves from the start clip to the loop once the motor falls silent. Without a start clip the
    // motor is already silent, so the loop begins at the next update. The magnet never sets the
    // pending flag, as its hum loops from the start.
    if (_vacuumRunning && _vacuumLoopPending && (_vacuumSource == nullptr || !_vacuumSource->IsPlaying())) {
        _vacuumLoopPending = false;
        if (_vacuumActive) {
            engine::AudioSource& motor = MotorVoice();
            motor.SetClip(_vacuumActive);
            motor.SetLoop(true);
            motor.Play();
        }
    }
    // Unscaled time, as in MarkSettingsDirty, so a changed time scale does not hold up the save.
    if (_settingsDirty && engine::Time::unscaledTime() >= _settingsSaveTime) {
        engine::PlayerPrefs::Save();
        _settingsDirty = false;
    }
}

} // namespace velmora
