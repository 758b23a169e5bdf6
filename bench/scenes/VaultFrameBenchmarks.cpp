// Frame figures of the composed vault headless (null renderer): a settled idle frame on the top gallery, and a
// digging frame, where every frame a scoop of 25 coins leaves the pile under the player's aim. Each benchmark runs
// 20 s of frames at 60 FPS and reports the median, the 95th and 99th percentiles and the worst frame in
// milliseconds, and what the renderer drew per frame (draw calls, instances, triangles, shadow-pass triangles,
// uploaded kilobytes) from the player's view at the spawn.
#include "support/FrameRenderFigures.h"
#include "support/FrameTimeSummary.h"
#include "support/HeadlessVault.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr double FrameStep = 1.0 / 60.0;
constexpr int MeasuredFrames = 1200;
constexpr int ScoopCoins = 25;

/// The vault loaded once, its saves in a folder of their own.
struct VaultBench {
    VaultBench() {
        bench::LoadHeadlessVault("velmora-vault-bench");
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
        for (int frame = 0; frame < 120; ++frame) {
            engine::PlayerLoop::RunFrame(FrameStep);
        }
    }

    CoinFieldManager* field = nullptr;
};

VaultBench& Bench() {
    static VaultBench bench;
    return bench;
}

/// Runs the frames, with `before` ahead of each, and reports their figures.
template <class Before> void MeasureFrames(benchmark::State& state, Before before) {
    std::vector<double> milliseconds;
    milliseconds.reserve(MeasuredFrames);
    bench::FrameRenderFigures drawn;
    for (auto _ : state) {
        milliseconds.clear();
        for (int frame = 0; frame < MeasuredFrames; ++frame) {
            before(frame);
            const auto start = std::chrono::steady_clock::now();
            engine::PlayerLoop::RunFrame(FrameStep);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            drawn.Add();
        }
    }
    drawn.Report(state);
    const bench::FrameTimeSummary times = bench::SummarizeFrameTimes(milliseconds);
    state.counters["p50_ms"] = times.p50;
    state.counters["p95_ms"] = times.p95;
    state.counters["p99_ms"] = times.p99;
    state.counters["max_ms"] = times.max;
}

void BM_VaultFrameIdle(benchmark::State& state) {
    Bench();
    MeasureFrames(state, [](int) {});
}
BENCHMARK(BM_VaultFrameIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VaultFrameDigging(benchmark::State& state) {
    CoinFieldManager* field = Bench().field;
    std::vector<GranularCoinPose> feedback;
    MeasureFrames(state, [&](int frame) {
        // The scoops walk along the pit below the top gallery, where the player digs first.
        const float x = -6.0f + static_cast<float>(frame % 60) * 0.2f;
        int column = 0;
        int row = 0;
        field->TryGetColumn({x, 0.0f, 4.0f}, column, row);
        const engine::Vector3 surface = field->GetColumnSurfacePosition(column, row);
        field->ExtractGranular(surface, 0.4f, ScoopCoins, feedback, false, -1000.0f, std::nullopt, 0.0f);
    });
}
BENCHMARK(BM_VaultFrameDigging)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
