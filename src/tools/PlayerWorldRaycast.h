#pragma once

#include "coins/IPileWorldCasts.h"

#include "engine/math/Ray.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace velmora {

/// The filtered caster every aiming decision of the player goes through: casts over every layer but the one casts
/// skip, keeping the nearest hit that is not the player himself and, as asked, not a pickup fixture (machines,
/// open railings, slim supports) and not a coin. One per user; the hit buffer is reused between casts.
class PlayerWorldRaycast : public IPileWorldCasts {
public:
    /// Radius in metres of the sphere that finds a coin beside the aim.
    static constexpr float PickupAssistRadius = 0.18f;
    /// Metres within which the player operates anything but a deposit hopper.
    static constexpr float InteractionDistance = 3.5f;

    PlayerWorldRaycast();

    /// A ray cast (`radius` 0) or sphere cast of `radius` metres along `ray` up to `distance` metres; `triggers`
    /// says whether trigger volumes count. Keeps the nearest hit whose collider is not `player` or beneath it, not a
    /// pickup fixture when `skipFixtures`, and not a coin when `ignoreCoins`. True with `hit` set when one was kept;
    /// `hit` is cleared otherwise.
    bool Cast(const engine::Transform& player, const engine::Ray& ray, float distance,
              engine::QueryTriggerInteraction triggers, engine::RaycastHit& hit, float radius, bool skipFixtures,
              bool ignoreCoins);
    /// The aim of a pickup: a ray that sees through fixtures, and when it meets no coin, a sphere of
    /// `PickupAssistRadius` that finds a coin just beside the ray, no farther than the ray's own hit and within
    /// `distance` of the origin. Otherwise the ray's hit, which may be something that is not a coin.
    bool CastPickup(const engine::Transform& player, const engine::Ray& ray, float distance, engine::RaycastHit& hit);
    /// The nearest solid thing that stops a beam, blocks a recall or hides a coin from the player's eye.
    bool CastCoinBlocker(const engine::Transform& player, const engine::Ray& ray, float distance,
                         engine::RaycastHit& hit) override;
    bool IsFixture(const engine::Collider& collider) const override { return IsPickupFixture(collider); }
    /// What the player's "Interact" aims at, triggers included: a part of a deposit hopper counts only while the
    /// player stands within `depositRadius` metres of the machine, anything else within `InteractionDistance`.
    bool CastInteraction(const engine::Transform& player, const engine::Ray& ray, float depositRadius,
                         engine::RaycastHit& hit);

    /// A collider of the coin field or the granular pile, or beneath one; or a loose or burst coin's own collider.
    static bool IsCoin(const engine::Collider& collider);
    /// A collider pickups see through: a machine marked as a pickup fixture on its object or an ancestor, an open
    /// railing or a slim steel support.
    static bool IsPickupFixture(const engine::Collider& collider);
    /// At most 0.35 m thick in its thinnest direction, and its object or an ancestor is named like a rail or a
    /// baluster (any letter case) or is a "Gallery post".
    static bool IsOpenRailing(const engine::Collider& collider);
    /// A column, frame, footing or pier of the vault's steel structure at most 0.9 m wide along x and z.
    static bool IsSteelSupport(const engine::Collider& collider);

private:
    std::vector<engine::RaycastHit> _hits;
};

} // namespace velmora
