#pragma once

#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/SeededRandom.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace velmora {

/// The sound-effect player of a level scene: a rotating pool of one-shot voices, one motor voice for the vacuum's and
/// the magnet's suction, twelve positioned lightning voices, batched coin pickups, synthesised tool reports, and the
/// four sound volumes of the preference store (applied at once, saved 0.35 s after the last change). The scene's
/// composition root configures it and calls `Initialize`; every playing operation initialises it first, so playing
/// earlier is safe. Main thread only.
class GameAudio : public engine::Component {
public:
    static constexpr const char* MasterVolumeKey = "audio.masterVolume";
    static constexpr const char* MusicVolumeKey = "audio.musicVolume";
    static constexpr const char* EffectsVolumeKey = "audio.effectsVolume";
    static constexpr const char* ChuteVolumeKey = "audio.chuteVolume";
    static constexpr float DefaultMasterVolume = 0.7f;
    static constexpr float DefaultMusicVolume = 0.18f;
    static constexpr float DefaultEffectsVolume = 0.8f;
    static constexpr float DefaultChuteVolume = 1.0f;
    /// Lightning bounces sound at this share of the effects volume.
    static constexpr float LightningVolume = 0.1f;
    static constexpr int LightningVoiceCount = 12;

    GameAudio();

    /// Scene authoring: the one-shot voice pool (empty: every voice under this object when initialised) and the
    /// pickup, burst, pile-drop and purchase clips.
    void Configure(std::vector<engine::AudioSource*> sources, std::shared_ptr<engine::AudioClip> pickedUp,
                   std::shared_ptr<engine::AudioClip> burst, std::shared_ptr<engine::AudioClip> pileDrop,
                   std::shared_ptr<engine::AudioClip> buy);
    /// Scene authoring: the vacuum's start, loop and end clips.
    void ConfigureVacuum(std::shared_ptr<engine::AudioClip> start, std::shared_ptr<engine::AudioClip> active,
                         std::shared_ptr<engine::AudioClip> end);

    /// Once: takes the voice pool, reads the volumes, loads the clips of the resources and applies the volumes.
    void Initialize();

    /// 0..1 each.
    float MasterVolume() const { return _masterVolume; }
    float MusicVolume() const { return _musicVolume; }
    float EffectsVolume() const { return _effectsVolume; }
    float ChuteVolume() const { return _chuteVolume; }
    /// The listener volume; stored.
    void SetMasterVolume(float volume);
    /// The music player's volume; stored.
    void SetMusicVolume(float volume);
    /// Every voice of this player at once; stored.
    void SetEffectsVolume(float volume);
    /// Stored only (the wall chutes read it).
    void SetChuteVolume(float volume);

    /// Starts or stops the suction sound of `tool`: the magnet's hum loop, or the vacuum's start clip, its loop and
    /// its end clip. Switching between the magnet and another tool while sucking restarts the sound; switching
    /// between two other tools changes nothing.
    void SetSuctionRunning(ToolId tool, bool running);
    void SetVacuumRunning(bool running);
    /// The motor's pitch: 0.86 at no power (0) to 1.08 at full power (1).
    void SetVacuumPower(float power);

    /// Adds coins to the pickup batch, which sounds at most every 0.085 s (a Shovel pickup makes it a burst).
    void PlayCollection(int amount, ToolId tool);
    /// The mechanical report of a tool, at most one every 0.1 s across all tools; tools without one do nothing.
    void PlayToolAction(ToolId tool);
    /// Coins hitting the pile at `speed` (metres per second).
    void PlayPileImpact(float speed);
    void PlayShopBuy();
    void PlayProficiencyPoint();
    /// Banking at a deposit station: faster presentation (1..3.25) sounds higher and softer.
    void PlayDeposit(float presentationSpeed);
    void PlayMagneticShoeCollection();
    /// A lightning bounce heard where it happened, on the oldest of the twelve lightning voices.
    void PlayLightningBounce(const engine::Vector3& position);
    void PlayFootstep(bool onCoinPile, bool landing);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch, float volume);
    engine::AudioSource& MotorVoice();
    engine::AudioSource& LightningVoice(int index);
    void ApplyVolumes();
    void MarkSettingsDirty();
    /// After every update of the frame: the pickup batch and the lightning voices' positions.
    void AfterAllUpdates();

    std::vector<engine::Weak<engine::AudioSource>> _oneShotSources;
    std::shared_ptr<engine::AudioClip> _coinPickedUp;
    std::shared_ptr<engine::AudioClip> _coinBurst;
    std::shared_ptr<engine::AudioClip> _droppingCoinPile;
    std::shared_ptr<engine::AudioClip> _shopBuy;
    std::shared_ptr<engine::AudioClip> _vacuumStart;
    std::shared_ptr<engine::AudioClip> _vacuumActive;
    std::shared_ptr<engine::AudioClip> _vacuumEnd;
    std::shared_ptr<engine::AudioClip> _magnetActive;

    std::shared_ptr<engine::AudioClip> _proficiencyPoint;
    std::shared_ptr<engine::AudioClip> _coinFootstep;
    std::vector<std::shared_ptr<engine::AudioClip>> _stoneFootsteps;
    int _lastStoneFootstep = -1;
    std::vector<std::shared_ptr<engine::AudioClip>> _magneticShoeClips;
    int _lastMagneticShoeClip = -1;
    std::vector<std::shared_ptr<engine::AudioClip>> _lightningClips;

    std::array<engine::AudioSource*, LightningVoiceCount> _lightningVoices{};
    std::array<engine::Vector3, LightningVoiceCount> _lightningPositions{};
    engine::SeededRandom _lightningRandom;
    int _lastLightningClip = -1;
    int _nextLightningVoice = 0;

    engine::AudioSource* _vacuumSource = nullptr;
    bool _vacuumRunning = false;
    bool _vacuumLoopPending = false;
    ToolId _activeSuctionTool = ToolId::Hands;

    int _pendingCollectionAmount = 0;
    ToolId _pendingCollectionTool = ToolId::Hands;
    double _nextCollectionSound = 0.0;

    float _masterVolume = DefaultMasterVolume;
    float _musicVolume = DefaultMusicVolume;
    float _effectsVolume = DefaultEffectsVolume;
    float _chuteVolume = DefaultChuteVolume;
    bool _initialized = false;
    bool _settingsDirty = false;
    double _settingsSaveTime = 0.0;

    std::size_t _nextSource = 0;
    std::vector<float> _voiceVolumes;

    /// Indexed by tool number; made on the tool's first report.
    std::array<std::shared_ptr<engine::AudioClip>, 37> _toolReports{};
    double _nextToolReport = 0.0;

    engine::Subscription _afterAllUpdates;
};

} // namespace velmora
