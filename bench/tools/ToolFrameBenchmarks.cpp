// Frame figures of the player on the vault's full default pile (56 x 56 columns, 1,000,000 coins): the tool
// controller's frame while aiming at the pile, while the hands, the shovel and the magnet scoop, and while the hands
// aim at bare floor and try both exposed-coin fallbacks; and the body's frame walking on the pile's collider. Input
// is one scripted snapshot; between timed frames the clock moves past the cooldown, the bag is banked and the
// pile's poses and collider are brought up to date, as the frames between uses would.
#include "ToolBenchScene.h"

#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"

#include "run/GameProgressManager.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace velmora {
namespace {

constexpr int Iterations = 300;

void IdleAim(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    SetTrigger(false);
    const engine::Vector3 top = scene.Top(28, 28);
    scene.StandBefore(top, top);
    for (auto _ : state) {
        scene.tools->Update();
    }
}
BENCHMARK(IdleAim)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void ScoopFrame(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    const auto tool = static_cast<ToolId>(state.range(0));
    scene.run->TryEquipTool(tool);
    SetTrigger(true);
    int step = 0;
    std::int64_t coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int x = 10 + (step * 7) % 36;
        const int z = 10 + (step * 11) % 36;
        ++step;
        const engine::Vector3 top = scene.Top(x, z);
        scene.StandBefore(top, top);
        scene.BetweenUses();
        const std::int32_t before = scene.run->CollectedCoins();
        state.ResumeTiming();
        scene.tools->Update();
        state.PauseTiming();
        coins += scene.run->CollectedCoins() - before;
        state.ResumeTiming();
    }
    state.counters["coins/use"] = static_cast<double>(coins) / static_cast<double>(state.iterations());
    scene.run->TryEquipTool(ToolId::Hands);
}
BENCHMARK(ScoopFrame)
    ->ArgName("tool")
    ->Arg(static_cast<int>(ToolId::Hands))
    ->Arg(static_cast<int>(ToolId::Shovel))
    ->Arg(static_cast<int>(ToolId::Magnet))
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);

// The hands aimed at the floor beyond the pile's edge: the scoop at the floor point, the exposed coin along the ray
// and the visible coin near the point all find nothing.
void BareFloorFrame(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    SetTrigger(true);
    const engine::Vector3 edge = scene.Top(28, 0);
    const engine::Vector3 floor{edge.x, 0.0f, edge.z - 3.0f};
    scene.StandBefore(floor + engine::Vector3{0.0f, 0.0f, 0.2f}, floor);
    std::int64_t coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.BetweenUses();
        const std::int32_t before = scene.run->CollectedCoins();
        state.ResumeTiming();
        scene.tools->Update();
        state.PauseTiming();
        coins += scene.run->CollectedCoins() - before;
        state.ResumeTiming();
    }
    state.counters["coins/use"] = static_cast<double>(coins) / static_cast<double>(state.iterations());
}
BENCHMARK(BareFloorFrame)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void BodyWalkOnThePile(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    SetTrigger(false);
    engine::ScriptedInput::PressKey("w");
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    engine::Time::BeginFrame(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {
            state.PauseTiming();
            scene.StandBefore(scene.Top(28, 14), scene.Top(28, 40));
            scene.body->GetTransform().SetPosition(scene.Top(28, 14) + engine::Vector3{0.0f, 0.05f, 0.0f});
            state.ResumeTiming();
        }
        scene.body->Update();
    }
    engine::ScriptedInput::ReleaseKey("w");
}
BENCHMARK(BodyWalkOnThePile)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
