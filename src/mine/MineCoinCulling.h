#pragma once

#include "mine/MineRenderInstance.h"

#include "engine/math/Bounds.h"
#include "engine/math/Frustum.h"

#include <array>
#include <optional>

namespace velmora {

/// How a coin candidate is drawn this frame.
enum class MineCoinSize : int {
    /// Behind the eye, smaller than 2 pixels or outside the view.
    Dropped = 0,
    Distant = 1,
    Close = 2,
};

/// The per-coin tests that both drawing paths apply (the GPU program mirrors them), prepared once per view.
class MineCoinCulling {
public:
    /// Projected size in pixels from which a coin is close.
    static constexpr float ClosePixels = 40.0f;
    /// Smallest drawn size in pixels.
    static constexpr float SmallestPixels = 2.0f;

    /// A view: its six inward frustum planes, the eye, its unit `forward` and the projection in pixels per metre of
    /// size at 1 m depth.
    MineCoinCulling(const engine::FrustumPlanes& planes, const engine::Vector3& eye, const engine::Vector3& forward,
                    float projection);

    /// Pixels per metre of size at 1 m depth for a camera `pixelHeight` tall with a vertical field of view.
    static float Projection(int pixelHeight, float verticalFieldOfViewDegrees);

    /// Behind the eye, too small (a depth below 0.1 m counts as 0.1 m), outside the planes as a cube of the coin's
    /// scale, or close or distant by its projected size.
    MineCoinSize Classify(const MineRenderInstance& coin) const {
        const engine::Vector3 centre = coin.Position();
        const float depth = glm::dot(centre - _eye, _forward);
        if (depth <= 0.0f) {
            return MineCoinSize::Dropped;
        }
        const float size = _projection * coin.scale / (depth > 0.1f ? depth : 0.1f);
        if (size < SmallestPixels) {
            return MineCoinSize::Dropped;
        }
        const float half = coin.scale * 0.5f;
        for (std::size_t i = 0; i < _planes.size(); ++i) {
            // The engine's box test: the corner farthest along the inward normal decides.
            if (glm::dot(_planes[i].normal, centre) + _planes[i].distance + half * _reach[i] < 0.0f) {
                return MineCoinSize::Dropped;
            }
        }
        return size >= ClosePixels ? MineCoinSize::Close : MineCoinSize::Distant;
    }

    /// The size that `Classify` gives every coin of `scale` whose centre lies in `centres`, when the box keeps clear
    /// of each test's border by more than rounding can cross; none when the coins may differ.
    std::optional<MineCoinSize> ClassifyAll(const engine::Bounds& centres, float scale) const;

private:
    engine::FrustumPlanes _planes;
    /// Per plane, the sum of its normal's absolute components: how far a unit cube's corner reaches along it.
    std::array<float, 6> _reach{};
    engine::Vector3 _eye;
    engine::Vector3 _forward;
    float _projection;
};

} // namespace velmora
