#pragma once

#include "coins/CoinColumnStore.h"
#include "coins/GranularCoinPose.h"

#include <span>
#include <vector>

namespace velmora {

/// One side pass: lists the rest poses of the deeper coins of every layer (below its five top coins) whose middles
/// face open air beside a lower neighbouring column, so that the sides of tall stacks show coins. A layer's side
/// poses depend on its own coins and on its neighbours' counts, so only the columns around changed ones are listed
/// again.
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
    /// Kept from pass to pass: the side poses of each column, and per layer the start of its run in its column's
    /// list. Filled for every column when they do not match the grid yet.
    std::vector<std::vector<GranularCoinPose>>& ColumnSides;
    std::span<int> ColumnSideStarts;
    /// Columns whose coins changed since the last pass. Only they and their neighbours are listed again; the other
    /// columns keep their lists.
    std::span<const int> Changed;
    /// Columns per side.
    int Size = 0;
    /// Distance between neighbouring column centres, local units.
    float Pitch = 0.0f;
    /// Height of one coin in a layer, local units.
    float Rise = 0.0f;

    /// Runs the pass to completion, the columns to list in parallel; the columns are then joined in order, so the
    /// list is the one a single pass over every column gives.
    void Execute();

private:
    /// Lists the side poses of `column` in `sides` and their starts in `ColumnSideStarts`.
    void AddColumn(int column, std::vector<GranularCoinPose>& sides, std::vector<DepthRange>& ranges) const;
    void CollectOpenings(int neighbour, float bottom, float top, int count, std::vector<DepthRange>& ranges) const;
    void AddFacingCoins(int column, int layer, int offset, std::span<const StoredPileCoin> coins,
                        std::vector<GranularCoinPose>& sides, std::vector<DepthRange>& ranges) const;
};

} // namespace velmora
