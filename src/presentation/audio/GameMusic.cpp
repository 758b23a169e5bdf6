/*
 * Keeps music playing by handing tracks back and forth between two voices. Awake claims the shared
 * Instance pointer, loads and shuffles the playlist and starts the first track. Update then
 * watches the audio clock, starts the next track on the idle voice and swaps the voices' roles
 * once the fade completes. Levels during a fade come from ApplyVolumes, so a volume change fits in
 * at any moment.
 */
#include "presentation/audio/GameMusic.h"

#include "presentation/audio/GameAudio.h"
#include "presentation/audio/SoundPaths.h"
#include "presentation/audio/StoredVolume.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velmora {

namespace {

GameMusic* Instance = nullptr;

} // namespace

void GameMusic::SetVolume(float volume) {
    if (Instance != nullptr) {
        Instance->_musicVolume = std::clamp(volume, 0.0f, 1.0f);
        Instance->ApplyVolumes();
    }
}

void GameMusic::Reset() {
    Instance = nullptr;
}

void GameMusic::Bootstrap() {
    if (Instance == nullptr) {
        engine::GameObject::Create(ObjectName).AddComponent<GameMusic>();
    }
}

void GameMusic::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(GetGameObject());
        return;
    }
    Instance = this;
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    _musicVolume = StoredVolume(GameAudio::MusicVolumeKey, GameAudio::DefaultMusicVolume);
    _musicPlaylist = engine::Resources::LoadAll<engine::AudioClip>(SoundPaths::MusicFolder);
    // With no clips the active index stays -1, which makes Update and ApplyVolumes return at once.
    // Leaving here also keeps size() - 1 below from wrapping and StartNextTrack from dividing by
    // zero.
    if (_musicPlaylist.empty()) {
        return;
    }
    // Each slot from the last down swaps with one at or before it, which needs Range to leave out
    // its upper bound.
    for (std::size_t i = _musicPlaylist.size() - 1; i > 0; --i) {
        const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
        std::swap(_musicPlaylist[i], _musicPlaylist[j]);
    }
    for (std::size_t i = 0; i < _musicSources.size(); ++i) {
        engine::GameObject& child = GetGameObject().CreateChild("Music Audio " + std::to_string(i + 1));
        engine::AudioSource& voice = child.AddComponent<engine::AudioSource>();
        voice.SetLoop(false);
        voice.SetSpatialBlend(0.0f);
        voice.SetIgnoreListenerPause(true);
        voice.SetVolume(0.0f);
        _musicSources[i] = &voice;
    }
    _activeMusicSource = 0;
    StartNextTrack(*_musicSources[0]);
    _musicSources[0]->SetVolume(_musicVolume);
}

void GameMusic::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the pointer to the real player.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Needs a playlist that is not empty. The track index wraps, so the shuffled order repeats. The
// end time now describes this new track, even while the older one is still fading out.
void GameMusic::StartNextTrack(engine::AudioSource& voice) {
    const std::shared_ptr<engine::AudioClip>& clip = _musicPlaylist[_nextMusicTrack];
    _nextMusicTrack = (_nextMusicTrack + 1) % _musicPlaylist.size();
    voice.SetClip(clip);
    voice.Play();
    _activeTrackEndTime = engine::AudioSystem::DspTime() + clip->Length();
}

void GameMusic::Update() {
    if (_activeMusicSource < 0) {
        return;
    }
    engine::AudioSource& front = *_musicSources[static_cast<std::size_t>(_activeMusicSource)];
    engine::AudioSource& other = *_musicSources[static_cast<std::size_t>(1 - _activeMusicSource)];
    if (!_crossfading) {
        // A 60-second track started at clock time 100 ends at 160, so the next one starts at 156.
        if (engine::AudioSystem::DspTime() >= _activeTrackEndTime - MusicCrossfadeSeconds) {
            StartNextTrack(other);
            other.SetVolume(0.0f);
            _crossfadeProgress = 0.0f;
            _crossfading = true;
        }
        return;
    }
    const float step = engine::Time::unscaledDeltaTime() / static_cast<float>(MusicCrossfadeSeconds);
    _crossfadeProgress = std::clamp(_crossfadeProgress + step, 0.0f, 1.0f);
    ApplyVolumes();
    if (_crossfadeProgress >= 1.0f) {
        // The reference front still means the old voice after the index flips, so that is the one
        // stopped; ApplyVolumes then treats the new voice as active and gives it the full level.
        _activeMusicSource = 1 - _activeMusicSource;
        front.Stop();
        front.SetClip(nullptr);
        _crossfading = false;
        _crossfadeProgress = 0.0f;
        ApplyVolumes();
    }
}

void GameMusic::ApplyVolumes() {
    if (_activeMusicSource < 0) {
        return;
    }
    engine::AudioSource& front = *_musicSources[static_cast<std::size_t>(_activeMusicSource)];
    engine::AudioSource& other = *_musicSources[static_cast<std::size_t>(1 - _activeMusicSource)];
    // At volume 0.8 and progress 0.25 the front voice gets 0.6 and the other 0.2.
    front.SetVolume(_crossfading ? _musicVolume * (1.0f - _crossfadeProgress) : _musicVolume);
    other.SetVolume(_crossfading ? _musicVolume * _crossfadeProgress : 0.0f);
}

} // namespace velmora
