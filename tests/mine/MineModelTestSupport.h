#pragma once

#include "mine/MineCellSeed.h"

#include <vector>

namespace velmora::test {

/// Cells on the floor at height 0 along grid x from 0, with the given weights and no loose coins.
inline std::vector<MineCellSeed> CellRow(const std::vector<float>& weights) {
    std::vector<MineCellSeed> cells;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        cells.emplace_back(engine::Vector2Int{static_cast<int>(i), 0}, 0.0f, weights[i], 0, engine::Vec3::Up);
    }
    return cells;
}

/// A square of `side` x `side` cells whose weight peaks in the middle, like a small heap.
inline std::vector<MineCellSeed> HeapSquare(int side) {
    std::vector<MineCellSeed> cells;
    const float middle = 0.5f * static_cast<float>(side - 1);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) - middle;
            const float dy = static_cast<float>(y) - middle;
            const float weight = std::max(0.0f, middle * middle - dx * dx - dy * dy);
            cells.emplace_back(engine::Vector2Int{x, y}, 0.0f, weight, 0, engine::Vec3::Up);
        }
    }
    return cells;
}

} // namespace velmora::test
