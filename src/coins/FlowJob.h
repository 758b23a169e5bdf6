#pragma once

#include "coins/CoinColumnStore.h"

#include <cstdint>
#include <span>

namespace velmora {

/// One flow pass over the pile: every neighbouring pair of columns exchanges coins once, so that coins slide
/// towards lower neighbours until no step between surfaces exceeds the angle of repose by more than half a coin.
/// Works in place on the layer counts and the column buffers. Only pairs with a column changed since the previous
/// pass began are looked at; the others are known to be at rest.
struct FlowJob {
    /// First layer of each column, plus the layer count as the last entry.
    std::span<const int> Starts;
    /// Base and ceiling heights of each layer's air space, local units.
    std::span<const float> Bases;
    std::span<const float> Ceilings;
    /// Coins per column and per layer; updated as coins move.
    std::span<int> Counts;
    std::span<int> LayerCounts;
    /// Receives the number of coins this pass moved (added to its current value).
    int& Moved;
    /// The column buffers the coins move between.
    CoinColumnStore& Buffers;
    /// Columns per side.
    int Size = 0;
    /// Pass counter: even passes visit the columns in ascending index order, odd passes in descending order.
    int Phase = 0;
    /// Height of one coin in a layer, local units.
    float Rise = 0.0f;
    /// Height difference a step of one pitch may have at the angle of repose, local units.
    float AllowedDifference = 0.0f;
    /// `Buffers.Changes()` when the previous pass began, 0 for none. A pair of columns neither of which changed
    /// since then exchanged nothing in that pass and would exchange nothing now, so it is skipped.
    std::uint64_t UnchangedSince = 0;

    /// Runs the pass to completion on the calling thread.
    void Execute();

private:
    void ExchangeWithNeighbours(int column);
    void Exchange(int a, int b);
    void Spill(int from, int to);
    int BufferOffset(int column, int layer) const;
};

} // namespace velmora
