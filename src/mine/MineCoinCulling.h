#pragma once

#include "mine/MineRenderInstance.h"

#include "engine/math/Frustum.h"

namespace velmora {

/// How a coin candidate is drawn this frame.
enum class MineCoinSize : int {
    /// Behind the eye, smaller than 2 pixels or outside the view.
    Dropped = 0,
    Distant = 1,
    Close = 2,
};

/// The per-coin tests that both drawing paths apply (the GPU program mirrors them).
class MineCoinCulling {
public:
    MineCoinCulling() = delete;

    /// Projected size in pixels from which a coin is close.
    static constexpr float ClosePixels = 40.0f;
    /// Smallest drawn size in pixels.
    static constexpr float SmallestPixels = 2.0f;

    /// Pixels per metre of size at 1 m depth for a camera `pixelHeight` tall with a vertical field of view.
    static float Projection(int pixelHeight, float verticalFieldOfViewDegrees);
    /// The coin's projected size in pixels (eye along unit `forward`; a depth below 0.1 m counts as 0.1 m).
    static float ProjectedPixels(const MineRenderInstance& coin, const engine::Vector3& eye,
                                 const engine::Vector3& forward, float projection);
    /// Behind the eye, too small, outside the planes, or close or distant by its projected size.
    static MineCoinSize Classify(const MineRenderInstance& coin, const engine::FrustumPlanes& planes,
                                 const engine::Vector3& eye, const engine::Vector3& forward, float projection);
};

} // namespace velmora
