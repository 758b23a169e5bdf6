#include "tools/coins/LooseCoinPickup.h"

#include "tools/IPlayerHud.h"
#include "tools/coins/PickupFlight.h"

#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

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

bool LooseCoinPickup::BeginPickup(engine::GameObject* target, GameProgressManager* progress, GameAudio* audio,
                                  IPlayerHud* hud, ToolId tool, float flightDuration) {
    if (_collecting || target == nullptr || !IsActiveAndEnabled()) {
        return false;
    }
    if (progress == nullptr) {
        _carryReservation = 0;
        return false;
    }
    _carryReservation = progress->ReserveCarrySpace(1);
    if (_carryReservation == 0) {
        return false;
    }
    _collecting = true;
    _target = target;
    _progress = progress;
    _audio = audio;
    _hud = hud;
    _start = GetTransform().Position();
    _startScale = GetTransform().LocalScale();
    _age = 0.0f;
    _tool = tool;
    _flightDuration = std::max(flightDuration, 0.08f);
    // Casts no longer find a coin that is already on its way.
    SetColliderEnabled(GetGameObject(), false);
    return true;
}

void LooseCoinPickup::Update() {
    if (!_collecting) {
        return;
    }
    const engine::GameObject* target = _target.Get();
    if (target == nullptr || !_progress) {
        CancelPickup();
        return;
    }
    _age += engine::Time::deltaTime();
    const float progress = std::min(_age / _flightDuration, 1.0f);
    StepPickupFlight(GetTransform(), target->GetTransform(), _start, _startScale, _tool, progress,
                     engine::Time::deltaTime(), LooseStyle);
    if (progress >= 1.0f) {
        Land();
    }
}

void LooseCoinPickup::Land() {
    const int committed = _progress->CommitCarryReservation(_carryReservation, 1);
    _carryReservation = 0;
    // Cleared first, so switching the coin off below does not cancel the landed flight.
    _collecting = false;
    if (committed >= 1) {
        if (GameAudio* audio = _audio.Get()) {
            audio->PlayCollection(1, _tool);
        }
        if (_hud != nullptr) {
            _hud->ShowPickup(1);
        }
    }
    GetGameObject().SetActive(false);
}

void LooseCoinPickup::CancelPickup() {
    if (!_collecting) {
        return;
    }
    if (GameProgressManager* progress = _progress.Get()) {
        progress->CancelCarryReservation(_carryReservation);
    }
    _carryReservation = 0;
    _collecting = false;
    GetTransform().SetPosition(_start);
    GetTransform().SetLocalScale(_startScale);
    SetColliderEnabled(GetGameObject(), true);
}

void LooseCoinPickup::OnDisable() {
    CancelPickup();
}

} // namespace velmora
