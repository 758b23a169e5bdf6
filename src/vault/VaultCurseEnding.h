#pragma once

#include "vault/IVaultCurseEnding.h"
#include "vault/VaultHudRef.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Light;
class Material;
class Renderer;
class Transform;
} // namespace engine

namespace velmora {

class FinalCoinSequence;
class GameAudio;
class GameProgressManager;
class GranularCoinPile;
class SaveManager;

/// The end of a vault run. When the run completes it saves and opens the results; on Keep Playing it writes the next
/// vault and plays an 8.8 s scene on real time in which the final coin wakes a jade curse and the vault fills with
/// gold again, then runs the display's reload. While the scene plays it owns the camera and switches the player off;
/// the view stays owned past the end until the reload replaces the scene. A reload that does not come falls back to
/// the main menu, and when that does not come either the view is handed back with the results open. Lives on the
/// final-coin podium's object in a vault with a granular pile. Main thread only.
class VaultCurseEnding : public engine::Component, public IVaultCurseEnding {
public:
    /// Seconds of the scene: the view holds on the delivery for the first, the refill runs from 3.2 to 7.2.
    static constexpr float CounterHoldSeconds = 1.0f;
    static constexpr float RefillStartsAt = 3.2f;
    static constexpr float RefillEndsAt = 7.2f;
    static constexpr float Duration = 8.8f;
    /// Longest step of one frame, seconds of real time.
    static constexpr float MaximumStepSeconds = 0.1f;
    /// Fields of view of the coin shot and the vault shot, degrees.
    static constexpr float CoinShotFieldOfView = 52.0f;
    static constexpr float VaultShotFieldOfView = 68.0f;
    /// Share of the screen height each letterbox bar covers.
    static constexpr float LetterboxShare = 0.085f;
    /// Seconds of scene time between two refill clicks.
    static constexpr float ClickInterval = 0.085f;
    /// Real seconds after a reload was asked for by which a load must be under way, and by which the scene must be
    /// gone.
    static constexpr double LoadStartSeconds = 1.0;
    static constexpr double LoadDeadlineSeconds = 10.0;
    /// The toast when neither the reload nor the main menu came; seconds it shows.
    static constexpr const char* ReloadFailedNotice =
        "The next vault could not be loaded. It is saved: Continue opens it from the main menu.";
    static constexpr float ReloadFailedSeconds = 6.0f;

    VaultCurseEnding();
    ~VaultCurseEnding() override;

    /// Binds the run state, the vault's pile and podium, the player's camera and body, the display, the saves and
    /// the audio (any may be null; the scene needs the run, the camera and the saves), becomes the display's ending
    /// and follows the run's completion and restores; a run already complete opens the results.
    void Initialize(GameProgressManager* progress, GranularCoinPile* source, FinalCoinSequence* podium,
                    engine::Camera* view, engine::Transform* player, IVaultHud* hud, SaveManager* saves,
                    GameAudio* audio);

    /// Keep Playing: writes the next vault and plays the scene, running `afterRefill` (the reload) at its end. False,
    /// changing nothing, without a run state, camera or saves, for a run not complete, while the scene plays, without
    /// a callback, or when the next vault cannot be written.
    bool BeginContinuation(std::function<void()> afterRefill) override;
    /// Starts the scene; false without a run state or camera, for a run not complete, or while it plays.
    bool Begin();
    /// Advances the scene by `seconds`.
    void Tick(float seconds);

    bool IsPlaying() const override { return _isPlaying; }
    bool OwnsView() const override { return _ownsView; }
    /// Seconds of the scene played, 0..8.8.
    float Elapsed() const { return _elapsed; }
    /// How full the refill shows, 0 before 3.2 s to 1 from 7.2 s, eased.
    float RefillFraction() const;
    /// The presentation-only refill pile, once made.
    GranularCoinPile* RefillPile() const { return _refill.Get(); }
    /// The curse sigil, once made.
    engine::GameObject* Sigil() const { return _sigil.Get(); }
    /// The rumble and click voices, once made.
    engine::AudioSource* RumbleVoice() const { return _voice.Get(); }
    engine::AudioSource* ClickVoice() const { return _refillClicks.Get(); }

    void OnGUI() override;
    void OnDestroy() override;

private:
    enum class ReloadWatch { None, SceneReload, MainMenu };

    void AfterAllUpdates();
    void OnCompleted();
    void OnRunRestored();
    void Finish();
    void ApplyShot();
    void ShowCurse(float t);
    void EnsureCurse();
    void MakeSigilLines(engine::GameObject& sigil);
    void StartRumble();
    void UpdateRefillClicks(float seconds);
    void PauseVoices(bool paused);
    void StopVoices();
    void SwitchOffPlayer();
    void ReleaseView();
    void DestroyRefill();
    void WatchReload();
    float EffectsLevel(float withAudio, float without) const;

    engine::Weak<GameProgressManager> _progress;
    engine::Weak<GranularCoinPile> _source;
    engine::Weak<GranularCoinPile> _refill;
    engine::Weak<FinalCoinSequence> _podium;
    VaultHudRef _hud;
    engine::Weak<SaveManager> _saves;
    engine::Weak<GameAudio> _audio;
    engine::Weak<engine::Camera> _view;
    engine::Weak<engine::GameObject> _player;

    bool _isPlaying = false;
    bool _ownsView = false;
    float _elapsed = 0.0f;
    bool _captured = false;
    engine::Vector3 _deliveryPosition{0.0f};
    engine::Quaternion _deliveryRotation = engine::Quat::Identity;
    engine::Vector3 _originalLocalPosition{0.0f};
    engine::Quaternion _originalLocalRotation = engine::Quat::Identity;
    float _originalFov = 60.0f;
    engine::Vector3 _origin{0.0f};
    float _height = 4.0f;
    bool _soundStarted = false;
    bool _externallyPaused = false;
    std::vector<engine::Weak<engine::Component>> _disabled;
    std::vector<engine::Weak<engine::Renderer>> _hidden;
    engine::Weak<engine::GameObject> _sigil;
    engine::Weak<engine::Light> _glow;
    std::shared_ptr<engine::Material> _magic;
    engine::Weak<engine::AudioSource> _voice;
    std::shared_ptr<engine::AudioClip> _curseSound;
    engine::Weak<engine::AudioSource> _refillClicks;
    std::shared_ptr<engine::AudioClip> _coinClick;
    float _nextCoinClick = 0.0f;
    std::function<void()> _afterRefill;
    ReloadWatch _watch = ReloadWatch::None;
    double _watchSince = 0.0;
    engine::Subscription _gameCompleted;
    engine::Subscription _runRestored;
    engine::Subscription _afterAllUpdates;
};

} // namespace velmora
