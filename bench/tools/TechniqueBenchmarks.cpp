// Figures of the techniques' lightning on the vault's full default pile: one frame of an empowered volley of 128
// paths (eight work items of up to 128 coins), and one major excavation's particles. Between frames the pile is
// refilled and the bag banked.
#include "ToolBenchScene.h"

#include "tools/ToolController.h"
#include "tools/visuals/ProficiencyParticles.h"

#include "run/GameProgressManager.h"
#include "run/PickupEffectStats.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

void BM_EmpoweredVolleyFrame(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    scene.RefillPile();
    PickupEffectStats volley;
    volley.ChainCoins = 128 * 128;
    volley.ChainForks = 128;
    volley.ChainJumps = 4;
    volley.ChainRadius = 1.2f;
    volley.ChainRange = 6.0f;
    const engine::Vector3 top = scene.Top(24, 24);
    for (auto _ : state) {
        state.PauseTiming();
        scene.BetweenUses();
        scene.StandBefore(top, top);
        scene.tools->ClearPickupEffects();
        scene.tools->ScheduleLightning(top, scene.tools->GetEffectiveTool(ToolId::Magnet), volley, true);
        state.ResumeTiming();
        scene.tools->TickLightningPaths(1.0f);
    }
    state.counters["items"] = scene.tools->LastLightningWorkItems();
}
BENCHMARK(BM_EmpoweredVolleyFrame)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_MajorExcavationParticles(benchmark::State& state) {
    ProficiencyParticles& particles = ToolBench().tools->MasteryParticles();
    particles.WarmUp();
    for (auto _ : state) {
        state.PauseTiming();
        particles.ClearEffects();
        state.ResumeTiming();
        particles.Excavation({0.0f, 0.0f, 0.0f}, 2.0f, true);
    }
}
BENCHMARK(BM_MajorExcavationParticles)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
