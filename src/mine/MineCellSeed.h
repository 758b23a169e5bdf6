#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// One support cell handed to the mine's coin model: where it stands on the grid, the support height under its
/// centre, its share of the deposit stock, the loose coins scattered onto it and the support's unit normal.
struct MineCellSeed {
    /// The normal is kept normalised when its squared length exceeds 0.5, else it becomes straight up.
    MineCellSeed(engine::Vector2Int grid, float floor, float weight, int looseCoins, engine::Vector3 normal)
        : Grid(grid), Floor(floor), Weight(weight), LooseCoins(looseCoins),
          Normal(engine::Vec3::SqrMagnitude(normal) > 0.5f ? engine::Vec3::Normalize(normal) : engine::Vec3::Up) {}

    /// Grid position: x along world x, y along world z.
    engine::Vector2Int Grid;
    /// World height of the support surface under the cell centre (m).
    float Floor;
    /// Relative share of the deposit stock; 0 for cells with only loose coins or none.
    float Weight;
    /// Coins placed on the cell on top of its weighted share.
    int LooseCoins;
    /// Unit normal of the support surface.
    engine::Vector3 Normal;
};

} // namespace velmora
