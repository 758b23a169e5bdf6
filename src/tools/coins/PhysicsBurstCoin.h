#pragma once

#include "coins/SurfaceCoinRenderer.h"
#include "tools/coins/PickupReservation.h"

#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class PhysicsCoinBurstPool;

/// A rigid-body coin splashed out of the heightfield's surface by a gold bar, standing in for one reserved surface
/// coin. Free, physics moves it; picked up, it flies kinematically into the tool and on landing takes one coin from
/// its source column into the bag. Unpicked, it returns to its pool after its lifetime or when it falls below
/// -2 m, and its surface coin shows again. Main thread only.
class PhysicsBurstCoin : public engine::Component {
public:
    /// Lowest height a free coin may fall to, metres.
    static constexpr float FloorHeight = -2.0f;

    /// Starts the flight into `target` over `flightDuration` seconds (at least 0.08); on landing one coin leaves
    /// `field` at the source column. Refused (false) while flying, when the coin is switched off, without a target
    /// or a run state, or when the bag has no room.
    bool BeginPickup(engine::GameObject* target, CoinFieldManager* field, const CoinTransfer& coins, ToolId tool,
                     float flightDuration);
    /// The surface coin this coin stands in for.
    const SurfaceCoinRenderer::CoinHit& SourceCoin() const { return _sourceCoin; }
    /// A pickup flight is running.
    bool Collecting() const { return _flight.collecting; }
    /// Bag space held for this coin, 0 or 1.
    int CarryReservation() const { return _flight.carry.Reserved(); }

    /// Pool-internal: binds the pool and the coin's own body and collider and records its full scale.
    void Initialize(PhysicsCoinBurstPool& pool, engine::Rigidbody& body);
    /// Pool-internal: switches the coin on at `sourceCoin`'s pose, thrown with `velocity` (m/s) and `angularVelocity`
    /// (rad/s), to return after `lifetime` seconds of game time.
    void Launch(const SurfaceCoinRenderer::CoinHit& sourceCoin, const engine::Vector3& velocity,
                const engine::Vector3& angularVelocity, float lifetime);
    /// Pool-internal: frees a held reservation, clears the flight, makes the body kinematic at full scale.
    void ResetForPool();

    void Update() override;

private:
    void Land();

    PhysicsCoinBurstPool* _pool = nullptr;
    engine::Rigidbody* _body = nullptr;
    engine::Collider* _collider = nullptr;
    engine::Weak<CoinFieldManager> _field;
    PickupReservation _flight;
    engine::Vector3 _fullScale{1.0f};
    double _returnAt = 0.0;
    SurfaceCoinRenderer::CoinHit _sourceCoin;
};

} // namespace velmora
