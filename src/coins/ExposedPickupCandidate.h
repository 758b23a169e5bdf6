#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace velmora {

/// A drawn coin near a pickup's focus point. Fields in order: Layer, Id, Position, ClosestPoint, Rotation,
/// DistanceSquared. Candidates are tried nearest first (by `DistanceSquared`).
struct ExposedPickupCandidate {
    int Layer = 0;
    int Id = 0;
    /// World centre of the coin.
    engine::Vector3 Position{0.0f, 0.0f, 0.0f};
    /// The point of the coin's box nearest the focus, world.
    engine::Vector3 ClosestPoint{0.0f, 0.0f, 0.0f};
    /// World rotation of the coin, mesh rotation included.
    engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Squared distance from `ClosestPoint` to the focus, square metres.
    float DistanceSquared = 0.0f;
};

} // namespace velmora
