#include "coins/SideJob.h"

#include "coins/GranularFlowSystem.h"
#include "coins/GranularPileModel.h"
#include "coins/PileGrid.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// A coin at depth k has its middle at top - (k + CoinMiddle) * rise.
constexpr float CoinMiddle = 0.45f;
// Room the range list starts with; a stack rarely faces more openings than this.
constexpr std::size_t InitialRanges = 32;
constexpr float QuickRejectCoins = 5.2f;
// A column takes a fraction of a microsecond, so the few columns around a change are listed on the calling thread.
constexpr std::size_t ColumnsPerTask = 32;

} // namespace

void SideJob::Execute() {
    const int columns = Size * Size;
    std::vector<std::uint8_t> rebuild(static_cast<std::size_t>(columns), 0);
    if (ColumnSides.size() != static_cast<std::size_t>(columns)) {
        ColumnSides.assign(static_cast<std::size_t>(columns), {});
        std::ranges::fill(rebuild, std::uint8_t{1});
    }
    // The block of three by three columns around a changed one holds all six of its neighbours.
    for (const int column : Changed) {
        const int x = column % Size;
        const int z = column / Size;
        for (int nz = std::max(0, z - 1); nz <= std::min(Size - 1, z + 1); ++nz) {
            for (int nx = std::max(0, x - 1); nx <= std::min(Size - 1, x + 1); ++nx) {
                rebuild[static_cast<std::size_t>(nx + nz * Size)] = 1;
            }
        }
    }
    std::vector<int> listed;
    for (int column = 0; column < columns; ++column) {
        if (rebuild[static_cast<std::size_t>(column)] != 0) {
            listed.push_back(column);
        }
    }
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, listed.size(), ColumnsPerTask),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          std::vector<DepthRange> ranges;
                          ranges.reserve(InitialRanges);
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              AddColumn(listed[i], ColumnSides[static_cast<std::size_t>(listed[i])], ranges);
                          }
                      });
    Sides.clear();
    for (int column = 0; column < columns; ++column) {
        const int offset = static_cast<int>(Sides.size());
        for (int layer = Starts[column]; layer < Starts[column + 1]; ++layer) {
            SideStarts[static_cast<std::size_t>(layer)] = offset + ColumnSideStarts[static_cast<std::size_t>(layer)];
        }
        const std::vector<GranularCoinPose>& listedSides = ColumnSides[static_cast<std::size_t>(column)];
        Sides.insert(Sides.end(), listedSides.begin(), listedSides.end());
    }
    SideStarts.back() = static_cast<int>(Sides.size());
}

void SideJob::AddColumn(int column, std::vector<GranularCoinPose>& sides, std::vector<DepthRange>& ranges) const {
    sides.clear();
    const std::span<const StoredPileCoin> coins = Buffers.Column(column);
    int offset = 0;
    for (int layer = Starts[column]; layer < Starts[column + 1]; ++layer) {
        ColumnSideStarts[static_cast<std::size_t>(layer)] = static_cast<int>(sides.size());
        if (LayerCounts[layer] > GranularPileModel::ShellLayers) {
            AddFacingCoins(column, layer, offset, coins, sides, ranges);
        }
        offset += LayerCounts[layer];
    }
}

void SideJob::AddFacingCoins(int column, int layer, int offset, std::span<const StoredPileCoin> coins,
                             std::vector<GranularCoinPose>& sides, std::vector<DepthRange>& ranges) const {
    const int count = LayerCounts[layer];
    const float bottom = Bases[layer];
    const float top = bottom + Rise * static_cast<float>(count);
    const int x = column % Size;
    const int z = column / Size;
    const int d = PileGrid::DiagonalX(x, z);
    ranges.clear();
    const auto collect = [&](int nx, int nz) {
        if (nx >= 0 && nx < Size && nz >= 0 && nz < Size) {
            CollectOpenings(nx + nz * Size, bottom, top, count, ranges);
        }
    };
    collect(x - 1, z);
    collect(x + 1, z);
    for (const int row : {z - 1, z + 1}) {
        collect(x, row);
        collect(d, row);
    }
    std::sort(ranges.begin(), ranges.end(), RangeComparer{});

    const engine::Vector3 center = PileGrid::Center(x, z, Size, Pitch);
    int covered = GranularPileModel::ShellLayers - 1;
    for (const DepthRange& range : ranges) {
        for (int k = std::max(range.First, covered + 1); k <= range.Last; ++k) {
            const int id = coins[static_cast<std::size_t>(offset + count - 1 - k)].Id;
            sides.push_back(
                GranularCoinPose{.Id = id,
                                 .Position = GranularFlowSystem::RestPositionAt(id, center, count - k, Rise, bottom),
                                 .Rotation = GranularFlowSystem::Rotation(id)});
        }
        covered = std::max(covered, range.Last);
    }
}

// Adds the depth range of the stack's coins whose middles face open air in each air space of the neighbour.
void SideJob::CollectOpenings(int neighbour, float bottom, float top, int count,
                              std::vector<DepthRange>& ranges) const {
    for (int n = Starts[neighbour]; n < Starts[neighbour + 1]; ++n) {
        const float base = Bases[n];
        const float lo = std::max({bottom, base, base + Rise * static_cast<float>(LayerCounts[n]) - Rise * 0.5f});
        const float hi = std::min(top, Ceilings[n]);
        // Most neighbours stand within a few coins of the stack; below 5.2 coins of open face no coin deeper
        // than the top five can face the opening, so the divisions are skipped.
        if (hi < lo || top - lo < QuickRejectCoins * Rise) {
            continue;
        }
        const int first =
            std::max(GranularPileModel::ShellLayers, static_cast<int>(std::ceil((top - hi) / Rise - CoinMiddle)));
        const int last = std::min(count - 1, static_cast<int>(std::floor((top - lo) / Rise - CoinMiddle)));
        if (first <= last) {
            ranges.push_back({first, last});
        }
    }
}

} // namespace velmora
