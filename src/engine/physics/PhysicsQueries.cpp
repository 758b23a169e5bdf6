// The scene-wide casts and overlaps of `Physics`: candidates come from Bullet's broadphase, and each candidate
// collider is tested exactly (ShapeQueries).
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::PhysicsWorld;

namespace {

/// Below this many metres a sweep hit counts as one that may have started inside the collider.
constexpr float StartTolerance = 1e-3f;

bool Passes(const Collider& collider, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return collider.IsInPhysicsScene() && ((layerMask >> collider.GetGameObject().Layer()) & 1u) != 0 &&
           (triggers == QueryTriggerInteraction::Collide || !collider.IsTrigger());
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The world when a cast can run: a usable ray and distance, and something to hit. Sets the unit direction and a
/// finite reach (an infinite distance reaches just past everything in the world).
PhysicsWorld* Prepare(const Ray& ray, float maxDistance, Vector3& direction, float& reach) {
    PhysicsWorld* world = PhysicsWorld::Existing();
    direction = Vec3::Normalize(ray.direction);
    if (world == nullptr || !(maxDistance > 0.0f) || !Finite(ray.origin) || !Finite(ray.direction) ||
        direction == Vec3::Zero) {
        return nullptr;
    }
    world->SyncTransforms();
    reach = std::isinf(maxDistance) ? world->ReachFrom(physics_detail::ToBullet(ray.origin)) : maxDistance;
    return world;
}

bool UsableRadius(float radius) {
    return radius > 0.0f && std::isfinite(radius);
}

/// Sorts in place and keeps equal distances in the order they were found; an insertion sort, because casts meet few
/// colliders and a query must not allocate.
void SortNearestFirst(std::vector<RaycastHit>& hits) {
    for (std::size_t next = 1; next < hits.size(); ++next) {
        const RaycastHit hit = hits[next];
        std::size_t slot = next;
        for (; slot > 0 && hit.distance < hits[slot - 1].distance; --slot) {
            hits[slot] = hits[slot - 1];
        }
        hits[slot] = hit;
    }
}

/// Calls `visit(hit)` with every collider's nearest ray hit.
template <class Visit>
void CastRay(PhysicsWorld& world, const Ray& ray, const Vector3& direction, const float& reach, std::uint32_t layerMask,
             QueryTriggerInteraction triggers, Visit&& visit) {
    const btVector3 from = physics_detail::ToBullet(ray.origin);
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    const auto test = [&](Collider& collider) {
        if (!Passes(collider, layerMask, triggers)) {
            return;
        }
        if (auto hit = physics_detail::RaycastCollider(collider, ray.origin, direction, reach)) {
            visit(*hit);
        }
    };
    // The visitor holds one reference, small enough for the callback to keep without allocating.
    world.ForEachColliderAlong(from, from + physics_detail::ToBullet(direction * reach), zero, zero,
                               [&test](Collider& collider) { test(collider); });
}

/// Calls `visit(hit)` with every collider the swept sphere touches, except those it overlaps from the start.
template <class Visit>
void CastSphere(PhysicsWorld& world, const Ray& ray, const Vector3& direction, float radius, const float& reach,
                std::uint32_t layerMask, QueryTriggerInteraction triggers, Visit&& visit) {
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), physics_detail::ToBullet(ray.origin));
    const btVector3 extent(radius, radius, radius);
    const auto test = [&](Collider& collider) {
        if (!Passes(collider, layerMask, triggers)) {
            return;
        }
        auto hit = physics_detail::SweepCollider(collider, sphere, from, direction, reach);
        if (hit && hit->distance < StartTolerance &&
            physics_detail::TouchesSphere(collider, ray.origin, std::max(radius - StartTolerance, 0.0f))) {
            return;
        }
        if (hit) {
            visit(*hit);
        }
    };
    world.ForEachColliderAlong(from.getOrigin(), from.getOrigin() + physics_detail::ToBullet(direction * reach),
                               -extent, extent, [&test](Collider& collider) { test(collider); });
}

} // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    Vector3 direction;
    float reach = 0.0f;
    PhysicsWorld* world = Prepare(ray, maxDistance, direction, reach);
    if (world == nullptr) {
        return false;
    }
    bool found = false;
    // Each hit shortens the reach, so colliders further along cost only their box test.
    CastRay(*world, ray, direction, reach, layerMask, triggers, [&](const RaycastHit& candidate) {
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            reach = candidate.distance;
            found = true;
        }
    });
    return found;
}

std::size_t Physics::RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& hits,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    Vector3 direction;
    float reach = 0.0f;
    if (PhysicsWorld* world = Prepare(ray, maxDistance, direction, reach)) {
        CastRay(*world, ray, direction, reach, layerMask, triggers,
                [&hits](const RaycastHit& candidate) { hits.push_back(candidate); });
        SortNearestFirst(hits);
    }
    return hits.size();
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
    Vector3 direction;
    float reach = 0.0f;
    PhysicsWorld* world = UsableRadius(radius) ? Prepare(ray, maxDistance, direction, reach) : nullptr;
    if (world == nullptr) {
        return false;
    }
    bool found = false;
    CastSphere(*world, ray, direction, radius, reach, layerMask, triggers, [&](const RaycastHit& candidate) {
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
        }
    });
    return found;
}

std::size_t Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, std::vector<RaycastHit>& hits,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hits.clear();
    Vector3 direction;
    float reach = 0.0f;
    PhysicsWorld* world = UsableRadius(radius) ? Prepare(ray, maxDistance, direction, reach) : nullptr;
    if (world != nullptr) {
        CastSphere(*world, ray, direction, radius, reach, layerMask, triggers,
                   [&hits](const RaycastHit& candidate) { hits.push_back(candidate); });
        SortNearestFirst(hits);
    }
    return hits.size();
}

std::size_t Physics::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (world == nullptr || !UsableRadius(radius) || !Finite(center)) {
        return 0;
    }
    world->SyncTransforms();
    std::size_t count = 0;
    const btVector3 middle = physics_detail::ToBullet(center);
    const btVector3 extent(radius, radius, radius);
    world->ForEachColliderInBox(middle - extent, middle + extent, [&](Collider& collider) {
        if (count < results.size() && Passes(collider, layerMask, triggers) &&
            physics_detail::TouchesSphere(collider, center, radius)) {
            results[count++] = &collider;
        }
    });
    return count;
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    Collider* found = nullptr;
    return OverlapSphere(center, radius, std::span<Collider*>(&found, 1), layerMask, triggers) > 0;
}

} // namespace engine
