// Cost of rebuilding the drawn coins of the vault's full pile (56 x 56 columns, 1,000,000 coins) after a scoop of
// 24 coins: the instance list and its batches alone, and together with the snap of the changed poses that the
// rebuild does first when the poses are stale.
#include "coins/GranularPileDrawing.h"
#include "coins/GranularPileModel.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

constexpr int ScoopCoins = 24;
// Enough scoops for steady figures while the pile keeps nearly all of its coins.
constexpr int Scoops = 400;

GranularPileModel& VaultPile() {
    static GranularPileModel pile(56, 0.245f, 0.055f, GranularPileModel::Goal, 0);
    return pile;
}

/// Takes 24 top coins from a 5 x 5-column patch that moves across the pile from call to call.
void Scoop(GranularPileModel& pile, int scoop) {
    const int size = pile.Size();
    const int x0 = 8 + (scoop * 7) % (size - 16);
    const int z0 = 8 + (scoop * 11) % (size - 16);
    GranularCoinPose coin;
    for (int taken = 0, cell = 0; taken < ScoopCoins; ++cell) {
        const int column = x0 + cell % 5 + (z0 + cell / 5 % 5) * size;
        taken += pile.ExtractTop(column, coin) ? 1 : 0;
    }
}

void RebuildAfterScoop(benchmark::State& state, bool snapPosesFirst) {
    GranularPileModel& pile = VaultPile();
    GranularCoinPileSettings settings;
    GranularPileDrawing drawing;
    drawing.Allocate(pile.LayerCount());
    drawing.Refresh(pile, engine::Mat4::Identity, engine::Quat::Identity, settings);
    int scoop = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scoop(pile, scoop++);
        if (!snapPosesFirst) {
            pile.UpdatePoses(0.0f);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawing.Refresh(pile, engine::Mat4::Identity, engine::Quat::Identity, settings));
    }
    state.counters["instances"] = static_cast<double>(drawing.Instances().size());
    state.counters["batches"] = static_cast<double>(drawing.Batches().size());
}

void BM_PileInstanceRebuildAfterScoop(benchmark::State& state) {
    RebuildAfterScoop(state, false);
}
BENCHMARK(BM_PileInstanceRebuildAfterScoop)->Iterations(Scoops)->Unit(benchmark::kMillisecond);

void BM_PilePoseSnapAndInstanceRebuildAfterScoop(benchmark::State& state) {
    RebuildAfterScoop(state, true);
}
BENCHMARK(BM_PilePoseSnapAndInstanceRebuildAfterScoop)->Iterations(Scoops)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
