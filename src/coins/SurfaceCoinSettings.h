#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Material.h"

#include <memory>

namespace velmora {

/// Scene data of the surface coins: how the coins are sized, laid out and picked, and the carpet's material. The
/// defaults are the vault's.
struct SurfaceCoinSettings {
    /// Scale of the coin mesh.
    engine::Vector3 meshScale{0.2f, 0.2f, 0.2f};
    /// Rotation of the coin mesh inside a coin's pose, degrees (Euler angles: z, then x, then y).
    engine::Vector3 meshRotation{0.0f, 0.0f, 0.0f};
    /// Distance from the aiming ray within which a coin can be picked, metres.
    float pickupRadius = 0.18f;
    /// Density of the slots per cell.
    int coinsPerSquareMetre = 192;
    /// Largest random tilt of a coin, degrees.
    float maximumTilt = 10.0f;
    /// Height above the surface up to which coins are laid out and shown, metres.
    float maximumLayerHeight = 0.6f;
    /// Gap left between resting coins and between a coin and the surface, metres.
    float contactGap = 0.00035f;
    /// When set, the coverage carpet is laid under the coins with this material.
    std::shared_ptr<engine::Material> coverageMaterial;
};

} // namespace velmora
