#include "coins/MobileCoinGeometry.h"

#include "engine/resources/Resources.h"

namespace velmora {

namespace {

/// Squared distances (world units) past which a batch takes a lower-detail mesh.
constexpr float FullDetailSquared = 3.0f * 3.0f;
constexpr float LowestQualityDistantSquared = 7.0f * 7.0f;
constexpr float LowestQualityFarSquared = 9.0f * 9.0f;
constexpr float MediumQualityDistantSquared = 11.0f * 11.0f;

/// A mesh loaded once per process; a missing one is not looked for again.
struct CachedMesh {
    std::shared_ptr<engine::Mesh> mesh;
    bool loaded = false;

    const std::shared_ptr<engine::Mesh>& Get(const char* path) {
        if (!loaded) {
            mesh = engine::Resources::Load<engine::Mesh>(path);
            loaded = true;
        }
        return mesh;
    }
};

struct LowDetailMeshes {
    CachedMesh medium;
    CachedMesh distant;
    CachedMesh far;
};

LowDetailMeshes& Cache() {
    static LowDetailMeshes cache;
    return cache;
}

} // namespace

std::shared_ptr<engine::Mesh> MobileCoinGeometry::ForBatch(const std::shared_ptr<engine::Mesh>& original,
                                                           const engine::Bounds& bounds,
                                                           const engine::Vector3& viewPosition, int quality) {
    const float distanceSquared = bounds.SqrDistance(viewPosition);
    if (quality >= 2 || distanceSquared <= FullDetailSquared) {
        return original;
    }
    LowDetailMeshes& cache = Cache();
    const std::shared_ptr<engine::Mesh>& medium = cache.medium.Get(MediumPath);
    const std::shared_ptr<engine::Mesh>& distant = cache.distant.Get(DistantPath);
    if (quality == 0 && distanceSquared > LowestQualityFarSquared) {
        if (const std::shared_ptr<engine::Mesh>& far = cache.far.Get(FarPath)) {
            return far;
        }
    }
    const bool beyondDistant =
        quality == 0 ? distanceSquared > LowestQualityDistantSquared : distanceSquared > MediumQualityDistantSquared;
    if (beyondDistant && distant) {
        return distant;
    }
    return medium ? medium : original;
}

void MobileCoinGeometry::Reset() {
    Cache() = LowDetailMeshes{};
}

} // namespace velmora
