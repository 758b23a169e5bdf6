/*
 * Moves coins on two timers from one per-frame step. `Update` caps the frame time and hands it to
 * `Tick`, which measures walking, runs the shoe clock and then steps the pump. A shoe pull takes
 * coins from the field or pile into the bag, and the pump takes carried coins out of it again
 * through the run state. `Initialize` has to come first, because `Tick` does nothing without a run
 * state.
 */
#include "vault/SalvageAutomation.h"

#include "vault/IVaultHud.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "presentation/audio/GameAudio.h"
#include "run/CarryReservation.h"
#include "run/GameProgressManager.h"
#include "run/RunServices.h"
#include "tools/coins/CosmeticCoinPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

/// Coin poses kept for the flying coins of one pull.
constexpr std::size_t FeedbackCapacity = 16;
/// A frame whose squared horizontal step is below this stood still, square metres.
constexpr float StillStepSquared = 1e-6f;

} // namespace

void SalvageAutomation::Initialize(GameProgressManager* progress, GranularCoinPile* pile, CoinFieldManager* field,
                                   engine::Transform* player, IVaultHud* hud, CosmeticCoinPool* flights,
                                   GameAudio* audio) {
    _progress = progress;
    _pile = pile;
    _field = field;
    _hud = hud;
    _flights = flights;
    _audio = audio;
    _feedback.reserve(FeedbackCapacity);
    _player = player != nullptr ? &player->GetGameObject() : nullptr;
    _body = player != nullptr ? player->GetGameObject().GetComponent<engine::CharacterController>() : nullptr;
    // Has to follow the `_player` assignment that `PlayerPosition` reads, so the first `Tick`
    // measures from the player's real position.
    _lastPosition = PlayerPosition();
    if (player != nullptr) {
        engine::GameObject& intake = engine::GameObject::Create("Magnetic shoe intake");
        intake.SetParent(&player->GetGameObject(), false);
        intake.GetTransform().SetLocalPosition(engine::Vec3::Up * ShoeIntakeHeight);
        _shoeTarget = &intake;
    }
    if (hud != nullptr) {
        hud->SetSalvageAutomation(this);
    }
    if (progress != nullptr) {
        _runRestored = progress->RunRestored().Subscribe([this] { ResetRun(); });
    }
}

// Once the player is gone the last known position is returned, which `Tick` reads as standing
// still.
engine::Vector3 SalvageAutomation::PlayerPosition() const {
    const engine::GameObject* player = _player.Get();
    return player != nullptr ? player->GetTransform().Position() : _lastPosition;
}

// A cycle lasts one second, so its elapsed seconds serve directly as the fraction done.
float SalvageAutomation::PumpCycleProgress() const {
    return std::clamp(_pumpElapsed, 0.0f, 1.0f);
}

float SalvageAutomation::PumpNextCycleSeconds() const {
    const GameProgressManager* progress = _progress.Get();
    return progress != nullptr ? std::max(0.0f, progress->BagPumpInterval() - _pumpClock) : 0.0f;
}

void SalvageAutomation::ResetTravelTracking() {
    _distance = 0.0f;
    // Moving the baseline too keeps a relocation from being measured as a step.
    _lastPosition = PlayerPosition();
}

void SalvageAutomation::ResetRun() {
    _lastPumpDeposited = 0;
    _shoeClock = 0.0f;
    _distance = 0.0f;
    _pumpClock = 0.0f;
    _pumpElapsed = 0.0f;
    _overflowCooldown = 0.0f;
    _receiptLeft = 0.0f;
    _pumpGoal = 0;
    _pumpTransferred = 0;
    _lastPosition = PlayerPosition();
}

void SalvageAutomation::Update() {
    const IVaultHud* hud = _hud.Get();
    const bool blocked =
        !RunServices::SimulationFocus().SimulationHasFocus() || (hud != nullptr && hud->BlocksSimulation());
    const engine::CharacterController* body = _body.Get();
    Tick(std::min(engine::Time::deltaTime(), MaximumStepSeconds), blocked, body == nullptr || body->isGrounded());
}

void SalvageAutomation::Tick(float seconds, bool blocked, bool grounded) {
    GameProgressManager* progress = _progress.Get();
    if (progress == nullptr) {
        return;
    }
    const engine::Vector3 position = PlayerPosition();
    const engine::Vector3 previous = _lastPosition;
    // Updated before the blocked check, so movement during a blocked stretch is not counted as one
    // big step afterwards.
    _lastPosition = position;
    if (!(seconds > 0.0f) || blocked) {
        _distance = 0.0f;
        return;
    }
    const float dx = position.x - previous.x;
    const float dz = position.z - previous.z;
    const float stepSquared = dx * dx + dz * dz;
    // A single frame with less than a millimetre of horizontal movement discards the walk gathered
    // so far.
    if (stepSquared < StillStepSquared || !progress->MagneticShoesUnlocked()) {
        _distance = 0.0f;
    } else {
        _distance += std::min(std::sqrt(stepSquared), MaximumStepDistance);
    }
    if (progress->MagneticShoesUnlocked()) {
        _shoeClock += seconds;
        if (_shoeClock >= progress->ShoeInterval()) {
            // The clock restarts even when the pull below is refused, so a player in the air at
            // that moment waits another full interval.
            _shoeClock = 0.0f;
            if (grounded && (_distance >= MinimumWalk || progress->ShoesWhileStationary())) {
                CollectWithShoes();
            }
            _distance = 0.0f;
        }
    }
    StepPump(seconds);
}

void SalvageAutomation::CollectWithShoes() {
    GameProgressManager& progress = *_progress.Get();
    const engine::GameObject* intake = _shoeTarget.Get();
    // Bag room is claimed before any coin leaves the pile; the extraction is limited to the
    // reserved count, and `Commit` then receives the number really taken.
    CarryReservation carry(progress, progress.ShoeBatch());
    if (!carry || intake == nullptr) {
        return;
    }
    const engine::Vector3 point = intake->GetTransform().Position();
    constexpr float NoFloor = -std::numeric_limits<float>::infinity();
    constexpr float Unlimited = std::numeric_limits<float>::infinity();
    int taken = 0;
    if (CoinFieldManager* field = _field.Get(); field != nullptr) {
        taken = field->ExtractGranular(point, progress.ShoeRadius(), carry.Reserved(), _feedback, false, NoFloor,
                                       std::nullopt, Unlimited);
    } else if (GranularCoinPile* pile = _pile.Get(); pile != nullptr) {
        taken = pile->Extract(point, progress.ShoeRadius(), carry.Reserved(), _feedback, false, NoFloor, std::nullopt,
                              Unlimited);
    }
    if (carry.Commit(taken) <= 0) {
        return;
    }
    if (GameAudio* audio = _audio.Get(); audio != nullptr) {
        audio->PlayMagneticShoeCollection();
    }
    if (CosmeticCoinPool* flights = _flights.Get(); flights != nullptr) {
        // The bag count is already settled here, so these flights are display only.
        for (const GranularCoinPose& pose : _feedback) {
            flights->FlyCoin(pose.Position, pose.Rotation, _shoeTarget.Get(), ToolId::Hands, ShoeFlightSeconds);
        }
    }
}

// Coins already pumped stay pumped, and `_pumpClock` and the last receipt are left alone.
void SalvageAutomation::CancelCycle() {
    _pumpGoal = 0;
    _pumpTransferred = 0;
    _pumpElapsed = 0.0f;
}

void SalvageAutomation::StepPump(float seconds) {
    GameProgressManager& progress = *_progress.Get();
    // Both countdowns run before the early return, so they continue while the bag is empty or the
    // pump is locked.
    _overflowCooldown = std::max(0.0f, _overflowCooldown - seconds);
    _receiptLeft = std::max(0.0f, _receiptLeft - seconds);
    // Resetting the clock here means the interval only builds up while there are coins to pump and
    // no other deposit is active.
    if (!progress.BagPumpUnlocked() || progress.ActiveDeposit() != nullptr || progress.CarriedCoins() <= 0) {
        CancelCycle();
        _pumpClock = 0.0f;
        return;
    }
    _pumpClock += seconds;
    if (_pumpGoal > 0) {
        _pumpElapsed = std::min(1.0f, _pumpElapsed + seconds);
        // With a goal of 7, half a second gives floor(3.5001) = 3 coins due; if 2 have moved, 1 is
        // requested. The small addend stops a product just under a whole number from losing a
        // coin. Only coins reported as moved are added, so a shortfall is requested again next
        // frame.
        const int target = static_cast<int>(std::floor(_pumpElapsed * static_cast<float>(_pumpGoal) + 0.0001f));
        _pumpTransferred += progress.PumpCarriedCoins(target - _pumpTransferred);
        if (_pumpElapsed >= 1.0f || progress.CarriedCoins() <= 0) {
            // Copied before `CancelCycle` clears the count.
            _lastPumpDeposited = _pumpTransferred;
            CancelCycle();
            _receiptLeft = ReceiptSeconds;
        }
        return;
    }
    const bool overflow = progress.OverflowPumpUnlocked() && progress.CarriedCoins() >= progress.CarryCapacity() &&
                          _overflowCooldown <= 0.0f;
    if (!overflow && _pumpClock < progress.BagPumpInterval()) {
        return;
    }
    _pumpElapsed = 0.0f;
    // Fixed at the start, so coins picked up during the cycle do not enlarge it.
    _pumpGoal = std::min(progress.CarriedCoins(), progress.BagPumpBatch());
    _pumpTransferred = 0;
    // An overflow cycle leaves the regular clock running: with an interval of 30 s and an overflow
    // at 12 s, the timed cycle is still due at 30 s.
    if (overflow) {
        _overflowCooldown = OverflowCooldownSeconds;
    } else {
        _pumpClock = 0.0f;
    }
}

void SalvageAutomation::OnDestroy() {
    _runRestored.Reset();
    // The intake hangs under the player, not under this component, so it is destroyed explicitly.
    if (engine::GameObject* intake = _shoeTarget.Get(); intake != nullptr) {
        engine::Object::Destroy(*intake);
    }
}

} // namespace velmora
