/*
 * Flies a placed coin into a tool and turns the landing into used bag space. BeginPickup reserves
 * the space and records the resting position and scale, and Update advances the flight each frame.
 * The flight ends either in Land, which commits, or in CancelPickup, which gives the reservation
 * back and restores both.
 */
#include "tools/coins/LooseCoinPickup.h"

#include "tools/coins/PickupFlight.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr PickupFlightStyle LooseStyle{
    .vacuumLift = 0.16f, .lift = 0.65f, .spiral = 0.32f, .spinX = 420.0f, .spinY = 300.0f};

void SetColliderEnabled(engine::GameObject& coin, bool enabled) {
    if (auto* collider = coin.GetComponent<engine::Collider>()) {
        collider->SetEnabled(enabled);
    }
}

} // namespace

bool LooseCoinPickup::BeginPickup(engine::GameObject* target, const CoinTransfer& coins, ToolId tool,
                                  float flightDuration) {
    if (_flight.collecting || target == nullptr || !IsActiveAndEnabled()) {
        return false;
    }
    if (!_flight.Begin(target, coins, tool, flightDuration, GetTransform().Position())) {
        return false;
    }
    // Each step scales from this value, so it is taken once, after the reservation succeeds and
    // before the first step shrinks the coin.
    _startScale = GetTransform().LocalScale();
    // Casts no longer find a coin that is already on its way.
    SetColliderEnabled(GetGameObject(), false);
    return true;
}

void LooseCoinPickup::Update() {
    if (!_flight.collecting) {
        return;
    }
    const engine::GameObject* target = _flight.target.Get();
    if (target == nullptr || _flight.transfer.Run() == nullptr) {
        CancelPickup();
        return;
    }
    const float progress = _flight.Advance(engine::Time::deltaTime());
    StepPickupFlight(GetTransform(), target->GetTransform(), _flight.start, _startScale, _flight.tool, progress,
                     engine::Time::deltaTime(), LooseStyle);
    if (progress >= 1.0f) {
        Land();
    }
}

void LooseCoinPickup::Land() {
    // The flight ends first, so switching the coin off below does not cancel the landed flight.
    _flight.Commit();
    GetGameObject().SetActive(false);
}

void LooseCoinPickup::CancelPickup() {
    // OnDisable also gets here for a coin at rest; without this check it would jump to the start
    // of an earlier flight.
    if (!_flight.collecting) {
        return;
    }
    _flight.Cancel();
    // Read after Cancel, so Cancel has to leave the start position intact.
    GetTransform().SetPosition(_flight.start);
    GetTransform().SetLocalScale(_startScale);
    SetColliderEnabled(GetGameObject(), true);
}

void LooseCoinPickup::OnDisable() {
    CancelPickup();
}

} // namespace velmora
