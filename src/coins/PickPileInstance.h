#pragma once

#include "coins/GranularCoinPose.h"

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <span>

namespace velmora {

/// Finds the posed coin of the pile whose box a ray enters first: the five pose slots of each searched layer and its
/// side poses, in layer order, each tested with a bounding sphere and then a slab test against the coin mesh's box
/// placed by the coin's world pose. A later coin wins only when strictly nearer.
struct PickPileInstance {
    /// The model's pose slots (five per layer), side poses and their per-layer starts, pile-local.
    std::span<const GranularCoinPose> Poses;
    std::span<const GranularCoinPose> Sides;
    std::span<const int> SideStarts;
    /// The layers to search, ascending; a layer left out must hold no coin within `WorldBounds`.
    std::span<const int> Layers;
    /// Layer and id of the coin hit; -1 and -1 when none.
    int ResultLayer = -1;
    int ResultId = -1;
    /// The pile's local-to-world matrix and world rotation, the coin mesh's rotation and the drawn coin scale.
    engine::Matrix4x4 World{1.0f};
    engine::Quaternion WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion MeshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    /// The ray, world; `Direction` normalised.
    engine::Vector3 Origin{0.0f, 0.0f, 0.0f};
    engine::Vector3 Direction{0.0f, 0.0f, 1.0f};
    /// The coin mesh's bounds in mesh space: centre and half-size.
    engine::Vector3 MeshCenter{0.0f, 0.0f, 0.0f};
    engine::Vector3 MeshExtents{0.0f, 0.0f, 0.0f};
    /// The reach along the ray, world metres.
    float Distance = 0.0f;

    /// Runs the search on the calling thread and sets the result.
    void Execute();
    /// The world box outside which no coin's centre can pass the test, so the layers outside it need no search.
    void WorldBounds(engine::Vector3& low, engine::Vector3& high) const;

private:
    float Radius() const;
    void Test(int layer, const GranularCoinPose& pose, float radiusSquared, float& best);
};

} // namespace velmora
