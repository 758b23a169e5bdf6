#pragma once

#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace velmora {

/// The phones' choice of coin mesh per draw batch: the full coin close by, then the lower-detail meshes
/// "Mobile/Coin16" (medium) and "Mobile/Coin8" (distant), and "Mobile/Coin8Far" far away at the lowest quality.
/// The low-detail meshes are loaded from the resources on first need and kept for the process.
class MobileCoinGeometry {
public:
    /// Resource paths of the low-detail meshes.
    static constexpr const char* MediumPath = "Mobile/Coin16";
    static constexpr const char* DistantPath = "Mobile/Coin8";
    static constexpr const char* FarPath = "Mobile/Coin8Far";

    /// The mesh to draw a batch with, given the batch's world `bounds`, the viewer's world position and the phone
    /// quality (0 lowest .. 2 highest; 2 always draws `original`). Distances are to the nearest point of `bounds`,
    /// world units: within 3 `original`; at quality 0 beyond 9 the far mesh, beyond 7 the distant one; at quality 1
    /// beyond 11 the distant one; otherwise the medium one. A missing mesh falls back to the next larger one and
    /// finally to `original`.
    static std::shared_ptr<engine::Mesh> ForBatch(const std::shared_ptr<engine::Mesh>& original,
                                                  const engine::Bounds& bounds, const engine::Vector3& viewPosition,
                                                  int quality);

    /// Forgets the loaded meshes, so the next need loads them again (start-up hooks and tests).
    static void Reset();
};

} // namespace velmora
