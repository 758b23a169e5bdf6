#pragma once

#include "mine/MineCellSeed.h"

#include <map>
#include <utility>

namespace velmora {

/// Support cells by grid position while the field samples them, keyed (grid y, grid x) so that walking the map
/// visits the cells in the model's order: by grid y, then grid x.
using MineCellMap = std::map<std::pair<int, int>, MineCellSeed>;

inline std::pair<int, int> MineCellKey(engine::Vector2Int grid) {
    return {grid.y, grid.x};
}

} // namespace velmora
