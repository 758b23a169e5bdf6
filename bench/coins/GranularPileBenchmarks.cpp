// Frame-budget figures of the vault's pile (56 x 56 columns, 1,000,000 coins): construction with its settle,
// one flow tick after a scoop, pose updates, the side pass and the collision mesh. The pile flows at 30 Hz, at
// most three ticks a frame, and poses, sides and collision follow once per frame.
#include "coins/BuildPileCollision.h"
#include "coins/CoinColumnStore.h"
#include "coins/GranularPileModel.h"
#include "coins/SideJob.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <vector>

namespace velmora {
namespace {

constexpr float TickSeconds = 1.0f / 30.0f;
constexpr int ScoopCoins = 360;
// Columns whose centres lie within this distance of the aimed point give up their top coins.
constexpr float ScoopRadius = 0.4f;
// Scooped benchmarks run a fixed number of iterations so that the pile keeps most of its coins (200 x 360).
constexpr int ScoopIterations = 200;

GranularPileModel VaultPile() {
    return GranularPileModel(56, 0.245f, 0.055f, 1'000'000, 0);
}

/// Takes 360 top coins, round robin, from the columns around a point that moves across the pile from call to call.
class Scoop {
public:
    void Dig(GranularPileModel& pile) {
        const int size = pile.Size();
        const int x = 8 + (_next * 7) % (size - 16);
        const int z = 8 + (_next * 11) % (size - 16);
        ++_next;
        const engine::Vector3 aim = pile.Center(x + z * size);
        std::vector<int> columns;
        for (int c = 0; c < size * size; ++c) {
            const engine::Vector3 centre = pile.Center(c);
            if (glm::length(glm::vec2(centre.x - aim.x, centre.z - aim.z)) <= ScoopRadius) {
                columns.push_back(c);
            }
        }
        GranularCoinPose coin;
        for (int taken = 0, round = -1; taken < ScoopCoins && taken > round;) {
            round = taken;
            for (const int column : columns) {
                if (taken < ScoopCoins && pile.ExtractTop(column, coin)) {
                    ++taken;
                }
            }
        }
    }

private:
    int _next = 0;
};

void Settle(GranularPileModel& pile) {
    do {
        pile.TickInventory();
    } while (pile.LastMoved() > 0);
    pile.UpdatePoses(1.0f);
}

struct CollisionBuffers {
    std::vector<int> coverage;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;

    void Build(const GranularPileModel& pile) {
        BuildPileCollision::Over(pile, coverage, vertices, triangles).Execute();
    }
};

void ConstructionWithSettleForSpawn(benchmark::State& state) {
    for (auto _ : state) {
        GranularPileModel pile = VaultPile();
        benchmark::DoNotOptimize(pile.Revision());
    }
}
BENCHMARK(ConstructionWithSettleForSpawn)->Unit(benchmark::kMillisecond);

// The first flow pass after a scoop into a pile at rest.
void FlowTickAfterScoop(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    Scoop scoop;
    for (auto _ : state) {
        state.PauseTiming();
        Settle(pile);
        scoop.Dig(pile);
        state.ResumeTiming();
        pile.TickInventory();
        benchmark::DoNotOptimize(pile.LastMoved());
    }
}
BENCHMARK(FlowTickAfterScoop)->Iterations(ScoopIterations)->Unit(benchmark::kMicrosecond);

// A flow tick on a pile at rest returns at once.
void FlowTickSettled(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    for (auto _ : state) {
        pile.TickInventory();
        benchmark::DoNotOptimize(pile.LastMoved());
    }
}
BENCHMARK(FlowTickSettled)->Unit(benchmark::kNanosecond);

// A pose update while the poses ease after a change (the pose pass alone).
void PoseUpdateEasing(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    Scoop scoop;
    for (auto _ : state) {
        state.PauseTiming();
        Settle(pile);
        scoop.Dig(pile);
        pile.TickInventory();
        pile.UpdatePoses(TickSeconds);
        state.ResumeTiming();
        pile.UpdatePoses(TickSeconds);
        benchmark::DoNotOptimize(pile.PoseRevision());
    }
}
BENCHMARK(PoseUpdateEasing)->Iterations(ScoopIterations)->Unit(benchmark::kMicrosecond);

// The first pose update after a change: the pose pass and the side pass.
void PoseUpdateAfterChange(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    Scoop scoop;
    for (auto _ : state) {
        state.PauseTiming();
        Settle(pile);
        scoop.Dig(pile);
        pile.TickInventory();
        state.ResumeTiming();
        pile.UpdatePoses(TickSeconds);
        benchmark::DoNotOptimize(pile.PoseRevision());
    }
}
BENCHMARK(PoseUpdateAfterChange)->Iterations(ScoopIterations)->Unit(benchmark::kMicrosecond);

// The side pass alone over the vault pile's layers right after a scoop, before any flow has filled the hole, with
// every column listed again (as after a restore); after an ordinary change only the columns around it are.
void SidePassAfterScoop(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    Scoop scoop;
    scoop.Dig(pile);
    CoinColumnStore store(pile.Size() * pile.Size());
    int nextId = 0;
    for (int c = 0; c < pile.Size() * pile.Size(); ++c) {
        for (int k = 0; k < pile.Counts()[static_cast<std::size_t>(c)]; ++k) {
            store.Append(c, StoredPileCoin{nextId++});
        }
    }
    std::vector<GranularCoinPose> sides;
    std::vector<int> sideStarts(static_cast<std::size_t>(pile.LayerCount()) + 1);
    std::vector<std::vector<GranularCoinPose>> columnSides;
    std::vector<int> columnSideStarts(static_cast<std::size_t>(pile.LayerCount()));
    for (auto _ : state) {
        SideJob job{.Starts = pile.ColumnLayerStarts(),
                    .LayerCounts = pile.LayerCounts(),
                    .Bases = pile.LayerBases(),
                    .Ceilings = pile.LayerCeilings(),
                    .Buffers = store,
                    .Sides = sides,
                    .SideStarts = sideStarts,
                    .ColumnSides = columnSides,
                    .ColumnSideStarts = columnSideStarts,
                    .Changed = store.ChangedColumns(),
                    .Size = pile.Size(),
                    .Pitch = pile.Pitch(),
                    .Rise = pile.PackedRise()};
        job.Execute();
        benchmark::DoNotOptimize(sides.data());
    }
    state.counters["sidePoses"] = static_cast<double>(sides.size());
}
BENCHMARK(SidePassAfterScoop)->Unit(benchmark::kMicrosecond);

void CollisionMeshBuild(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    if (state.range(0) != 0) {
        Scoop scoop;
        scoop.Dig(pile);
    }
    CollisionBuffers buffers;
    for (auto _ : state) {
        buffers.Build(pile);
        benchmark::DoNotOptimize(buffers.triangles.data());
    }
    state.counters["vertices"] = static_cast<double>(buffers.vertices.size());
    state.counters["triangles"] = static_cast<double>(buffers.triangles.size() / 3);
}
BENCHMARK(CollisionMeshBuild)->Arg(0)->Arg(1)->ArgName("scooped")->Unit(benchmark::kMicrosecond);

// The heaviest frame of a dig: three flow ticks, the pose update with its side pass and the collision rebuild,
// right after a scoop.
void FrameAfterScoop(benchmark::State& state) {
    GranularPileModel pile = VaultPile();
    Scoop scoop;
    CollisionBuffers buffers;
    for (auto _ : state) {
        state.PauseTiming();
        Settle(pile);
        scoop.Dig(pile);
        state.ResumeTiming();
        for (int tick = 0; tick < 3; ++tick) {
            pile.TickInventory();
        }
        pile.UpdatePoses(TickSeconds);
        buffers.Build(pile);
        benchmark::DoNotOptimize(buffers.triangles.data());
    }
}
BENCHMARK(FrameAfterScoop)->Iterations(ScoopIterations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
