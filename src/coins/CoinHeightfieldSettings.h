#pragma once

#include "engine/math/Rect.h"

#include <vector>

namespace velmora {

/// Scene data of the coin field's heightfield mode: a grid of square cells over the field's local X-Z plane,
/// centred on its origin, cell (x, z) at index x + z * `gridSizeX`. The defaults are the vault's.
struct CoinHeightfieldSettings {
    /// Cells along local x and z.
    int gridSizeX = 32;
    int gridSizeZ = 32;
    /// Side of a cell, metres.
    float cellSize = 1.0f;
    /// Height of the initial mound's rim, metres.
    float baseHeight = 8.7f;
    /// Extra height at the mound's centre, metres.
    float moundHeight = 4.8f;
    /// Seed of the mound's ripples and of where the rounding remainder of the initial counts starts.
    int randomSeed = 1977;
    /// When above 0 (metres), the initial visible heights follow the coverage relief from this height instead of
    /// the mound (the counts stay the mound's).
    float minimumInitialSurfaceHeight = 0.0f;
    /// Amplitude of that relief, metres.
    float surfaceRelief = 1.4f;
    /// Areas (x = local x, y = local z, metres) where the player does not count himself on the coins.
    std::vector<engine::Rect> clearAreas;
    /// Height of the bed under the clear areas, metres; kept with the scene, read by nothing.
    float clearAreaBedHeight = 39.1f;
    /// Coins per step of the visible surface (at least 2 are used).
    int coinsPerVisualLayer = 6;
    /// Scaled seconds between settle steps of the visible surface.
    float settleInterval = 0.08f;
    /// Settle speeds for small and large differences, metres per second.
    float minimumSettleSpeed = 0.14f;
    float maximumSettleSpeed = 2.6f;
    /// Least unscaled seconds between rebuilds of the surface collider.
    float colliderRefreshInterval = 0.24f;

    /// `gridSizeX` * `gridSizeZ`.
    int CellCount() const { return gridSizeX * gridSizeZ; }
    /// Height of cell (x, z) in the initial mound, metres: from `baseHeight` at the rim to `baseHeight` +
    /// `moundHeight` at the centre, with ripples of at most about 0.4 m, never below 0.25.
    float MoundHeight(int x, int z) const;
};

} // namespace velmora
