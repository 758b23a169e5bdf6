#include "tools/coins/PhysicsBurstCoin.h"

#include "tools/IPlayerHud.h"
#include "tools/coins/PhysicsCoinBurstPool.h"
#include "tools/coins/PickupFlight.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr PickupFlightStyle BurstStyle{
    .vacuumLift = 0.18f, .lift = 0.62f, .spiral = 0.35f, .spinX = 520.0f, .spinY = 340.0f};

} // namespace

void PhysicsBurstCoin::Initialize(PhysicsCoinBurstPool& pool, engine::Rigidbody& body) {
    _pool = &pool;
    _body = &body;
    _collider = GetGameObject().GetComponent<engine::Collider>();
    _fullScale = GetTransform().LocalScale();
}

bool PhysicsBurstCoin::BeginPickup(engine::GameObject* target, CoinFieldManager* field, GameProgressManager* progress,
                                   GameAudio* audio, IPlayerHud* hud, ToolId tool, float flightDuration) {
    // Without a target the flight could never land, so it is refused like a switched-off coin.
    if (_collecting || !GetGameObject().ActiveInHierarchy() || target == nullptr) {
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
    _field = field;
    _progress = progress;
    _audio = audio;
    _hud = hud;
    _start = GetTransform().Position();
    _pickupAge = 0.0f;
    _tool = tool;
    _flightDuration = std::max(flightDuration, 0.08f);
    if (_body != nullptr) {
        _body->SetVelocity(engine::Vec3::Zero);
        _body->SetAngularVelocity(engine::Vec3::Zero);
        _body->SetKinematic(true);
    }
    if (_collider != nullptr) {
        _collider->SetEnabled(false);
    }
    return true;
}

void PhysicsBurstCoin::Launch(const SurfaceCoinRenderer::CoinHit& sourceCoin, const engine::Vector3& velocity,
                              const engine::Vector3& angularVelocity, float lifetime) {
    _sourceCoin = sourceCoin;
    engine::Transform& pose = GetTransform();
    pose.SetPositionAndRotation(sourceCoin.Position, sourceCoin.Rotation);
    pose.SetLocalScale(_fullScale);
    GetGameObject().SetActive(true);
    _collecting = false;
    if (_collider != nullptr) {
        _collider->SetEnabled(true);
    }
    if (_body != nullptr) {
        // Kinematic off first: the switch zeroes the velocities.
        _body->SetKinematic(false);
        _body->SetVelocity(velocity);
        _body->SetAngularVelocity(angularVelocity);
    }
    _returnAt = engine::Time::time() + lifetime;
}

void PhysicsBurstCoin::ResetForPool() {
    if (_carryReservation > 0) {
        if (GameProgressManager* progress = _progress.Get()) {
            progress->CancelCarryReservation(_carryReservation);
        }
    }
    _target.Reset();
    _carryReservation = 0;
    _collecting = false;
    if (_body != nullptr) {
        _body->SetKinematic(true);
    }
    GetTransform().SetLocalScale(_fullScale);
}

void PhysicsBurstCoin::Update() {
    if (_pool == nullptr) {
        return;
    }
    if (!_collecting) {
        if (engine::Time::time() >= _returnAt || GetTransform().Position().y < FloorHeight) {
            _pool->Return(*this, true);
        }
        return;
    }
    const engine::GameObject* target = _target.Get();
    if (target == nullptr || !_progress) {
        // The reservation is cancelled on the way back into the pool; the surface coin shows again.
        _pool->Return(*this, true);
        return;
    }
    _pickupAge += engine::Time::deltaTime();
    const float progress = std::min(_pickupAge / _flightDuration, 1.0f);
    StepPickupFlight(GetTransform(), target->GetTransform(), _start, _fullScale, _tool, progress,
                     engine::Time::deltaTime(), BurstStyle);
    if (progress >= 1.0f) {
        Land();
    }
}

void PhysicsBurstCoin::Land() {
    CoinFieldManager* field = _field.Get();
    const int taken = field != nullptr ? field->RemoveSingleCoin(_sourceCoin.ColumnX, _sourceCoin.ColumnZ) : 0;
    if (taken != 1) {
        // The column emptied meanwhile: nothing enters the bag and the surface coin shows again.
        _pool->Return(*this, true);
        return;
    }
    _progress->CommitCarryReservation(_carryReservation, 1);
    _carryReservation = 0;
    if (GameAudio* audio = _audio.Get()) {
        audio->PlayCollection(1, _tool);
    }
    if (_hud != nullptr) {
        _hud->ShowPickup(1);
    }
    _pool->Return(*this, false);
}

} // namespace velmora
