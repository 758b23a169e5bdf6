#include "coins/SideJob.h"

#include "coins/GranularFlowSystem.h"
#include "coins/GranularPileModel.h"
#include "coins/PileGrid.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// A coin at depth k has its middle at top - (k + CoinMiddle) * rise.
constexpr float CoinMiddle = 0.45f;
// Room the range list starts with; a stack rarely faces more openings than this.
constexpr std::size_t InitialRanges = 32;
constexpr float QuickRejectCoins = 5.2f;

} // namespace

void SideJob::Execute() {
    // Each row of columns lists its side poses on its own; the rows are then joined in order, so the list is the
    // one a single pass over the columns gives.
    std::vector<std::vector<GranularCoinPose>> rows(static_cast<std::size_t>(Size));
    tbb::parallel_for(tbb::blocked_range<int>(0, Size), [&](const tbb::blocked_range<int>& range) {
        std::vector<DepthRange> ranges;
        ranges.reserve(InitialRanges);
        for (int z = range.begin(); z != range.end(); ++z) {
            SideJob row{.Starts = Starts,
                        .LayerCounts = LayerCounts,
                        .Bases = Bases,
                        .Ceilings = Ceilings,
                        .Buffers = Buffers,
                        .Sides = rows[static_cast<std::size_t>(z)],
                        .SideStarts = SideStarts,
                        .Ranges = ranges,
                        .Size = Size,
                        .Pitch = Pitch,
                        .Rise = Rise};
            row.AddRow(z);
        }
    });
    Sides.clear();
    for (int z = 0; z < Size; ++z) {
        const int offset = static_cast<int>(Sides.size());
        for (int layer = Starts[z * Size]; layer < Starts[(z + 1) * Size]; ++layer) {
            SideStarts[static_cast<std::size_t>(layer)] += offset;
        }
        const std::vector<GranularCoinPose>& row = rows[static_cast<std::size_t>(z)];
        Sides.insert(Sides.end(), row.begin(), row.end());
    }
    SideStarts.back() = static_cast<int>(Sides.size());
}

void SideJob::AddRow(int z) {
    for (int c = z * Size; c < (z + 1) * Size; ++c) {
        const std::span<const StoredPileCoin> coins = Buffers.Column(c);
        int offset = 0;
        for (int layer = Starts[c]; layer < Starts[c + 1]; ++layer) {
            SideStarts[static_cast<std::size_t>(layer)] = static_cast<int>(Sides.size());
            if (LayerCounts[layer] > GranularPileModel::ShellLayers) {
                AddFacingCoins(c, layer, offset, coins);
            }
            offset += LayerCounts[layer];
        }
    }
}

void SideJob::AddFacingCoins(int column, int layer, int offset, std::span<const StoredPileCoin> coins) {
    const int count = LayerCounts[layer];
    const float bottom = Bases[layer];
    const float top = bottom + Rise * static_cast<float>(count);
    const int x = column % Size;
    const int z = column / Size;
    const int d = PileGrid::DiagonalX(x, z);
    Ranges.clear();
    const auto collect = [&](int nx, int nz) {
        if (nx >= 0 && nx < Size && nz >= 0 && nz < Size) {
            CollectOpenings(nx + nz * Size, bottom, top, count);
        }
    };
    collect(x - 1, z);
    collect(x + 1, z);
    for (const int row : {z - 1, z + 1}) {
        collect(x, row);
        collect(d, row);
    }
    std::sort(Ranges.begin(), Ranges.end(), RangeComparer{});

    const engine::Vector3 center = PileGrid::Center(x, z, Size, Pitch);
    int covered = GranularPileModel::ShellLayers - 1;
    for (const DepthRange& range : Ranges) {
        for (int k = std::max(range.First, covered + 1); k <= range.Last; ++k) {
            const int id = coins[static_cast<std::size_t>(offset + count - 1 - k)].Id;
            Sides.push_back(
                GranularCoinPose{.Id = id,
                                 .Position = GranularFlowSystem::RestPositionAt(id, center, count - k, Rise, bottom),
                                 .Rotation = GranularFlowSystem::Rotation(id)});
        }
        covered = std::max(covered, range.Last);
    }
}

// Adds the depth range of the stack's coins whose middles face open air in each air space of the neighbour.
void SideJob::CollectOpenings(int neighbour, float bottom, float top, int count) {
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
            Ranges.push_back({first, last});
        }
    }
}

} // namespace velmora
