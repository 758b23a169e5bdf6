#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace velmora {

/// What the granular pile needs of the player's filtered world casts, which belong to the tools subsystem above the
/// coin stock: the pile's pickups see through the same fixtures as the player's aim, and a coin counts as visible
/// only when nothing that would hide it from the player's eye lies on the sight line.
class IPileWorldCasts {
public:
    virtual ~IPileWorldCasts() = default;

    /// The nearest collider along `ray` within `distance` metres that would hide a coin from `player`'s eye: not part
    /// of the player, not a pickup fixture, not a coin, not a trigger. True with `hit` set when there is one.
    virtual bool CastCoinBlocker(const engine::Transform& player, const engine::Ray& ray, float distance,
                                 engine::RaycastHit& hit) = 0;
    /// True for colliders that pickups see through (stations, the lift, open railings, slim supports).
    virtual bool IsFixture(const engine::Collider& collider) const = 0;
};

} // namespace velmora
