// Cost of rebuilding the drawn coins of the vault's full pile (56 x 56 columns, 1,000,000 coins) after a scoop of
// 24 coins: the instance list and its batches alone, and together with the snap of the changed poses that the
// rebuild does first when the poses are stale; and what handing the pile's batches to the (null) renderer costs the
// main thread in a frame after a scoop.
#include "coins/CoinAssets.h"
#include "coins/GranularPileDrawing.h"
#include "coins/GranularPileModel.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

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
    drawing.Allocate();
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

/// The vault pile drawn headless with the coin assets: what the main thread spends handing batches to the renderer.
class HeadlessPileDrawing {
public:
    HeadlessPileDrawing() {
        engine::RenderSystem::StartHeadless();
        CoinAssets::Register();
        settings.coinMesh = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath);
        settings.coinMaterial = engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
        drawing.Allocate();
        Refresh();
    }
    ~HeadlessPileDrawing() { engine::RenderSystem::Reset(); }
    HeadlessPileDrawing(const HeadlessPileDrawing&) = delete;
    HeadlessPileDrawing& operator=(const HeadlessPileDrawing&) = delete;

    void Refresh() { drawing.Refresh(pile, engine::Mat4::Identity, engine::Quat::Identity, settings); }
    void Draw() { drawing.Draw(nullptr, 0, settings); }
    void Count(benchmark::State& state) const {
        state.counters["instances"] = static_cast<double>(drawing.RenderedInstances());
        state.counters["batches"] = static_cast<double>(drawing.RenderedBatches());
    }

    GranularPileModel& pile = VaultPile();
    GranularCoinPileSettings settings;
    GranularPileDrawing drawing;
};

void BM_PileDrawUnchanged(benchmark::State& state) {
    HeadlessPileDrawing pile;
    for (auto _ : state) {
        pile.Draw();
        state.PauseTiming();
        engine::RenderSystem::RenderFrame();
        state.ResumeTiming();
    }
    pile.Count(state);
}
BENCHMARK(BM_PileDrawUnchanged)->Iterations(Scoops)->Unit(benchmark::kMillisecond);

void BM_PileRefreshAndDrawAfterScoop(benchmark::State& state) {
    HeadlessPileDrawing pile;
    int scoop = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scoop(pile.pile, scoop++);
        pile.pile.UpdatePoses(0.0f);
        state.ResumeTiming();
        pile.Refresh();
        pile.Draw();
        state.PauseTiming();
        engine::RenderSystem::RenderFrame();
        state.ResumeTiming();
    }
    pile.Count(state);
}
BENCHMARK(BM_PileRefreshAndDrawAfterScoop)->Iterations(Scoops)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
