#pragma once

#include "coins/GranularCoinPose.h"
#include "vault/VaultHudRef.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Renderer;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class CosmeticCoinPool;
class GameAudio;
class GameProgressManager;
class GranularCoinPile;

/// The vault's passive income: one chute per floor on the pile's far wall, each pulling coins off its floor's band of
/// the pile straight into the bank within the budget the run state accrues from the learned chute skills. Places the
/// chutes once, drains every frame on scaled time (a quarter second at most), fires the overdrive on "Overdrive" and
/// drives each chute's hum, its ready beep and its lamps on real time. Every coin and money rule stays in the run
/// state.
class PassiveWallChutes : public engine::Component {
public:
    static constexpr float HumVolume = 0.08f;
    static constexpr float OverdriveHumMultiplier = 2.5f;
    /// Metres.
    static constexpr float HumRange = 28.0f;
    /// Seconds.
    static constexpr float ReadyBeepInterval = 3.0f;
    /// Metres.
    static constexpr float ReadyBeepRange = 30.0f;
    static constexpr float ReadyBeepVolume = 0.175f;
    /// Longest drain step of one frame, seconds.
    static constexpr float MaximumStepSeconds = 0.25f;
    /// The chute template: an "Intake" child and an "Open tapered hopper" whose slots 1 and 2 are the lamps.
    static constexpr const char* TemplatePath = "Infrastructure/WallChute";

    /// Binds the run state and the pile (the field, the coin pool, the display, the audio and the listener may be
    /// null), places one chute per floor (world heights) that has a clear spot, and follows the chute rank. Once
    /// only: a second call while a run state is bound does nothing.
    void Initialize(GameProgressManager* progress, GranularCoinPile* pile, CoinFieldManager* field,
                    CosmeticCoinPool* flights, IVaultHud* hud, std::span<const float> floors, GameAudio* audio,
                    engine::Transform* listener);

    /// One drain step of `seconds` of game time; the coins banked.
    int Tick(float seconds, bool blocked);
    /// One step of the hums on real time.
    void UpdateHum(float seconds, bool blocked);
    /// One step of the ready beep on real time; true when a beep started.
    bool UpdateReadyBeep(float seconds, bool blocked);

    /// Floor heights of the chutes placed, ascending.
    const std::vector<float>& Floors() const { return _floors; }
    /// The chute objects, same order as `Floors`.
    const std::vector<engine::GameObject*>& Mounts() const { return _mounts; }
    /// The hum voice of each chute.
    const std::vector<engine::AudioSource*>& HumSources() const { return _humSources; }
    /// The beep voice of each chute.
    const std::vector<engine::AudioSource*>& ReadyBeepSources() const { return _readyBeepSources; }
    /// Fade of all hums, 0..1.
    float HumFade() const { return _humFade; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceChutes(std::span<const float> floors, std::size_t given);
    void MakeVoices();
    void Refresh();
    void ResetRun();
    void StopHum();
    void StopReadyBeep();
    void UpdateOverdriveLamps();
    int TickLegacy(float seconds);
    /// Visits the chutes from the highest down while `bank` allows more coins; each extraction is banked through it.
    /// Coins fly for `flightSeconds`, or for their distance at 18 m/s when it is 0.
    template <class Bank> int Drain(float flightSeconds, Bank bank);
    bool Gated(float seconds, bool blocked) const;
    bool PileHoldsCoins() const;
    float AudioGain() const;
    float VerticalFactor(const engine::AudioSource& voice) const;

    engine::Weak<GameProgressManager> _progress;
    engine::Weak<GranularCoinPile> _pile;
    engine::Weak<CoinFieldManager> _field;
    engine::Weak<CosmeticCoinPool> _flights;
    VaultHudRef _hud;
    std::vector<float> _floors;
    std::vector<engine::GameObject*> _mounts;
    std::vector<engine::GameObject*> _intakes;
    std::vector<GranularCoinPose> _feedback;
    int _rank = -1;
    float _legacyCredit = 0.0f;
    float _legacyFlushProgress = 0.0f;
    std::vector<engine::AudioSource*> _humSources;
    std::vector<engine::AudioSource*> _readyBeepSources;
    std::vector<engine::Renderer*> _overdriveLamps;
    engine::MaterialPropertyBlock _lampProperties;
    engine::Weak<GameAudio> _audio;
    engine::Weak<engine::GameObject> _listener;
    float _humFade = 0.0f;
    float _readyBeepTimer = 0.0f;
    engine::Subscription _progressChanged;
    engine::Subscription _runRestored;
};

} // namespace velmora
