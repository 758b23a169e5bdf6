/*
 * Settles the drawn size of a whole box of coins at once, where the single test would give each of
 * them the same answer. The constructor prepares each plane's reach, which both tests add to the
 * plane distance. When the box gets no answer, its coins have to be classified one by one.
 */
#include "mine/MineCoinCulling.h"

#include <algorithm>
#include <cmath>

namespace velmora {

MineCoinCulling::MineCoinCulling(const engine::FrustumPlanes& planes, const engine::Vector3& eye,
                                 const engine::Vector3& forward, float projection)
    : _planes(planes), _eye(eye), _forward(forward), _projection(projection) {
    for (std::size_t i = 0; i < _planes.size(); ++i) {
        const engine::Vector3 reach = glm::abs(_planes[i].normal);
        _reach[i] = reach.x + reach.y + reach.z;
    }
}

std::optional<MineCoinSize> MineCoinCulling::ClassifyAll(const engine::Bounds& centres, float scale) const {
    // Far wider than the rounding of one coin's depth, plane distance or size a few hundred metres from the origin.
    constexpr float Margin = 1e-3f;
    constexpr float RelativeMargin = 1e-4f;
    const float half = scale * 0.5f;
    bool inside = true;
    for (std::size_t i = 0; i < _planes.size(); ++i) {
        // Over the box, the value that Classify compares with zero runs from middle - spread to
        // middle + spread. One plane with the whole range below zero is enough to drop the box.
        const float middle = glm::dot(_planes[i].normal, centres.center) + _planes[i].distance + half * _reach[i];
        const float spread = glm::dot(glm::abs(_planes[i].normal), centres.extents);
        if (middle + spread < -Margin) {
            return MineCoinSize::Dropped;
        }
        inside = inside && middle - spread > Margin;
    }
    const float middle = glm::dot(centres.center - _eye, _forward);
    const float spread = glm::dot(glm::abs(_forward), centres.extents);
    const float nearest = middle - spread - Margin;
    const float farthest = middle + spread + Margin;
    if (farthest < 0.0f) {
        return MineCoinSize::Dropped;
    }
    // The nearest depth gives the largest size. With a projection of 1000 and a scale of 0.02,
    // depths from 2 to 4 give 10 down to 5 pixels, so the whole box is Distant.
    const float largest = _projection * scale / std::max(nearest, 0.1f);
    if (largest < SmallestPixels * (1.0f - RelativeMargin)) {
        return MineCoinSize::Dropped;
    }
    const float smallest = _projection * scale / std::max(farthest, 0.1f);
    if (!inside || nearest <= 0.0f || smallest < SmallestPixels * (1.0f + RelativeMargin)) {
        return std::nullopt;
    }
    if (smallest >= ClosePixels * (1.0f + RelativeMargin)) {
        return MineCoinSize::Close;
    }
    if (largest < ClosePixels * (1.0f - RelativeMargin)) {
        return MineCoinSize::Distant;
    }
    return std::nullopt;
}

float MineCoinCulling::Projection(int pixelHeight, float verticalFieldOfViewDegrees) {
    return static_cast<float>(pixelHeight) / (2.0f * std::tan(verticalFieldOfViewDegrees * 0.017453292f * 0.5f));
}

} // namespace velmora
