#pragma once

#include "coins/CoinColumnStore.h"
#include "coins/GranularCoinPose.h"
#include "coins/SideJob.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

/// Runs the pile's flow, pose and side passes. Each operation fills one job record with views of the model's
/// arrays and runs it to completion on the calling thread before returning, so no coin state is ever shared.
class GranularFlowSystem {
public:
    /// One flow pass; adds the number of coins moved to `moved`. The allowed step is `pitch` * tan 32 degrees.
    /// Pairs of columns unchanged since `unchangedSince` (the store's change count when the previous pass began,
    /// 0 for none) are at rest and skipped.
    void Flow(CoinColumnStore& cells, std::span<int> counts, std::span<const int> starts, std::span<int> layerCounts,
              std::span<const float> bases, std::span<const float> ceilings, int& moved, int size, float pitch,
              float rise, int phase, std::uint64_t unchangedSince);

    /// One pose pass over the top five coins of every layer of the columns in `visit`, easing heights by `dt`
    /// seconds (1 snaps to rest); `easing` receives, for each of them, whether its coins are still on their way.
    void Pose(const CoinColumnStore& cells, std::span<const int> starts, std::span<const int> layerCounts,
              std::span<const float> bases, std::span<const float> ceilings, std::span<GranularCoinPose> poses,
              std::span<engine::Vector3> positions, std::span<std::uint8_t> valid, std::span<const int> visit,
              std::span<std::uint8_t> easing, int size, float pitch, float rise, float dt, int firstId);

    /// One side pass: rebuilds `sides` and `sideStarts`, listing again only the columns around `changed`
    /// (the columns changed since the last side pass; every column on the first pass).
    void Sides(const CoinColumnStore& cells, std::span<const int> starts, std::span<const int> layerCounts,
               std::span<const float> bases, std::span<const float> ceilings, std::vector<GranularCoinPose>& sides,
               std::span<int> sideStarts, std::span<const int> changed, int size, float pitch, float rise);

    /// Farthest a rest position lies from its column centre along x and along z, local units: every pose of a
    /// layer, top or side, lies within this of its column's centre across the grid.
    static constexpr float RestJitter = 0.025f;

    /// Rest orientation of coin `id`: a yaw and a small tilt drawn from an integer hash of the id.
    static engine::Quaternion Rotation(int id);

    /// Rest position (pile-local) of coin `id` lying at `level` (1 = bottom coin) of a stack in `column` that
    /// rests on `support`: the column centre with a small hashed jitter, its middle 0.45 of a rise below the top
    /// of its slot, never lower than a tenth of a rise above the support.
    static engine::Vector3 RestPosition(int id, int column, int level, int size, float pitch, float rise,
                                        float support);

    /// `RestPosition` for a column whose centre (x, z) is already known.
    static engine::Vector3 RestPositionAt(int id, const engine::Vector3& columnCenter, int level, float rise,
                                          float support);

private:
    // The side pass's lists per column and each layer's start within its column's list, kept between passes.
    std::vector<std::vector<GranularCoinPose>> _sideColumns;
    std::vector<int> _sideColumnStarts;
};

} // namespace velmora
