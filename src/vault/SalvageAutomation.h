#pragma once

#include "coins/GranularCoinPose.h"
#include "vault/ISalvageAutomation.h"
#include "vault/VaultHudRef.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class CharacterController;
class GameObject;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class CosmeticCoinPool;
class GameAudio;
class GameProgressManager;
class GranularCoinPile;

/// The two skill-driven devices that move coins while the player does other things: the magnetic shoes pull pile
/// coins round the walking player into the bag, and the bag pump banks carried coins in one-second cycles, on a timer
/// or, with the overflow skill, as soon as the bag is full. The run state decides every number; this only keeps time,
/// tracks walking and calls the run state and the pile. Runs on scaled time, capped per frame.
class SalvageAutomation : public engine::Component, public ISalvageAutomation {
public:
    /// Longest step of one frame, seconds.
    static constexpr float MaximumStepSeconds = 0.1f;
    /// Metres of walking one frame counts at most (a teleport is not a walk).
    static constexpr float MaximumStepDistance = 0.5f;
    /// Metres walked since the last pull that make the shoes pull.
    static constexpr float MinimumWalk = 0.1f;
    /// Seconds the last cycle's receipt shows.
    static constexpr float ReceiptSeconds = 1.6f;
    /// Seconds between two overflow cycles at the least.
    static constexpr float OverflowCooldownSeconds = 60.0f;
    /// Seconds a shoe coin flies into the intake.
    static constexpr float ShoeFlightSeconds = 0.25f;
    /// Metres above the player's origin where shoe coins arrive.
    static constexpr float ShoeIntakeHeight = 0.12f;

    /// Binds the run state, the stock (the field is used when given), the player's body and the display (each but the
    /// run state and the player may be null); registers with the display as its automation.
    void Initialize(GameProgressManager* progress, GranularCoinPile* pile, CoinFieldManager* field,
                    engine::Transform* player, IVaultHud* hud, CosmeticCoinPool* flights, GameAudio* audio);
    /// One step of `seconds` of game time; nothing moves while `blocked`.
    void Tick(float seconds, bool blocked, bool grounded);

    bool PumpCycleActive() const override { return _pumpGoal > 0; }
    int PumpCycleGoal() const override { return _pumpGoal; }
    float PumpCycleProgress() const override;
    bool PumpReceiptShowing() const override { return _receiptLeft > 0.0f; }
    int LastPumpDeposited() const override { return _lastPumpDeposited; }
    float PumpNextCycleSeconds() const override;
    void ResetTravelTracking() override;

    /// The point shoe coins fly into, or null before `Initialize`.
    engine::GameObject* ShoeIntake() const { return _shoeTarget.Get(); }

    void Update() override;
    void OnDisable() override { _distance = 0.0f; }
    void OnDestroy() override;

private:
    void ResetRun();
    void CollectWithShoes();
    void StepPump(float seconds);
    void CancelCycle();
    engine::Vector3 PlayerPosition() const;

    engine::Weak<GameProgressManager> _progress;
    engine::Weak<GranularCoinPile> _pile;
    engine::Weak<CoinFieldManager> _field;
    engine::Weak<engine::GameObject> _player;
    engine::Weak<engine::GameObject> _shoeTarget;
    VaultHudRef _hud;
    engine::Weak<GameAudio> _audio;
    engine::Weak<CosmeticCoinPool> _flights;
    engine::Weak<engine::CharacterController> _body;

    float _shoeClock = 0.0f;
    float _distance = 0.0f;
    float _pumpClock = 0.0f;
    float _pumpElapsed = 0.0f;
    float _overflowCooldown = 0.0f;
    float _receiptLeft = 0.0f;
    int _pumpGoal = 0;
    int _pumpTransferred = 0;
    int _lastPumpDeposited = 0;
    engine::Vector3 _lastPosition{};
    std::vector<GranularCoinPose> _feedback;
    engine::Subscription _runRestored;
};

} // namespace velmora
