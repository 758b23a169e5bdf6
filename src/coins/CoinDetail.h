#pragma once

#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace velmora {

/// The lower-detail coin meshes ("Mobile/Coin16", "Mobile/Coin8", "Mobile/Coin8Far"), loaded from the resources on
/// first need and kept for the process, and the desktop's choice among them by distance: a coin keeps the full
/// mesh while its finest detail (the emblem's edge) spans a pixel or more at 1080p, and takes a coarser one where
/// what that one leaves out (the 32 sides and the relief, then the rim's octagon, then the rim) falls below a pixel.
class CoinDetail {
public:
    /// Distances, in coin radii, up to which a coin keeps each level: the full mesh, the medium (16 sides), the
    /// distant (8 sides with the rim); the far mesh (8 sides, flat) beyond.
    static constexpr float FullDetailRadii = 16.0f;
    static constexpr float MediumRadii = 32.0f;
    static constexpr float DistantRadii = 128.0f;

    /// The loaded meshes; null when the resource is missing.
    static const std::shared_ptr<engine::Mesh>& Medium();
    static const std::shared_ptr<engine::Mesh>& Distant();
    static const std::shared_ptr<engine::Mesh>& Far();

    /// The mesh to draw coins of world radius `coinRadius` with, `distanceSquared` (world units) from the viewer:
    /// the coarsest level the distance allows that exists and has fewer triangles than `original`, else `original`.
    static std::shared_ptr<engine::Mesh> ForDistance(const std::shared_ptr<engine::Mesh>& original,
                                                     float distanceSquared, float coinRadius);
    /// `ForDistance` for a batch of coins in world box `bounds`, measured to the box's nearest point.
    static std::shared_ptr<engine::Mesh> ForBatch(const std::shared_ptr<engine::Mesh>& original,
                                                  const engine::Bounds& bounds, const engine::Vector3& viewPosition,
                                                  float coinRadius) {
        return ForDistance(original, bounds.SqrDistance(viewPosition), coinRadius);
    }
    /// The world radius of a coin `mesh` (its faces in the mesh's x-y plane) drawn with `scale`.
    static float Radius(const engine::Mesh& mesh, const engine::Vector3& scale);

    /// Forgets the loaded meshes, so the next need loads them again (start-up hooks and tests).
    static void Reset();
};

} // namespace velmora
