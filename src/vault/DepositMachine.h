#pragma once

#include "coins/GranularCoinPose.h"
#include "run/DepositStation.h"
#include "tools/IDepositHopper.h"
#include "tools/IPickupFixture.h"
#include "vault/VaultHudRef.h"

#include "engine/core/Event.h"
#include "engine/core/Weak.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class CosmeticCoinPool;
class DepositMachineVisual;
class GameAudio;
class GameProgressManager;

/// A deposit station: banks the bag at a capped rate while the player holds Interact at it (a manual session) or,
/// with the automatic-deposit skill, once the player walks into its intake with coins (an automatic session). One
/// session at a time in the whole run, through the run state's active deposit. During a gold rush it also pulls pile
/// coins around it straight into the bank. It never decides a count itself: the run state banks, the station books
/// what was banked. Runs on scaled time; buried stations still carry the pile.
class DepositMachine : public DepositStation, public IPickupFixture, public IDepositHopper {
public:
    /// Coins per second.
    static constexpr float DefaultCoinsPerSecond = 6.0f;
    static constexpr float MaximumPresentationSpeed = 3.25f;
    /// Seconds.
    static constexpr float MinimumFeedbackInterval = 0.095f;
    /// Seconds a bag of 1,000 coins or more takes at the least.
    static constexpr float LargeDepositMinimumSeconds = 1.5f;
    /// Longest step of one frame, seconds.
    static constexpr float MaximumStepSeconds = 0.1f;

    /// Scene authoring: rank at least 0, rate at least 1 coin per second.
    void Configure(float coinsPerSecond, int requiredRank);
    /// Binds the run state, the player's body and the display (each may be null); binds the companion presentation
    /// on the same object to the run state.
    void Initialize(GameProgressManager* progress, engine::Transform* player, IVaultHud* hud);
    /// The flying-coin pool, the game audio, where feedback coins start (the player camera) and the coin field.
    void SetFeedback(CosmeticCoinPool* pool, GameAudio* audio, engine::Transform* origin, CoinFieldManager* field);
    void SetAlwaysExposed(bool exposed) { _alwaysExposed = exposed; }

    /// Every frame the player aims at the station: whether Interact is held. A press starts (or takes over) a manual
    /// session and shows the offline or buried notice once; a release stops a manual session.
    void SetInteractionHeld(bool held) override;
    /// The same as a held Interact.
    void Interact() { SetInteractionHeld(true); }
    /// Clears the held flag and stops any session.
    void CancelDeposit() override;

    /// One step of `seconds` of scaled time; nothing while `blocked`.
    void Tick(float seconds, bool blocked);
    /// One step of the gold-rush intake; the coins banked.
    std::int32_t TickGoldRush(float seconds);

    /// Seconds a session of `coins` takes at the least (0 for none).
    static float MinimumDuration(std::int32_t coins);

    /// A run state is bound and has unlocked the station's rank.
    bool IsUnlocked() const override;
    /// The hopper is not buried under the pile.
    bool IsExposed() const;
    bool IsDepositing() const override { return _depositing; }
    /// A manual session runs.
    bool BlocksToolUse() const override { return _depositing && !_startedAutomatically; }
    int RequiredStationRank() const { return _requiredStationRank; }
    /// A gold rush runs and the station is unlocked and exposed.
    bool GoldRushWorking() const;
    /// Coins per second the skills and items give, uncapped.
    float UncappedCoinsPerSecond() const;
    /// Coins per second of the session (or of a session of the bag), capped by the minimum duration.
    float CoinsPerSecond() const;
    /// 1 at the base rate, rising with the logarithm of the speed-up, at most 3.25.
    float PresentationSpeedMultiplier() const;
    /// Seconds between deposit sounds, at least 0.095.
    float FeedbackIntervalSeconds() const;
    /// Seconds to bank the whole bag at the session rate (the carried final coin included).
    float SecondsRemaining() const override;

    /// Raised with every positive count of coins this station banked.
    engine::Event<int>& CoinsTransferred() { return _coinsTransferred; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TryStartDeposit(bool automatically);
    void StopDeposit();
    float StationDistance() const;
    void SendDepositFeedback();
    void FlyRushCoins();

    float _baseCoinsPerSecond = DefaultCoinsPerSecond;
    float _cancelDistance = 4.0f;
    int _requiredStationRank = 0;
    bool _alwaysExposed = false;
    float _feedbackInterval = 0.15f;

    engine::Weak<GameProgressManager> _progress;
    VaultHudRef _hud;
    engine::Weak<engine::GameObject> _player;
    engine::Weak<CoinFieldManager> _field;
    engine::Weak<CosmeticCoinPool> _feedbackPool;
    engine::Weak<GameAudio> _audio;
    engine::Weak<engine::GameObject> _feedbackOrigin;
    engine::Weak<DepositMachineVisual> _visual;

    bool _depositing = false;
    bool _startedAutomatically = false;
    bool _interactionHeld = false;
    std::int32_t _sessionAmount = 0;
    std::int32_t _sessionDeposited = 0;
    float _depositAccumulator = 0.0f;
    double _nextFeedback = 0.0;
    float _rushCredit = 0.0f;
    std::vector<GranularCoinPose> _rushFeedback;
    engine::Event<int> _coinsTransferred;
};

} // namespace velmora
