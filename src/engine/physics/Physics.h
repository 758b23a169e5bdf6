#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;

/// The physics scene shared by every loaded scene: queries, gravity, the layer-collision matrix and the fixed-step
/// simulation (one step per `Time` fixed step, run by the frame loop). Every query first brings the scene up to
/// date with objects moved since the last one, so casts always see current transforms.
///
/// Layer masks have bit n set for layer n. Queries take a ray (origin and unit direction) and a maximum distance in
/// metres; an unusable ray (zero direction, non-finite values) or a distance or radius that is not positive finds
/// nothing. A cast that starts inside a solid collider does not hit that collider.
class Physics {
public:
    /// The layer that default casts skip ("ignore raycast").
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    /// Every layer except `IgnoreRaycastLayer`.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    /// Gravity in m/s². Default (0, -9.81, 0).
    static Vector3 Gravity();
    static void SetGravity(const Vector3& metresPerSecondSquared);

    /// Whether bodies and characters on `layerA` pass through those on `layerB` (symmetric). Throws
    /// std::out_of_range for a layer outside 0..31. Queries are not affected; they use their own masks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Brings the physics scene up to date with every transform changed since the last update (queries and steps
    /// do this themselves).
    static void SyncTransforms();

    /// The nearest hit along the ray within `maxDistance`.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Every collider the ray meets within `maxDistance`, one hit each (its nearest), nearest first. `hits` is
    /// cleared and refilled; it grows as needed and keeps its capacity, so a reused vector stops allocating.
    /// Returns the number of hits.
    static std::size_t RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& hits,
                                  std::uint32_t layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// Sweeps a sphere of `radius` metres from the ray's origin along its direction; the nearest collider it touches
    /// within `maxDistance`. Colliders the sphere already overlaps at the start are not reported.
    static bool SphereCast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Every collider the swept sphere touches, one hit each, nearest first, into the reusable `hits` as for
    /// `RaycastAll`.
    static std::size_t SphereCastAll(const Ray& ray, float radius, float maxDistance, std::vector<RaycastHit>& hits,
                                     std::uint32_t layerMask = DefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// Writes the colliders that touch or overlap the sphere into `results`, at most its size, in no particular
    /// order; returns how many were written. Triangle meshes count when the sphere touches one of their triangles.
    static std::size_t OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                                     std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// True when any collider touches or overlaps the sphere.
    static bool CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// Back to the start-up state: default gravity, every layer colliding with every other. Called by the start-up
    /// hooks and tests once no collider or body is left (std::logic_error otherwise).
    static void Reset();
};

} // namespace engine
