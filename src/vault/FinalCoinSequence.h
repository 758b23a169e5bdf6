#pragma once

#include "coins/IFinalCoinRelease.h"
#include "tools/IFinalCoinPodium.h"
#include "vault/VaultHudRef.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Light;
class Material;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class GameAudio;
class GameProgressManager;
class GranularCoinPile;

/// The podium of the vault's last coin, built in code under its own object (the hatch in the vault floor): once
/// 999,999 coins are banked it takes the stock's last coin, slides the floor lids apart and raises the podium with
/// the coin under a glass lid; the player opens the lid and takes the coin, which a manual delivery at a deposit
/// station then banks. It drives the final coin from `Locked` through `Presented` and `Open` to `Carried` through the
/// run state. Runs on scaled time and holds while the game is paused or has no focus.
class FinalCoinSequence : public engine::Component, public IFinalCoinPodium {
public:
    /// Seconds of the reveal: the floor lids open during the first 1.5 s, the podium rises during the rest.
    static constexpr float RevealSeconds = 4.0f;
    /// Seconds the glass lid takes to open.
    static constexpr float LidOpeningSeconds = 1.1f;

    /// Binds the run state, the stock (a coin field, else a pile), the display, the audio and the player's body
    /// (each may be null), places the hatch on the stock, builds the podium once, makes its two motion sounds,
    /// follows the run's changes and restores the pose of the run's stage.
    void Initialize(GameProgressManager* progress, CoinFieldManager* field, GranularCoinPile* pile, IVaultHud* hud,
                    GameAudio* audio, engine::Transform* player);

    /// Takes the pile's last coin from the first column that gives one and refreshes the pile; false without a
    /// pile, unless exactly one coin remains, or when no column gives it.
    static bool ReleaseFromPile(GranularCoinPile* pile);
    /// The release the coin field calls for its granular pile: `ReleaseFromPile`.
    static std::unique_ptr<IFinalCoinRelease> PileRelease();

    /// The prompt of the podium's stage; none when there is nothing to do.
    std::optional<std::string> Prompt() const override;
    /// Opens the lid once the podium has risen, then takes the coin once the lid is open and the bag has room.
    void Interact() override;
    /// One frame of `seconds`.
    void Tick(float seconds);
    /// The curse ending's light on the coin: `power` 0 (warm gold) to 1 (green) and two turns of the coin.
    void ShowCurse(float power);

    bool PresentationReady() const { return _reveal >= RevealSeconds; }
    bool LidFullyOpen() const { return _lidAngle >= 1.0f; }
    engine::Vector3 CoinDisplayPosition() const;
    /// The coin object (holding the coin's mesh) and the spotlight over it.
    engine::GameObject* CoinObject() const { return _coin; }
    engine::Light* Spotlight() const { return _light.Get(); }
    /// Seconds of the reveal played, 0..4.
    float Reveal() const { return _reveal; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Sync();
    void RestorePose();
    bool ReleaseLastCoin();
    void ApplyPose();
    void Build();
    void BuildCoin(const std::shared_ptr<engine::Material>& brass);
    void UpdateMotionSound(engine::AudioSource* voice, bool moving, float fade);
    void PauseSounds();
    void StopSounds();
    std::shared_ptr<engine::Material> MakeMaterial(const char* name, float r, float g, float b, float a,
                                                   float metallic);
    engine::AudioSource* MakeVoice(const std::string& clip, bool loop);

    engine::Weak<GameProgressManager> _progress;
    engine::Weak<CoinFieldManager> _field;
    engine::Weak<GranularCoinPile> _pile;
    VaultHudRef _hud;
    engine::Weak<GameAudio> _audio;
    engine::Weak<engine::GameObject> _player;

    engine::GameObject* _leftHatch = nullptr;
    engine::GameObject* _rightHatch = nullptr;
    engine::GameObject* _podium = nullptr;
    engine::GameObject* _lid = nullptr;
    engine::GameObject* _coin = nullptr;
    engine::Weak<engine::Light> _light;
    engine::Weak<engine::AudioSource> _liftSound;
    engine::Weak<engine::AudioSource> _lidSound;
    float _reveal = 0.0f;
    float _lidAngle = 0.0f;
    bool _built = false;
    bool _syncing = false;
    bool _conservationReported = false;
    std::vector<std::shared_ptr<engine::Material>> _materials;
    engine::Subscription _progressChanged;
    engine::Subscription _runRestored;
};

} // namespace velmora
