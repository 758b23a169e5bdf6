#pragma once

#include "coins/CoinColumnStore.h"
#include "coins/GranularCoinPose.h"

#include "engine/math/Vector.h"

#include <cstdint>
#include <span>

namespace velmora {

/// One pose pass: gives the top five coins of every layer their rest pose, easing each coin's height from its
/// last position towards rest. x and z are always those of the rest pose; a coin that moved far, or whose old
/// height lies outside its new air space, snaps. Only the listed columns are visited: a column whose coins did not
/// change and already lie at rest would keep every pose as it is.
struct PoseJob {
    /// First layer of each column, plus the layer count as the last entry.
    std::span<const int> Starts;
    /// Coins per layer.
    std::span<const int> LayerCounts;
    /// Base and ceiling heights of each layer's air space, local units.
    std::span<const float> Bases;
    std::span<const float> Ceilings;
    /// The column buffers (read only).
    const CoinColumnStore& Buffers;
    /// Five slots per layer: slot layer * 5 + k holds the coin k-th from the top.
    std::span<GranularCoinPose> Poses;
    /// Last eased local position and its validity flag per coin, indexed by id - FirstId.
    std::span<engine::Vector3> Positions;
    std::span<std::uint8_t> Valid;
    /// The columns to pose, each at most once, in any order.
    std::span<const int> Visit;
    /// Per column, written for the visited ones: 1 while some coin of the column's top five has not yet reached its
    /// rest height, else 0.
    std::span<std::uint8_t> Easing;
    /// Columns per side.
    int Size = 0;
    /// Id of the pile's first coin.
    int FirstId = 0;
    /// Distance between neighbouring column centres, local units.
    float Pitch = 0.0f;
    /// Height of one coin in a layer, local units.
    float Rise = 0.0f;
    /// Seconds of easing this pass applies; 1 or more snaps every coin to rest.
    float Dt = 0.0f;

    /// Runs the pass to completion, columns in parallel.
    void Execute();

private:
    /// Poses the layer's top five coins; true when all of them lie at their rest height.
    bool PoseLayer(int layer, int offset, const engine::Vector3& center, std::span<const StoredPileCoin> coins);
};

} // namespace velmora
