/*
 * Moves carried coins into the bank over time and, during a gold rush, coins from the surrounding
 * pile as well. Update passes a limited time step to Tick, which runs the rush intake, may open an
 * automatic session, and then banks the whole coins that the session has earned.
 * SetInteractionHeld opens and ends manual sessions through the same TryStartDeposit and
 * StopDeposit, which claim and release the run's single active deposit. Fractions of coins are
 * kept between steps, and events and feedback follow only what the run state reports as banked.
 */
#include "vault/DepositMachine.h"

#include "vault/DepositMachineVisual.h"
#include "vault/IVaultHud.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"
#include "run/DepositTiming.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"
#include "tools/coins/CosmeticCoinPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace velmora {

namespace {

constexpr float NoticeSeconds = 2.0f;
constexpr float FinalCoinNoticeSeconds = 4.0f;
/// Metres above the station's height up to which the column under it may reach before the hopper counts as buried.
constexpr float BuriedHopperClearance = 0.45f;

std::string OfflineNotice(int rank) {
    return "DEPOSIT RELAY OFFLINE  •  REQUIRES NETWORK RANK " + std::to_string(rank);
}

} // namespace

// The minimum of 1 also keeps the base rate usable as a divisor in PresentationSpeedMultiplier.
void DepositMachine::Configure(float coinsPerSecond, int requiredRank) {
    _requiredStationRank = std::max(0, requiredRank);
    _baseCoinsPerSecond = std::max(1.0f, coinsPerSecond);
}

// Call it before the first Tick: without a run state Tick does nothing, and without a player the
// distance is treated as endless.
void DepositMachine::Initialize(GameProgressManager* progress, engine::Transform* player, IVaultHud* hud) {
    _progress = progress;
    _player = player != nullptr ? &player->GetGameObject() : nullptr;
    _hud = hud;
    _visual = GetGameObject().GetComponent<DepositMachineVisual>();
    if (DepositMachineVisual* visual = _visual.Get(); visual != nullptr) {
        visual->Bind(progress);
    }
}

void DepositMachine::SetFeedback(CosmeticCoinPool* pool, GameAudio* audio, engine::Transform* origin,
                                 CoinFieldManager* field) {
    _feedbackPool = pool;
    _audio = audio;
    _feedbackOrigin = origin != nullptr ? &origin->GetGameObject() : nullptr;
    _field = field;
}

float DepositMachine::MinimumDuration(std::int32_t coins) {
    return DepositTiming::MinimumDuration(coins);
}

bool DepositMachine::IsUnlocked() const {
    const GameProgressManager* progress = _progress.Get();
    return progress != nullptr && progress->IsDepositStationUnlocked(_requiredStationRank);
}

// Without a field, or when the station stands outside the field's columns, nothing can bury it, so
// it counts as exposed. At height 1.0 a column surface of 1.4 leaves it open and one of 1.5 buries
// it.
bool DepositMachine::IsExposed() const {
    CoinFieldManager* field = _field.Get();
    if (_alwaysExposed || field == nullptr) {
        return true;
    }
    const engine::Vector3 position = GetTransform().Position();
    int x = 0;
    int z = 0;
    if (!field->TryGetColumn(position, x, z)) {
        return true;
    }
    return field->GetColumnSurfacePosition(x, z).y <= position.y + BuriedHopperClearance;
}

bool DepositMachine::GoldRushWorking() const {
    const GameProgressManager* progress = _progress.Get();
    return progress != nullptr && progress->GoldRushActive() && IsUnlocked() && IsExposed();
}

float DepositMachine::UncappedCoinsPerSecond() const {
    const GameProgressManager* progress = _progress.Get();
    if (progress == nullptr) {
        return _baseCoinsPerSecond;
    }
    return _baseCoinsPerSecond * progress->ItemDepositMultiplier() * progress->DepositSpeedMultiplier() *
           progress->DepositInfrastructureMultiplier() * progress->InfrastructureThroughputMultiplier();
}

// The cap spreads the whole session over its minimum duration. If that is 1.5 seconds for 3,000
// coins, the rate is at most 2,000 a second.
float DepositMachine::CoinsPerSecond() const {
    const GameProgressManager* progress = _progress.Get();
    const float uncapped = UncappedCoinsPerSecond();
    if (!_depositing && progress == nullptr) {
        return uncapped;
    }
    // During a session the full amount counts, not what is left in the bag; otherwise the cap
    // would change as the bag empties. Outside a session this is a preview for the coins carried
    // now.
    const std::int32_t coins = _depositing ? _sessionAmount : progress->CarriedCoins();
    // Must come before the division, because no coins means a minimum duration of zero.
    if (coins <= 0) {
        return uncapped;
    }
    return std::min(uncapped, static_cast<float>(coins) / MinimumDuration(coins));
}

// Ten times the base rate gives 1 + 0.75 * 1 = 1.75, and a thousand times gives 3.25, where the
// cap begins. Rates below the base count as 1, which keeps the logarithm from going negative.
float DepositMachine::PresentationSpeedMultiplier() const {
    const float speedUp = std::max(1.0f, CoinsPerSecond() / _baseCoinsPerSecond);
    return std::min(MaximumPresentationSpeed, 1.0f + 0.75f * std::log10(speedUp));
}

float DepositMachine::FeedbackIntervalSeconds() const {
    // The divisor 2.25 is the span from 1 to the maximum of 3.25, so t runs from 0 to 1. A
    // multiplier of 1.75 gives t = 1/3 and 0.15 / 1.2 = 0.125 seconds; at the maximum 0.15 / 1.6 =
    // 0.094 is raised to 0.095.
    const float t = engine::Mathf::Clamp((PresentationSpeedMultiplier() - 1.0f) / 2.25f, 0.0f, 1.0f);
    return std::max(MinimumFeedbackInterval, _feedbackInterval / (1.0f + 0.6f * t));
}

float DepositMachine::SecondsRemaining() const {
    const GameProgressManager* progress = _progress.Get();
    const float rate = CoinsPerSecond();
    if (progress == nullptr || rate <= 0.0f) {
        return 0.0f;
    }
    return static_cast<float>(progress->CarriedCoins()) / rate;
}

void DepositMachine::Update() {
    const IVaultHud* hud = _hud.Get();
    const bool blocked =
        !RunServices::SimulationFocus().SimulationHasFocus() || (hud != nullptr && hud->BlocksSimulation());
    // After a long frame the station advances by the maximum step only and the rest of the time is
    // dropped. A blocked step pauses a running session without ending it.
    Tick(std::min(engine::Time::deltaTime(), MaximumStepSeconds), blocked);
}

// The largest float stands for no player: it fails the intake test for an automatic start and ends
// a running session as too far away.
float DepositMachine::StationDistance() const {
    const engine::GameObject* player = _player.Get();
    if (player == nullptr) {
        return std::numeric_limits<float>::max();
    }
    return engine::Vec3::Distance(player->GetTransform().Position(), GetTransform().Position());
}

void DepositMachine::Tick(float seconds, bool blocked) {
    GameProgressManager* progress = _progress.Get();
    if (seconds <= 0.0f || progress == nullptr || blocked) {
        return;
    }
    // The rush intake needs no session and no player nearby, so it runs before those tests.
    TickGoldRush(seconds);
    const float distance = StationDistance();
    if (!_depositing && progress->ActiveDeposit() == nullptr && IsUnlocked() && IsExposed() &&
        progress->AutoDepositEnabled() && progress->CarriedCoins() > progress->ProtectedFinalCoinCount() &&
        distance <= progress->DepositIntakeRadius()) {
        TryStartDeposit(true);
    }
    if (!_depositing) {
        return;
    }
    // Taking the larger of the two distances keeps a wide intake from fighting the cancel
    // distance: with a radius of 6, a session begun at 5 would otherwise stop in the same step.
    if (!IsUnlocked() || distance > std::max(_cancelDistance, progress->DepositIntakeRadius())) {
        StopDeposit();
        return;
    }
    // Coins picked up during the session enlarge it. After a start with 100 and 40 banked, picking
    // up 20 leaves 80 in the bag, so the amount becomes 40 + 80 = 120. It never shrinks within a
    // session.
    _sessionAmount = std::max(_sessionAmount, _sessionDeposited + progress->CarriedCoins());
    // At 6 coins a second and steps of 0.1, the first step earns 0.6 and banks nothing; the second
    // reaches 1.2, banks one coin and keeps 0.2.
    _depositAccumulator += CoinsPerSecond() * seconds;
    const auto owed = static_cast<std::int32_t>(std::floor(_depositAccumulator));
    const bool manual = !_startedAutomatically;
    if (owed >= 1) {
        const std::int32_t banked = progress->DepositCoins(owed, manual && _interactionHeld);
        _sessionDeposited += banked;
        // Only what was really banked is subtracted, so coins the run state declined stay owed for
        // the next step.
        _depositAccumulator -= static_cast<float>(banked);
        if (banked > 0) {
            _coinsTransferred.Raise(banked);
            SendDepositFeedback();
        }
    }
    // The flag is read again because a listener to the event above can have cancelled the session
    // already.
    if (_depositing && progress->BankableCarriedCoins(manual) == 0) {
        StopDeposit();
    }
}

// One timer limits both the sound and the flying coin, so banking on every frame does not trigger
// them on every frame.
void DepositMachine::SendDepositFeedback() {
    const double now = engine::Time::time();
    if (now < _nextFeedback) {
        return;
    }
    _nextFeedback = now + FeedbackIntervalSeconds();
    if (GameAudio* audio = _audio.Get(); audio != nullptr) {
        audio->PlayDeposit(PresentationSpeedMultiplier());
    }
    CosmeticCoinPool* pool = _feedbackPool.Get();
    const engine::GameObject* origin = _feedbackOrigin.Get();
    constexpr int KeptForTools = 16;
    // The pool keeps its last 16 coins free for the tools, and a station with its own visual
    // component sends no coin from here.
    if (_visual.Get() != nullptr || pool == nullptr || origin == nullptr || pool->AvailableCount() <= KeptForTools) {
        return;
    }
    const engine::Transform& eye = origin->GetTransform();
    const engine::Vector3 start = eye.Position() + 0.6f * eye.Forward() - 0.35f * engine::Vec3::Up;
    pool->FlyCoin(start, engine::Quat::Identity, &GetGameObject(), ToolId::Vacuum, 0.25f);
}

// Credit builds up with time and is spent in whole coins. When the rush stops or the station is
// buried or locked, the credit is cleared, so no stored burst follows once it works again.
std::int32_t DepositMachine::TickGoldRush(float seconds) {
    GameProgressManager* progress = _progress.Get();
    CoinFieldManager* field = _field.Get();
    if (!GoldRushWorking() || seconds <= 0.0f || field == nullptr || progress->IsComplete()) {
        _rushCredit = 0.0f;
        return 0;
    }
    // Two percent of the carry capacity a second: 100 gives 2, raised to 6; 1,000 gives 20; 10,000
    // gives 200, cut to 120.
    const float rate = engine::Mathf::Clamp(static_cast<float>(progress->CarryCapacity()) * 0.02f, 6.0f, 120.0f);
    _rushCredit += std::min(seconds, 0.25f) * rate;
    const float whole = std::floor(_rushCredit);
    const std::int32_t wanted = std::min(static_cast<std::int32_t>(whole), progress->UnclaimedWorldCoins());
    if (wanted < 1) {
        return 0;
    }
    // The whole part is spent even if the field yields fewer coins, so a shortfall is not made up
    // later, unlike in a deposit session.
    _rushCredit -= whole;
    if (_rushFeedback.capacity() == 0) {
        _rushFeedback.reserve(12);
    }
    const int taken = field->ExtractGranular(GetTransform().Position() + 0.25f * engine::Vec3::Up, 3.0f, wanted,
                                             _rushFeedback, false, -std::numeric_limits<float>::infinity(),
                                             std::nullopt, std::numeric_limits<float>::infinity());
    const std::int32_t banked = progress->BankWorldCoins(taken);
    if (banked <= 0) {
        return banked;
    }
    // Reports the count the run state banked, not the count taken from the field.
    _coinsTransferred.Raise(banked);
    FlyRushCoins();
    return banked;
}

void DepositMachine::FlyRushCoins() {
    CosmeticCoinPool* pool = _feedbackPool.Get();
    if (pool == nullptr) {
        return;
    }
    for (const GranularCoinPose& pose : _rushFeedback) {
        pool->FlyCoin(pose.Position, pose.Rotation, &GetGameObject(), ToolId::Magnet, 0.4f);
    }
}

// The tests run from the station's state to the bag's, so a station both locked and buried shows
// the offline notice. Tick tests both conditions before an automatic start, so those notices come
// from manual attempts.
void DepositMachine::TryStartDeposit(bool automatically) {
    if (_progress.Get() == nullptr) {
        _progress = GameProgressManager::Instance();
    }
    GameProgressManager* progress = _progress.Get();
    if (progress == nullptr) {
        return;
    }
    if (!IsUnlocked()) {
        if (IVaultHud* hud = _hud.Get(); hud != nullptr) {
            hud->ShowNotification(OfflineNotice(_requiredStationRank), NoticeSeconds);
        }
        return;
    }
    if (!IsExposed()) {
        if (IVaultHud* hud = _hud.Get(); hud != nullptr) {
            hud->ShowNotification("Hopper is buried\nUncover the console to deposit", NoticeSeconds);
        }
        return;
    }
    if (_depositing) {
        return;
    }
    if (progress->FinalDeliveryWaitingForGold() && progress->CarriedCoins() == 1) {
        if (IVaultHud* hud = _hud.Get(); !automatically && hud != nullptr) {
            hud->ShowNotification("Recover the remaining spilled gold before delivering the final coin",
                                  FinalCoinNoticeSeconds);
        }
        return;
    }
    // Claiming the run's active deposit comes last, after every other reason to refuse; a claim
    // made earlier would stay held without a session to release it.
    if (progress->CarriedCoins() <= 0 || !progress->TryBeginDeposit(this)) {
        return;
    }
    _depositAccumulator = 0.0f;
    _startedAutomatically = automatically;
    _sessionAmount = progress->CarriedCoins();
    _sessionDeposited = 0;
    _depositing = true;
    if (IVaultHud* hud = _hud.Get(); hud != nullptr) {
        hud->SetActiveDeposit(this);
    }
}

// The flags are cleared before the run state and the display are told, so a cancel called from
// either finds no session left to stop. The owed fraction of a coin is discarded.
void DepositMachine::StopDeposit() {
    _depositing = false;
    _startedAutomatically = false;
    _depositAccumulator = 0.0f;
    if (GameProgressManager* progress = _progress.Get(); progress != nullptr) {
        progress->EndDeposit(this);
    }
    if (IVaultHud* hud = _hud.Get(); hud != nullptr) {
        hud->SetActiveDeposit(nullptr);
    }
}

// Reacts to changes of the held flag first. A release ends only a manual session, and an automatic
// one runs on.
void DepositMachine::SetInteractionHeld(bool held) {
    if (held != _interactionHeld) {
        _interactionHeld = held;
        if (!held) {
            if (_depositing && !_startedAutomatically) {
                StopDeposit();
            }
            return;
        }
        // A press turns a running automatic session into a manual one and keeps its progress;
        // TryStartDeposit then returns early, and the next release will end the session.
        if (_depositing) {
            _startedAutomatically = false;
        }
        TryStartDeposit(false);
        return;
    }
    const GameProgressManager* progress = _progress.Get();
    // Still holding after a session has ended: new coins in the bag start another without a fresh
    // press. Testing the lock and the pile here keeps their notices from showing on every frame.
    if (held && !_depositing && progress != nullptr && progress->ActiveDeposit() == nullptr && IsUnlocked() &&
        IsExposed() && progress->CarriedCoins() >= 1) {
        TryStartDeposit(false);
    }
}

// Clearing the held flag makes the next held call count as a new press.
void DepositMachine::CancelDeposit() {
    _interactionHeld = false;
    if (_depositing) {
        StopDeposit();
    }
}

void DepositMachine::OnDisable() {
    CancelDeposit();
}

// If OnDisable has already run, no session is left and the deposit is not released twice.
void DepositMachine::OnDestroy() {
    CancelDeposit();
}

} // namespace velmora
