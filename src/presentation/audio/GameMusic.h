#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace velmora {

/// The background music: one player for the whole run of the application, on the object "Game music" that survives
/// scene changes. It shuffles every clip of the resource folder "Music" once and plays them back to back, for ever,
/// on two voices that keep sounding while the listener is paused, with a 4-second crossfade between tracks. Track
/// changes are timed on the audio clock; the crossfade runs on unscaled frame time. Main thread only.
class GameMusic : public engine::Component {
public:
    static constexpr const char* ObjectName = "Game music";
    /// Seconds.
    static constexpr double MusicCrossfadeSeconds = 4.0;

    /// Sets the music volume (clamped to 0..1) and applies it at once; nothing while no player exists.
    static void SetVolume(float volume);

    /// Start-up reset: forgets the player.
    static void Reset();
    /// Start-up preparation: creates the player unless one exists.
    static void Bootstrap();

    /// Becomes the player and starts the music, or destroys its own object when another player exists.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartNextTrack(engine::AudioSource& voice);
    void ApplyVolumes();

    std::array<engine::AudioSource*, 2> _musicSources{};
    std::vector<std::shared_ptr<engine::AudioClip>> _musicPlaylist;
    int _activeMusicSource = -1;
    std::size_t _nextMusicTrack = 0;
    bool _crossfading = false;
    float _crossfadeProgress = 0.0f;
    double _activeTrackEndTime = 0.0;
    float _musicVolume = 0.0f;
};

} // namespace velmora
