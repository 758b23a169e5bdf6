/*
 * Runs one frame of play: it polls the save store, finds the cart in reach, aims a ray from the
 * eye, takes coins, banks them, then refreshes the prompt and queues an autosave when due. Coins
 * pass from the field's stacks through a bag reservation into the run state, and `_feedback`
 * carries their poses on to the flights. Pickups are paced by `_nextUseTime` and banking by
 * `_depositCredit`, both kept between frames. `Frame` relies on the objects that `SetUp` checked,
 * so `Update` calls it only once `_ready` is set.
 */
#include "mine/MineLevelController.h"

#include "mine/MineCart.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinFlights.h"
#include "mine/MinePileModel.h"
#include "mine/MineSaveStore.h"

#include "screens/hud/VelmoraHUD.h"

#include "tools/player/FirstPersonController.h"

#include "input/GameInput.h"
#include "presentation/GameNavigation.h"
#include "presentation/audio/MenuAudio.h"
#include "run/CarryReservation.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora {

void MineLevelController::Update() {
    if (!_ready || GameNavigation::IsLoading()) {
        return;
    }
    Frame(engine::Time::deltaTime(), static_cast<float>(engine::Time::time()), engine::Time::unscaledTime());
}

bool MineLevelController::BlocksGameplay() const {
    return _hud != nullptr && _hud->BlocksGameplay();
}

// `_depositing` and `_coinTarget` are cleared first, so a blocked frame reports neither.
// `_nearCart` keeps its last value while blocked, which is why `UpdatePrompt` also takes the flag.
void MineLevelController::Frame(float deltaSeconds, float now, double unscaledNow) {
    _saves->Poll();
    _depositing = false;
    _coinTarget = false;
    const bool blocked = BlocksGameplay();
    if (blocked) {
        // Dropping the credit and the rhythm here means that neither carries over a menu into the
        // next playable frame.
        _depositCredit = 0.0f;
        _progress->Tools().InterruptHandRhythm();
    } else {
        _nearCart = FindNearCart();
        const engine::Transform& eye = _view->GetTransform();
        const engine::Vector3 forward = eye.Forward();
        const float length = glm::length(forward);
        // A forward vector of almost no length becomes a zero direction instead of being divided
        // into NaN or infinite components.
        const engine::Ray ray(eye.Position(), length > 1e-5f ? forward / length : engine::Vec3::Zero);
        const ToolDefinition hands = HandTuning();
        _coinTarget = _field->HasCoinTarget(ray, hands.reach, hands.radius);
        HandInput(now, ray);
        if (GameInput::Pressed("Tool1")) {
            _progress->TryEquipTool(ToolId::Hands);
        }
        for (const auto& [action, tool] : Shortcuts) {
            if (GameInput::Pressed(action)) {
                _hud->ShowToolUnavailable(tool);
                MenuAudio::Error();
            }
        }
        Deposit(deltaSeconds);
    }
    UpdatePrompt(blocked);
    // If saving is not possible when the time comes, `_nextSave` stays in the past and the save is
    // queued in the first frame that allows it.
    if (!_leaving && _saves->CanSave() && unscaledNow >= _nextSave) {
        _saves->QueueSave();
        _nextSave = unscaledNow + AutosaveSeconds;
    }
}

void MineLevelController::HandInput(float now, const engine::Ray& ray) {
    // Coins that left the stacks without reaching the bag can no longer be saved: play goes on, but the store
    // keeps the last good save.
    try {
        TickHandInput(now, ray, GameInput::Held("Primary"));
    } catch (const std::logic_error& error) {
        // The hold is set once, and later failures of the same kind are then neither logged nor
        // held again.
        if (!_saves->IsHeld()) {
            engine::Log::Error(error.what());
            _saves->Hold();
        }
    }
}

// Each cart has its own reach, with the edge included. Squared distances avoid the root, and of
// two equally near carts the one earlier in the list wins.
MineCart* MineLevelController::FindNearCart() const {
    const engine::Vector3 body = _player->GetTransform().Position();
    MineCart* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (MineCart* cart : _carts) {
        const engine::Vector3 offset = cart->GetTransform().Position() - body;
        const float squared = glm::dot(offset, offset);
        if (squared <= cart->Radius() * cart->Radius() && (nearest == nullptr || squared < nearestSquared)) {
            nearest = cart;
            nearestSquared = squared;
        }
    }
    return nearest;
}

void MineLevelController::Deposit(float deltaSeconds) {
    if (_nearCart == nullptr || !GameInput::Held("Interact")) {
        _depositCredit = 0.0f;
        return;
    }
    // An inactive cart is switched on by the same hold that deposits, so banking starts in this
    // very frame.
    if (!_nearCart->Active()) {
        _nearCart->SetActive(true);
    }
    _depositing = _progress->CarriedCoins() > 0;
    const float rate = DepositRate();
    // Credit gathers fractions of coins: at a rate of 6 and 60 frames a second, each frame adds
    // 0.1, or about one coin in ten frames. The cap limits what a long frame can bank. At a rate
    // of 30 it is 3, so a half-second frame worth 15 coins banks 3. The floor of 1 lets slow rates
    // still reach a whole coin.
    _depositCredit = std::min(_depositCredit + deltaSeconds * rate, std::max(1.0f, 0.1f * rate));
    const int coins = static_cast<int>(std::floor(_depositCredit));
    if (coins >= 1) {
        _progress->DepositCoins(coins, true);
        _depositCredit -= static_cast<float>(coins);
    }
}

// A finished run shows no prompt at all. A blocked frame beside a cart is treated like one without
// a cart, so only the full-bag notice can appear.
void MineLevelController::UpdatePrompt(bool blocked) {
    std::optional<std::string> prompt;
    if (_progress->IsComplete()) {
        prompt.reset();
    } else if (_nearCart == nullptr || blocked) {
        if (_progress->IsBagFull()) {
            prompt = std::string(BagFullPrompt);
        }
    } else {
        prompt = std::string(_nearCart->Active() ? DepositPrompt : ActivatePrompt);
    }
    _hud->SetInteractionPrompt(prompt, std::nullopt);
}

// Only releasing the button breaks the hand rhythm here; a full bag or a pickup still on cooldown
// just returns 0.
int MineLevelController::TickHandInput(float now, const engine::Ray& ray, bool primaryHeld) {
    if (!primaryHeld) {
        _progress->Tools().InterruptHandRhythm();
        return 0;
    }
    if (!_ready || BlocksGameplay() || _progress->IsBagFull() || now < _nextUseTime) {
        return 0;
    }
    const ToolDefinition hands = HandTuning();
    // Set before the pickup, so a grab that finds nothing also costs the full interval. The
    // minimum of 0.02 s allows at most 50 attempts a second, even with an interval of zero.
    _nextUseTime = now + std::max(ShortestHandInterval, hands.interval);
    const int taken = Collect(ray, hands.radius, hands.strength);
    if (taken > 0) {
        _progress->Tools().RecordHandPickup(taken, now, hands.interval);
    }
    return taken;
}

int MineLevelController::Collect(const engine::Ray& ray, float radius, int maximum) {
    const ToolDefinition hands = HandTuning();
    const MinePileModel* model = _field->Model();
    // All conditions must hold together: one coin left in the stacks, the run ready for it, its
    // stage still locked and room in the bag. Otherwise the coin is handled as an ordinary pickup.
    const bool finalCoin = model != nullptr && model->Remaining() == 1 && _progress->FinalCoinReady() &&
                           _progress->FinalCoinStage() == FinalCoinStage::Locked && !_progress->IsBagFull();
    int taken = 0;
    if (finalCoin) {
        // The mine has no podium: the last coin goes straight into the bag.
        taken = _field->Collect(ray, hands.reach, radius, 1, _feedback);
        if (taken != 1) {
            return taken;
        }
        // The three stages run in this order, and the first that fails skips the rest. The coin
        // has already left its stack by then, so a failure must be thrown.
        if (!_progress->PresentFinalCoin() || !_progress->OpenFinalCoinLid() || !_progress->CollectFinalCoin()) {
            throw std::logic_error("Mine final coin progression failed.");
        }
    } else {
        // The reservation comes first and limits the extraction, so the field is asked for no more
        // coins than were reserved. If the commit accepts a different number than was taken, the
        // stacks and the bag no longer agree.
        CarryReservation carry(*_progress, maximum);
        taken = _field->Collect(ray, hands.reach, radius, carry.Reserved(), _feedback);
        if (carry.Commit(taken) != taken) {
            throw std::logic_error("Mine extraction and bag reservation diverged.");
        }
        if (taken <= 0) {
            return taken;
        }
    }
    // Reached only when coins were taken, so neither the flights nor the HUD reacts to an empty
    // grab.
    if (_flights != nullptr) {
        _flights->Spawn(_feedback, model->Pitch() * CoinDiameter, hands.flightDuration);
    }
    _hud->ShowPickup(taken);
    return taken;
}

} // namespace velmora
