#include "mine/MineCoinCulling.h"

#include <algorithm>
#include <cmath>

namespace velmora {

float MineCoinCulling::Projection(int pixelHeight, float verticalFieldOfViewDegrees) {
    return static_cast<float>(pixelHeight) / (2.0f * std::tan(verticalFieldOfViewDegrees * 0.017453292f * 0.5f));
}

float MineCoinCulling::ProjectedPixels(const MineRenderInstance& coin, const engine::Vector3& eye,
                                       const engine::Vector3& forward, float projection) {
    const float depth = glm::dot(coin.Position() - eye, forward);
    return projection * coin.scale / std::max(depth, 0.1f);
}

MineCoinSize MineCoinCulling::Classify(const MineRenderInstance& coin, const engine::FrustumPlanes& planes,
                                       const engine::Vector3& eye, const engine::Vector3& forward, float projection) {
    if (glm::dot(coin.Position() - eye, forward) <= 0.0f) {
        return MineCoinSize::Dropped;
    }
    const float size = ProjectedPixels(coin, eye, forward, projection);
    if (size < SmallestPixels) {
        return MineCoinSize::Dropped;
    }
    // The engine's box test for a cube of half-size scale / 2: the corner farthest along each inward normal decides.
    const engine::Vector3 centre = coin.Position();
    const float half = coin.scale * 0.5f;
    for (const engine::Plane& plane : planes) {
        const engine::Vector3 reach = glm::abs(plane.normal);
        if (glm::dot(plane.normal, centre) + plane.distance + half * (reach.x + reach.y + reach.z) < 0.0f) {
            return MineCoinSize::Dropped;
        }
    }
    return size >= ClosePixels ? MineCoinSize::Close : MineCoinSize::Distant;
}

} // namespace velmora
