#pragma once

#include "coins/ExposedPickupCandidate.h"
#include "coins/GranularCoinPose.h"

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace velmora {

/// Lists the posed coins of the pile whose box comes within `Radius` of a focus point and that lie within reach of
/// the eye, nearest box first. Visits the five pose slots of each searched layer and its side poses, in layer order.
struct FindExposedCoinsNearPoint {
    /// The model's pose slots (five per layer), side poses and their per-layer starts, pile-local.
    std::span<const GranularCoinPose> Poses;
    std::span<const GranularCoinPose> Sides;
    std::span<const int> SideStarts;
    /// The layers to search, ascending; a layer left out must hold no coin within `WorldBounds`.
    std::span<const int> Layers;
    /// Cleared and refilled, sorted by `DistanceSquared`.
    std::vector<ExposedPickupCandidate>& Candidates;
    /// The pile's local-to-world matrix and world rotation, the coin mesh's rotation and the drawn coin scale.
    engine::Matrix4x4 World{1.0f};
    engine::Quaternion WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion MeshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    /// The focus point and the eye, world.
    engine::Vector3 Focus{0.0f, 0.0f, 0.0f};
    engine::Vector3 Eye{0.0f, 0.0f, 0.0f};
    /// The coin mesh's bounds in mesh space: centre and half-size.
    engine::Vector3 MeshCenter{0.0f, 0.0f, 0.0f};
    engine::Vector3 MeshExtents{0.0f, 0.0f, 0.0f};
    /// Metres.
    float Radius = 0.0f;
    float Reach = 0.0f;

    /// Runs the search on the calling thread.
    void Execute();
    /// The world box outside which no coin's centre can be listed (empty, `low` above `high`, when the focus lies
    /// beyond the eye's reach), so the layers outside it need no search.
    void WorldBounds(engine::Vector3& low, engine::Vector3& high) const;

private:
    float Extent() const;
    void Test(int layer, const GranularCoinPose& pose, float broadSquared, float reachSquared);
};

} // namespace velmora
