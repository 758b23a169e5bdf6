/*
 * Measures how steep the pile is, proves that its books balance, and lays it out at a chosen fill
 * level. The same stock is recorded four ways: coins stored per column, a count per column, a
 * count per layer and one total for the pile. The validation compares all four and throws at the
 * first mismatch, while the fill rewrites them together and then advances the revision so that the
 * poses follow.
 */
#include "coins/GranularPileModel.h"

#include "coins/PileGrid.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace velmora {

float GranularPileModel::MaximumSlopeDegrees() const {
    if (_disposed) {
        return 0.0f;
    }
    float largest = 0.0f;
    // Callers pass z or z + 1 as the row, so only its upper bound needs a test.
    const auto steeper = [&](int layer, int nx, int nz, float height) {
        if (nx >= 0 && nx < _size && nz < _size) {
            largest = std::max(largest, SurfaceDifference(layer, nx + nz * _size, height));
        }
    };
    for (int z = 0; z < _size; ++z) {
        for (int x = 0; x < _size; ++x) {
            const int column = x + z * _size;
            for (int layer = LayerStart(column); layer < LayerEnd(column); ++layer) {
                const float height = LayerCenter(layer).y;
                steeper(layer, x + 1, z, height);
                steeper(layer, x, z + 1, height);
                steeper(layer, PileGrid::DiagonalX(x, z), z + 1, height);
            }
        }
    }
    // The factor turns radians into degrees: a largest step equal to the pitch gives atan(1),
    // which is 45 degrees.
    return std::atan(largest / _pitch) * 57.29578f;
}

float GranularPileModel::SurfaceDifference(int layer, int neighbour, float height) const {
    const int other = FindLayer(neighbour, height);
    if (other < 0) {
        return 0.0f;
    }
    const float surface = LayerCenter(other).y;
    // Surfaces in air spaces that a slab separates do not form a step.
    if (std::min(height, surface) + 0.5f * _packedRise < std::max(LayerBase(other), LayerBase(layer))) {
        return 0.0f;
    }
    return std::abs(height - surface);
}

void GranularPileModel::ValidateInventory() const {
    std::vector<bool> seen(static_cast<std::size_t>(_initialCoins), false);
    std::int64_t found = 0;
    for (int column = 0; column < static_cast<int>(_counts.size()); ++column) {
        int layerSum = 0;
        for (int layer = LayerStart(column); layer < LayerEnd(column); ++layer) {
            const int count = _layerCounts[static_cast<std::size_t>(layer)];
            if (count < 0 || count > Capacity(layer)) {
                throw std::runtime_error("Coin stock intersects a solid slab.");
            }
            layerSum += count;
        }
        const int stored = _world.Length(column);
        if (stored != _counts[static_cast<std::size_t>(column)] || stored != layerSum) {
            throw std::runtime_error("Stored coins and layer counts of column " + std::to_string(column) +
                                     " disagree.");
        }
        for (const StoredPileCoin& coin : _world.Column(column)) {
            const std::int64_t index = static_cast<std::int64_t>(coin.Id) - _firstId;
            // The range test must come first because it guards the lookup. With first id 100 and
            // 50 initial coins, only ids 100 to 149 pass, each once.
            if (index < 0 || index >= _initialCoins || seen[static_cast<std::size_t>(index)]) {
                throw std::runtime_error("Duplicate/invalid identity.");
            }
            seen[static_cast<std::size_t>(index)] = true;
        }
        found += stored;
    }
    if (found != _remaining) {
        throw std::runtime_error("Coin conservation failed.");
    }
}

bool GranularPileModel::SetEndingFill(float fraction) {
    fraction = engine::Mathf::Clamp(fraction, 0.0f, 1.0f);
    if (_counts.empty()) {
        return false;
    }
    const float level = fraction * _initialSurfaceHeight;
    bool changed = false;
    int columnFirstId = _firstId;
    std::int64_t remaining = 0;
    for (int column = 0; column < static_cast<int>(_counts.size()); ++column) {
        int total = 0;
        int initialTotal = 0;
        for (int layer = LayerStart(column); layer < LayerEnd(column); ++layer) {
            const auto j = static_cast<std::size_t>(layer);
            const int initial = _initialLayers[j];
            // A level of 1.35 over a base of 1.0 with a rise of 0.1 gives 3 coins, capped at the
            // initial count; a base above the level gives 0. A full fill skips the division, so
            // rounding cannot cost a coin.
            const int count =
                fraction >= 1.0f
                    ? initial
                    : std::min(initial,
                               std::max(0, engine::Mathf::FloorToInt((level - LayerBase(layer)) / _packedRise)));
            if (count != _layerCounts[j]) {
                changed = true;
                // Layer counts can shift while the column total stays equal, and then no resize
                // happens. The pose passes visit changed columns, so the mark is set here.
                _world.MarkChanged(column);
            }
            _layerCounts[j] = count;
            total += count;
            initialTotal += initial;
        }
        const int before = _counts[static_cast<std::size_t>(column)];
        if (total != before) {
            _world.Resize(column, total);
            const auto coins = _world.Column(column);
            // The refilled coins take the ids this column started with, counted from its bottom.
            for (int p = before; p < total; ++p) {
                coins[static_cast<std::size_t>(p)].Id = columnFirstId + p;
            }
            _counts[static_cast<std::size_t>(column)] = total;
        }
        // Advances by the initial total, not the current one, so a column's id block does not
        // depend on how full the columns before it are.
        columnFirstId += initialTotal;
        remaining += total;
    }
    if (!changed) {
        return false;
    }
    _remaining = static_cast<int>(remaining);
    AdvanceRevision(1);
    // Marking the new revision as settled makes the next flow pass return at once, so the laid
    // shape is not set sliding.
    _settledRevision = _revision;
    UpdatePoses(0.0f);
    return true;
}

} // namespace velmora
