#include "coins/MobileCoinGeometry.h"

#include "coins/CoinDetail.h"

namespace velmora {

namespace {

/// Squared distances (world units) past which a batch takes a lower-detail mesh.
constexpr float FullDetailSquared = 3.0f * 3.0f;
constexpr float LowestQualityDistantSquared = 7.0f * 7.0f;
constexpr float LowestQualityFarSquared = 9.0f * 9.0f;
constexpr float MediumQualityDistantSquared = 11.0f * 11.0f;

} // namespace

std::shared_ptr<engine::Mesh> MobileCoinGeometry::ForBatch(const std::shared_ptr<engine::Mesh>& original,
                                                           const engine::Bounds& bounds,
                                                           const engine::Vector3& viewPosition, int quality) {
    const float distanceSquared = bounds.SqrDistance(viewPosition);
    if (quality >= 2 || distanceSquared <= FullDetailSquared) {
        return original;
    }
    const std::shared_ptr<engine::Mesh>& medium = CoinDetail::Medium();
    const std::shared_ptr<engine::Mesh>& distant = CoinDetail::Distant();
    if (quality == 0 && distanceSquared > LowestQualityFarSquared) {
        if (const std::shared_ptr<engine::Mesh>& far = CoinDetail::Far()) {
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
    CoinDetail::Reset();
}

} // namespace velmora
