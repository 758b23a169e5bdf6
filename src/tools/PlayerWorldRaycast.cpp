/*
 * Picks the one collider the player's aim means: it gathers the hits along a ray or swept sphere,
 * drops the player's own colliders and, on request, fixtures and coins, and keeps the nearest of
 * the rest. The pickup, interaction and blocker casts run this same filtered cast with different
 * flags, and the first two then add distance rules of their own. Colliders are told apart partly
 * by components and partly by object names and sizes, so renaming or resizing vault geometry can
 * change what the aim passes through. Casts of one instance share a hit buffer and must not
 * overlap.
 */
#include "tools/PlayerWorldRaycast.h"

#include "tools/IDepositHopper.h"
#include "tools/IPickupFixture.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/PhysicsBurstCoin.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace velmora {

namespace {

constexpr std::size_t InitialHits = 16;
constexpr float RailingThickness = 0.35f;
constexpr float SupportWidth = 0.9f;
constexpr std::array<std::string_view, 6> SteelSupportNames{"Continuous gallery column", "Continuous service column",
                                                            "Continuous shaft frame",    "Column footing",
                                                            "Concrete column footing",   "Masonry pier"};

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

PlayerWorldRaycast::PlayerWorldRaycast() {
    _hits.reserve(InitialHits);
}

bool PlayerWorldRaycast::Cast(const engine::Transform& player, const engine::Ray& ray, float distance,
                              engine::QueryTriggerInteraction triggers, engine::RaycastHit& hit, float radius,
                              bool skipFixtures, bool ignoreCoins) {
    hit = engine::RaycastHit{};
    if (radius > 0.0f) {
        engine::Physics::SphereCastAll(ray, radius, distance, _hits, engine::Physics::DefaultRaycastLayers, triggers);
    } else {
        engine::Physics::RaycastAll(ray, distance, _hits, engine::Physics::DefaultRaycastLayers, triggers);
    }
    bool kept = false;
    // The order of the buffer does not matter, because each candidate is compared with the nearest
    // kept so far. Hits at 2.0, 1.2 and 1.2 m end with the first of the two at 1.2. The distance
    // test stands before the ancestor walks, which are then spared for farther hits.
    for (const engine::RaycastHit& candidate : _hits) {
        if (candidate.collider == nullptr || (kept && candidate.distance >= hit.distance) ||
            IsWithin(candidate.collider->GetGameObject(), player.GetGameObject()) ||
            (skipFixtures && IsPickupFixture(*candidate.collider)) || (ignoreCoins && IsCoin(*candidate.collider))) {
            continue;
        }
        hit = candidate;
        kept = true;
    }
    return kept;
}

bool PlayerWorldRaycast::CastPickup(const engine::Transform& player, const engine::Ray& ray, float distance,
                                    engine::RaycastHit& hit) {
    const bool direct = Cast(player, ray, distance, engine::QueryTriggerInteraction::Ignore, hit, 0.0f, true, false);
    if (direct && IsCoin(*hit.collider)) {
        return true;
    }
    // Whatever the ray met also bounds the sphere: with a wall at 1.5 m and a reach of 3 m, the
    // assist looks no deeper than 1.5 m.
    const float limit = direct ? std::min(distance, hit.distance) : distance;
    engine::RaycastHit assisted;
    // A sphere touches things beside and ahead of its centre, so the contact point is measured
    // again. With a limit of 1.5 m and a radius of 0.18 m it could lie 1.68 m along the ray, which
    // the projection rejects. The projection is in metres only for a ray direction of unit length.
    if (Cast(player, ray, limit, engine::QueryTriggerInteraction::Ignore, assisted, PickupAssistRadius, true, false) &&
        IsCoin(*assisted.collider) && glm::length(assisted.point - ray.origin) <= distance &&
        glm::dot(assisted.point - ray.origin, ray.direction) <= limit) {
        hit = assisted;
        return true;
    }
    return direct;
}

bool PlayerWorldRaycast::CastInteraction(const engine::Transform& player, const engine::Ray& ray, float depositRadius,
                                         engine::RaycastHit& hit) {
    const engine::Vector3 standing = player.Position();
    // The deposit radius is measured from the player's position but the ray starts elsewhere, so
    // that offset is added. An offset of 1.6 m and a radius of 3 m give a ray of 4.6 m.
    const float distance = std::max(InteractionDistance, glm::length(ray.origin - standing) + depositRadius);
    if (!Cast(player, ray, distance, engine::QueryTriggerInteraction::Collide, hit, 0.0f, false, false)) {
        return false;
    }
    bool counts = hit.distance <= InteractionDistance;
    // For a hopper the machine's distance replaces the hit's distance entirely: a hit at 4.2 m can
    // count, and one at 1 m fails when the machine's object stands too far off. The interface has
    // no transform, hence the cast to a component.
    if (const auto* hopper = hit.collider->GetGameObject().GetComponentInParent<IDepositHopper>()) {
        const auto* machine = dynamic_cast<const engine::Component*>(hopper);
        counts = machine != nullptr && glm::length(standing - machine->GetTransform().Position()) <= depositRadius;
    }
    if (!counts) {
        hit = engine::RaycastHit{};
    }
    return counts;
}

bool PlayerWorldRaycast::CastCoinBlocker(const engine::Transform& player, const engine::Ray& ray, float distance,
                                         engine::RaycastHit& hit) {
    return Cast(player, ray, distance, engine::QueryTriggerInteraction::Ignore, hit, 0.0f, true, true);
}

bool PlayerWorldRaycast::IsCoin(const engine::Collider& collider) {
    const engine::GameObject& object = collider.GetGameObject();
    return object.GetComponentInParent<CoinFieldManager>() != nullptr ||
           object.GetComponentInParent<GranularCoinPile>() != nullptr ||
           object.GetComponent<LooseCoinPickup>() != nullptr || object.GetComponent<PhysicsBurstCoin>() != nullptr;
}

bool PlayerWorldRaycast::IsPickupFixture(const engine::Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<IPickupFixture>() != nullptr || IsOpenRailing(collider) ||
           IsSteelSupport(collider);
}

bool PlayerWorldRaycast::IsOpenRailing(const engine::Collider& collider) {
    engine::Vector3 size = collider.WorldBounds().Size();
    // World bounds follow the world axes and swell when a part is turned. A panel 2 m wide, 1 m
    // high and 0.1 m thick, turned 45 degrees about the vertical, has bounds about 1.48 m along x
    // and z, yet its box size still gives 0.1. The absolute value covers mirrored scales.
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        size = glm::abs(box->Size() * collider.GetTransform().LossyScale());
    }
    if (std::min({size.x, size.y, size.z}) > RailingThickness) {
        return false;
    }
    for (const engine::GameObject* node = &collider.GetGameObject(); node != nullptr; node = node->Parent()) {
        const std::string_view name = node->Name();
        if (ContainsIgnoringCase(name, "rail") || ContainsIgnoringCase(name, "baluster") || name == "Gallery post") {
            return true;
        }
    }
    return false;
}

bool PlayerWorldRaycast::IsSteelSupport(const engine::Collider& collider) {
    const std::string_view name = collider.GetGameObject().Name();
    if (std::find(SteelSupportNames.begin(), SteelSupportNames.end(), name) == SteelSupportNames.end()) {
        return false;
    }
    // Height is not limited. These are world bounds, so a column 0.7 m square turned by 45 degrees
    // measures about 0.99 m and is no longer slim.
    const engine::Vector3 size = collider.WorldBounds().Size();
    return size.x <= SupportWidth && size.z <= SupportWidth;
}

} // namespace velmora
