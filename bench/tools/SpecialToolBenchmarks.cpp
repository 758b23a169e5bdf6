// Figures of the special tools on the vault's full default pile: one use of the vacuum on target, the blunderbuss,
// the railgun, the drill and the winch; a frame with a grenade pulse; the stormfork's target choice with its first
// strike, and a strike alone; a transmission; a plain thumper landing (2,000 coins) and the largest (82,000 within 16
// m); a frame with eight orbs in flight; an orb's 1,800-coin burst; and a frame redrawing every effect line. Between
// timed uses the clock moves past the cooldowns, the bag is banked and the pile settled, as the frames between uses
// would.
#include "ToolBenchScene.h"

#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace velmora {
namespace {

constexpr int Iterations = 100;

/// Stands before a column that changes with `step` and aims at its top.
void AimAtPile(int step) {
    ToolBenchScene& scene = ToolBench();
    const engine::Vector3 top = scene.Top(10 + (step * 7) % 36, 10 + (step * 11) % 36);
    scene.StandBefore(top, top);
}

int Use(ToolId id) {
    ToolController& tools = *ToolBench().tools;
    return tools.UseSpecialTool(tools.GetEffectiveTool(id));
}

void VacuumOnTarget(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::Vacuum);
    ToolController& tools = *ToolBench().tools;
    TimeUses(
        state,
        [&](int step) {
            AimAtPile(step);
            tools.Vacuum().StepSuction(0.01f, tools.Vacuum().SuctionPressure() < tools.Vacuum().SuctionTarget());
            tools.Vacuum().SetPressureTriggerHeld(true);
        },
        [] { Use(ToolId::Vacuum); });
}
BENCHMARK(VacuumOnTarget)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void AimedUse(benchmark::State& state) {
    const auto id = static_cast<ToolId>(state.range(0));
    SetTrigger(false);
    Hold(id);
    TimeUses(
        state,
        [id](int step) {
            AimAtPile(step);
            if (id == ToolId::DrillVac) {
                ToolBenchScene& scene = ToolBench();
                scene.player->GetTransform().SetPosition(scene.Top(10 + (step * 7) % 36, 10 + (step * 11) % 36));
            }
        },
        [id] { Use(id); });
}
BENCHMARK(AimedUse)
    ->ArgName("tool")
    ->Arg(static_cast<int>(ToolId::CoinShotgun))
    ->Arg(static_cast<int>(ToolId::CoinRailgun))
    ->Arg(static_cast<int>(ToolId::DrillVac))
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);

void WinchPull(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::Vortex);
    ToolController& tools = *ToolBench().tools;
    TimeUses(
        state,
        [&](int step) {
            AimAtPile(step);
            tools.HandleDistinctInput(true, false, false);
        },
        [&] { tools.HandleDistinctInput(false, true, false); });
}
BENCHMARK(WinchPull)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void GrenadePulseFrame(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::Hands);
    ToolBenchScene& scene = ToolBench();
    TimeUses(
        state,
        [&](int step) {
            if (scene.run->TrapDeployed() && scene.run->TrapCoins() >= 1100) {
                scene.run->RetrieveTrapCoins();
            }
            if (!scene.run->TrapDeployed()) {
                const int x = 10 + (step * 7) % 36;
                scene.StandBefore(scene.Top(x, 10), scene.Top(x, 30));
                scene.tools->Grenade().TryThrowGrenade();
                scene.tools->Update();
                engine::Time::BeginFrame(0.5);
            }
        },
        [&] { scene.tools->Update(); });
}
BENCHMARK(GrenadePulseFrame)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void StormTargetChoice(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::TeslaFork);
    ToolController& tools = *ToolBench().tools;
    TimeUses(
        state,
        [&](int step) {
            // The last storm strikes out and fades.
            for (int frame = 0; frame < 6; ++frame) {
                tools.Update();
            }
            AimAtPile(step);
        },
        [&] { tools.HandleDistinctInput(true, true, false); });
}
BENCHMARK(StormTargetChoice)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

// One strike alone (the collection at an aimed patch), to tell the choice of targets from the first strike above.
void StormStrike(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::Hands);
    ToolBenchScene& scene = ToolBench();
    const ToolDefinition row = scene.tools->GetEffectiveTool(ToolId::TeslaFork);
    engine::Vector3 target{0.0f};
    TimeUses(
        state,
        [&](int step) {
            AimAtPile(step);
            target = scene.Top(10 + (step * 7) % 36, 10 + (step * 11) % 36) + engine::Vector3{0.0f, 0.06f, 0.0f};
        },
        [&] { scene.tools->Collection().CollectSpecialAt(target, row, row.strength, true); });
}
BENCHMARK(StormStrike)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void Transmission(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::GravityAnchor);
    ToolController& tools = *ToolBench().tools;
    TimeUses(state, AimAtPile, [&] { tools.HandleDistinctInput(true, true, false); });
}
BENCHMARK(Transmission)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void ThumperLanding(benchmark::State& state) {
    const float drop = static_cast<float>(state.range(0));
    SetTrigger(false);
    Hold(ToolId::Hands);
    ToolBenchScene& scene = ToolBench();
    TimeUses(
        state,
        [&](int step) {
            scene.body->CancelToolMotion();
            // Past the thumper's own 3 s from the last landing.
            for (int frame = 0; frame < 11; ++frame) {
                engine::Time::BeginFrame(0.3);
            }
            if (drop > 50.0f) {
                scene.RefillPile();
            }
            AimAtPile(step);
            scene.player->GetTransform().SetPosition(scene.Top(28, 28));
            Use(ToolId::SeismicThumper);
        },
        [&] { scene.tools->ThumperPrism().ResolveThumperImpact(drop); });
    scene.body->CancelToolMotion();
    scene.RefillPile();
}
BENCHMARK(ThumperLanding)->ArgName("drop")->Arg(0)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThumperLanding)->ArgName("drop")->Arg(100)->Iterations(5)->Unit(benchmark::kMicrosecond);

void EightOrbsFrame(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::Hands);
    ToolBenchScene& scene = ToolBench();
    const engine::Vector3 top = scene.Top(28, 28);
    scene.StandBefore(top, top);
    const engine::Ray sky(scene.camera->GetTransform().Position(), engine::Vec3::Up);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 300 == 0) {
            state.PauseTiming();
            // Orbs vanish after 10 s of flight.
            for (int orb = 0; orb < 8; ++orb) {
                scene.tools->ThumperPrism().LaunchRicochet(sky, scene.tools->GetEffectiveTool(ToolId::PrismRail));
            }
            state.ResumeTiming();
        }
        engine::Time::BeginFrame(1.0 / 60.0);
        scene.tools->Update();
    }
    state.counters["orbs"] = scene.tools->ThumperPrism().RicochetProjectileCount();
    // The orbs fly out their 10 s, so later figures launch afresh.
    while (!scene.tools->ThumperPrism().RicochetShots().empty()) {
        engine::Time::BeginFrame(0.25);
        scene.tools->Update();
    }
}
BENCHMARK(EightOrbsFrame)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void OrbBurst(benchmark::State& state) {
    SetTrigger(false);
    Hold(ToolId::Hands);
    ToolBenchScene& scene = ToolBench();
    ToolDefinition doubled = scene.tools->GetEffectiveTool(ToolId::PrismRail);
    // A direct hit bursts with half the strength: 1,800 coins.
    doubled.strength *= 2;
    TimeUses(
        state,
        [&](int step) {
            AimAtPile(step);
            const engine::Vector3 top = scene.Top(10 + (step * 7) % 36, 10 + (step * 11) % 36);
            const engine::Vector3 eye = scene.camera->GetTransform().Position();
            scene.tools->ThumperPrism().LaunchRicochet(engine::Ray(eye, top - eye), doubled);
            // A frame long enough for the orb to reach the aimed top, about 2 m away.
            engine::Time::BeginFrame(0.1);
        },
        [&] { scene.tools->Update(); });
}
BENCHMARK(OrbBurst)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

// Every effect line alive at once (cable, shock ring, storm rings and lightning, rift rings and pulse) against the
// same frame with none.
void EffectLinesFrame(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    SetTrigger(false);
    Hold(ToolId::Hands);
    ToolBenchScene& scene = ToolBench();
    const engine::Vector3 top = scene.Top(28, 10);
    scene.StandBefore(top, top);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Time::BeginFrame(1.0 / 60.0);
        if (effects) {
            scene.tools->Effects().ShowGroundShockwave(top, 16.0f);
            scene.tools->Winch().ShowWinchCable(top + engine::Vector3{0.0f, 1.0f, 0.0f}, top);
        }
        state.ResumeTiming();
        scene.tools->Update();
    }
}
BENCHMARK(EffectLinesFrame)->ArgName("effects")->Arg(0)->Arg(1)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
