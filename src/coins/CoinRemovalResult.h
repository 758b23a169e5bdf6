#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// What a sphere removal from the coin field took. Plain value record; fields in order Coins, CellsChanged,
/// WorldPosition. The default value is all zero.
struct CoinRemovalResult {
    /// Coins removed.
    int Coins = 0;
    /// Heightfield cells that lost coins; always 1 in granular mode.
    int CellsChanged = 0;
    /// The centre the removal was asked for, world space.
    engine::Vector3 WorldPosition{0.0f, 0.0f, 0.0f};

    CoinRemovalResult() = default;
    CoinRemovalResult(int coins, int cellsChanged, const engine::Vector3& worldPosition)
        : Coins(coins), CellsChanged(cellsChanged), WorldPosition(worldPosition) {}

    /// True when any coin came out.
    bool RemovedAnything() const { return Coins > 0; }
};

} // namespace velmora
