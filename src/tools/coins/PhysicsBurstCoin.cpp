/*
 * Runs one pooled coin through two modes: free, where its physics body moves it until its time
 * runs out or it drops too low, and collecting, where the script moves it towards a tool. Launch
 * starts the first mode, BeginPickup switches to the second, and both end in the pool's Return,
 * which calls ResetForPool. Initialize has to come first, since Update does nothing without a
 * pool.
 */
#include "tools/coins/PhysicsBurstCoin.h"

#include "tools/coins/PhysicsCoinBurstPool.h"
#include "tools/coins/PickupFlight.h"

#include "coins/CoinFieldManager.h"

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
    // Taken before any flight shrinks the coin; Launch, ResetForPool and the flight steps all go
    // back to it.
    _fullScale = GetTransform().LocalScale();
}

bool PhysicsBurstCoin::BeginPickup(engine::GameObject* target, CoinFieldManager* field, const CoinTransfer& coins,
                                   ToolId tool, float flightDuration) {
    // Without a target the flight could never land, so it is refused like a switched-off coin.
    if (_flight.collecting || !GetGameObject().ActiveInHierarchy() || target == nullptr) {
        return false;
    }
    if (!_flight.Begin(target, coins, tool, flightDuration, GetTransform().Position())) {
        return false;
    }
    _field = field;
    // The flight writes the position itself, so the body is stopped and made kinematic; otherwise
    // gravity and leftover speed would work against it.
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
    _flight.collecting = false;
    if (_collider != nullptr) {
        _collider->SetEnabled(true);
    }
    if (_body != nullptr) {
        // Kinematic off first: the switch zeroes the velocities.
        _body->SetKinematic(false);
        _body->SetVelocity(velocity);
        _body->SetAngularVelocity(angularVelocity);
    }
    // Launched at 10 s with a lifetime of 4.5 s, a coin left alone goes back in the first Update
    // at or after 14.5 s.
    _returnAt = engine::Time::time() + lifetime;
}

void PhysicsBurstCoin::ResetForPool() {
    _flight.Cancel();
    if (_body != nullptr) {
        _body->SetKinematic(true);
    }
    GetTransform().SetLocalScale(_fullScale);
}

void PhysicsBurstCoin::Update() {
    if (_pool == nullptr) {
        return;
    }
    // The timer and floor checks apply only to a free coin, so one already on its way is not
    // recalled when its lifetime ends.
    if (!_flight.collecting) {
        if (engine::Time::time() >= _returnAt || GetTransform().Position().y < FloorHeight) {
            _pool->Return(*this, true);
        }
        return;
    }
    const engine::GameObject* target = _flight.target.Get();
    if (target == nullptr || _flight.transfer.Run() == nullptr) {
        // The reservation is cancelled on the way back into the pool; the surface coin shows again.
        _pool->Return(*this, true);
        return;
    }
    const float progress = _flight.Advance(engine::Time::deltaTime());
    StepPickupFlight(GetTransform(), target->GetTransform(), _flight.start, _fullScale, _flight.tool, progress,
                     engine::Time::deltaTime(), BurstStyle);
    if (progress >= 1.0f) {
        Land();
    }
}

void PhysicsBurstCoin::Land() {
    CoinFieldManager* field = _field.Get();
    // A field that has gone counts as zero coins taken, which leads to the same refusal as an
    // empty column.
    const int taken = field != nullptr ? field->RemoveSingleCoin(_sourceCoin.ColumnX, _sourceCoin.ColumnZ) : 0;
    if (taken != 1) {
        // The column emptied meanwhile: nothing enters the bag and the surface coin shows again.
        _pool->Return(*this, true);
        return;
    }
    // Commit comes before Return, because Return resets the coin and would cancel the reservation.
    _flight.Commit();
    _pool->Return(*this, false);
}

} // namespace velmora
