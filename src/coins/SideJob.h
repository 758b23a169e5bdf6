#pragma once

#include "coins/CoinColumnStore.h"
#include "coins/GranularCoinPose.h"

#include <span>
#include <vector>

namespace velmora {

/// One side pass: lists the rest poses of the deeper coins of every layer (below its five top coins) whose middles
/// face open air beside a lower neighbouring column, so that the sides of tall stacks show coins.
struct SideJob {
    /// Depths (counted from the top of a layer's stack, 0 the top coin) from `First` to `Last`, both included.
    struct DepthRange {
        int First = 0;
        int Last = 0;
    };
    /// Orders depth ranges by their first depth, ascending.
    struct RangeComparer {
        bool operator()(const DepthRange& a, const DepthRange& b) const { return a.First < b.First; }
    };

    /// First layer of each column, plus the layer count as the last entry.
    std::span<const int> Starts;
    /// Coins per layer.
    std::span<const int> LayerCounts;
    /// Base and ceiling heights of each layer's air space, local units.
    std::span<const float> Bases;
    std::span<const float> Ceilings;
    /// The column buffers (read only).
    const CoinColumnStore& Buffers;
    /// Receives the side poses, layer by layer; cleared first.
    std::vector<GranularCoinPose>& Sides;
    /// Start of each layer's run in `Sides`, plus the list length as the last entry.
    std::span<int> SideStarts;
    /// Scratch list of depth ranges for one row of columns at a time.
    std::vector<DepthRange>& Ranges;
    /// Columns per side.
    int Size = 0;
    /// Distance between neighbouring column centres, local units.
    float Pitch = 0.0f;
    /// Height of one coin in a layer, local units.
    float Rise = 0.0f;

    /// Runs the pass to completion, rows of columns in parallel.
    void Execute();

private:
    /// Appends the side poses of row `z` to `Sides`, and their starts (counted in `Sides`) to `SideStarts`.
    void AddRow(int z);
    void CollectOpenings(int neighbour, float bottom, float top, int count);
    void AddFacingCoins(int column, int layer, int offset, std::span<const StoredPileCoin> coins);
};

} // namespace velmora
