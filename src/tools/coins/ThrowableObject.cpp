/*
 * Turns collider contacts into coin bursts: Initialize subscribes OnCollision, which filters
 * contacts by time, speed and what was struck, then passes the impact to the pool and the audio.
 * Both are held weakly, so one may be gone and the other still responds.
 */
#include "tools/coins/ThrowableObject.h"

#include "tools/coins/PhysicsCoinBurstPool.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace velmora {

void ThrowableObject::Initialize(CoinFieldManager* /*field*/, GameProgressManager* /*progress*/,
                                 PhysicsCoinBurstPool* burstPool, GameAudio* audio, IPlayerHud* /*hud*/) {
    _body = GetGameObject().GetComponent<engine::Rigidbody>();
    _burstPool = burstPool;
    _audio = audio;
    // Without this reset, a repeated call on an object that no longer has a collider would keep
    // the old subscription.
    _collisionEnter.Reset();
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>()) {
        _collisionEnter =
            collider->CollisionEnter().Subscribe([this](const engine::Collision& contact) { OnCollision(contact); });
    }
}

int ThrowableObject::ImpactCoins(float speed) {
    // An impact at 2.6 m/s gives 5.72, rounded to 6 and raised to 8; 10 m/s gives 22; 13 m/s gives
    // 29, cut to 28.
    return std::clamp(engine::Mathf::RoundToInt(2.2f * speed), 8, 28);
}

void ThrowableObject::OnCollision(const engine::Collision& collision) {
    const double now = engine::Time::time();
    if (now < _nextImpact) {
        return;
    }
    const float speed = engine::Vec3::Magnitude(collision.relativeVelocity);
    if (speed < ImpactSpeed || collision.collider == nullptr ||
        collision.collider->GetGameObject().GetComponentInParent<CoinFieldManager>() == nullptr) {
        return;
    }
    // Set only after the filters pass, so a soft touch or a hit on something else does not use up
    // the interval.
    _nextImpact = now + ImpactInterval;
    const engine::Vector3 point =
        collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    if (PhysicsCoinBurstPool* pool = _burstPool.Get()) {
        pool->Burst(point, -collision.relativeVelocity, ImpactCoins(speed));
    }
    if (GameAudio* audio = _audio.Get()) {
        audio->PlayPileImpact(speed);
    }
}

} // namespace velmora
