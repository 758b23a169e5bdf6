/*
 * Evens out coin heights between adjacent columns of a square grid. `Execute` sweeps the columns,
 * `ExchangeWithNeighbours` picks the pairs, `Exchange` skips pairs at rest, and `Spill` moves
 * coins one way. The moves are made in place, so later pairs in the same pass already see them.
 * Layer counts, column counts and column buffers must agree at every step, because buffer
 * positions are computed from the layer counts.
 */
#include "coins/FlowJob.h"

#include "coins/PileGrid.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void FlowJob::Execute() {
    const int columns = Size * Size;
    if ((Phase & 1) == 0) {
        for (int c = 0; c < columns; ++c) {
            ExchangeWithNeighbours(c);
        }
    } else {
        for (int c = columns - 1; c >= 0; --c) {
            ExchangeWithNeighbours(c);
        }
    }
}

// Each column exchanges with its neighbours at +x and in the next row, so every pair meets once per pass.
void FlowJob::ExchangeWithNeighbours(int column) {
    const int x = column % Size;
    const int z = column / Size;
    if (x + 1 < Size) {
        Exchange(column, column + 1);
    }
    if (z + 1 < Size) {
        Exchange(column, column + Size);
        // The diagonal's x can fall outside the grid at the row ends, hence the range check.
        const int d = PileGrid::DiagonalX(x, z);
        if (d >= 0 && d < Size) {
            Exchange(column, d + (z + 1) * Size);
        }
    }
}

void FlowJob::Exchange(int a, int b) {
    if (Buffers.ChangedAt(a) <= UnchangedSince && Buffers.ChangedAt(b) <= UnchangedSince) {
        return;
    }
    // Both directions are tried because stacked layers can lean opposite ways; the second call
    // sees the counts the first one left.
    Spill(a, b);
    Spill(b, a);
}

void FlowJob::Spill(int from, int to) {
    const int fromFirst = Starts[from];
    const int toFirst = Starts[to];
    const int toEnd = Starts[to + 1];
    const float halfRise = Rise * 0.5f;
    for (int layer = Starts[from + 1] - 1; layer >= fromFirst; --layer) {
        const int available = LayerCounts[layer];
        if (available == 0) {
            continue;
        }
        const float surface = Bases[layer] + Rise * static_cast<float>(available);
        // The top coin's middle decides which air space of the neighbour it would slide into.
        const float probe = surface - halfRise;
        int target = -1;
        // Searched from the top, so where two air spaces share a boundary height the upper one
        // wins.
        for (int candidate = toEnd - 1; candidate >= toFirst; --candidate) {
            if (Bases[candidate] <= probe && probe <= Ceilings[candidate]) {
                target = candidate;
                break;
            }
        }
        if (target < 0) {
            continue;
        }
        const int targetCount = LayerCounts[target];
        const float excess = surface - (Bases[target] + Rise * static_cast<float>(targetCount)) - AllowedDifference;
        if (excess <= halfRise) {
            continue;
        }
        // Each moved coin closes the gap by two rises, one lost here and one gained there. An
        // excess of 3 rises gives ceil(1.5) = 2 coins.
        const float steps = std::ceil(excess / (2.0f * Rise));
        int moving = std::min(available, steps >= 2.0f ? 2 : static_cast<int>(steps));
        const float ceiling = Ceilings[target];
        if (std::isfinite(ceiling)) {
            // The small addition keeps a quotient such as 2.99999 from losing a whole coin of
            // room.
            const double room =
                std::floor((ceiling - Bases[target]) / Rise + 0.0001f) - static_cast<double>(targetCount);
            if (room < static_cast<double>(moving)) {
                moving = static_cast<int>(std::max(0.0, room));
            }
        }
        if (moving < 1) {
            continue;
        }
        // Both positions are taken before the counts change, since `BufferOffset` sums those
        // counts.
        const int sourceTop = BufferOffset(from, layer) + available - 1;
        const int targetTop = BufferOffset(to, target) + targetCount;
        for (int k = 0; k < moving; ++k) {
            Buffers.Insert(to, targetTop + k, Buffers.RemoveAt(from, sourceTop - k));
        }
        LayerCounts[layer] -= moving;
        LayerCounts[target] += moving;
        Counts[from] -= moving;
        Counts[to] += moving;
        Moved += moving;
    }
}

int FlowJob::BufferOffset(int column, int layer) const {
    int offset = 0;
    for (int below = Starts[column]; below < layer; ++below) {
        offset += LayerCounts[below];
    }
    return offset;
}

} // namespace velmora
