#include "coins/CoinDetail.h"

#include "coins/MobileCoinGeometry.h"

#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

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

int Triangles(const engine::Mesh& mesh) {
    return static_cast<int>(mesh.Indices().size() / 3);
}

} // namespace

const std::shared_ptr<engine::Mesh>& CoinDetail::Medium() {
    return Cache().medium.Get(MobileCoinGeometry::MediumPath);
}

const std::shared_ptr<engine::Mesh>& CoinDetail::Distant() {
    return Cache().distant.Get(MobileCoinGeometry::DistantPath);
}

const std::shared_ptr<engine::Mesh>& CoinDetail::Far() {
    return Cache().far.Get(MobileCoinGeometry::FarPath);
}

std::shared_ptr<engine::Mesh> CoinDetail::ForDistance(const std::shared_ptr<engine::Mesh>& original,
                                                      float distanceSquared, float coinRadius) {
    const float radii = std::sqrt(std::max(distanceSquared, 0.0f)) / std::max(coinRadius, 1e-6f);
    if (!original || radii <= FullDetailRadii) {
        return original;
    }
    const std::shared_ptr<engine::Mesh>* levels[] = {&Far(), &Distant(), &Medium()};
    const int first = radii > DistantRadii ? 0 : radii > MediumRadii ? 1 : 2;
    for (int level = first; level < 3; ++level) {
        const std::shared_ptr<engine::Mesh>& mesh = *levels[level];
        if (mesh && Triangles(*mesh) < Triangles(*original)) {
            return mesh;
        }
    }
    return original;
}

float CoinDetail::Radius(const engine::Mesh& mesh, const engine::Vector3& scale) {
    const engine::Vector3 extents = mesh.GetBounds().extents;
    const engine::Vector3 size = glm::abs(scale);
    return std::max(extents.x, extents.y) * std::max({size.x, size.y, size.z});
}

void CoinDetail::Reset() {
    Cache() = LowDetailMeshes{};
}

} // namespace velmora
