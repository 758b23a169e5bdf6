// Figures of the techniques and pickup effects on the vault's full default pile: one frame of an empowered volley of
// 128 paths (eight work items of up to 128 coins) and of a passive volley with every chain skill; a heavy strike
// with its aftershock; the jackhammer's largest crater (15 m, 4.5 m deep) into two bags and into a bag that takes
// its whole budget; one glove sent with the search skill, to
// a clear pile and with every candidate behind a blocker; a major excavation's particles and a frame of the five
// emitters full. Between uses the bag is banked and the pile refilled or settled; each figure learns the skills it
// needs and forgets them after.
#include "ToolBenchScene.h"

#include "tools/GhostGloveVisual.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "tools/visuals/ProficiencyParticles.h"

#include "run/GameProgressManager.h"
#include "run/PickupEffectStats.h"
#include "run/RunSkillNodes.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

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
        scene.tools->PickupEffects().ClearPickupEffects();
        scene.tools->PickupEffects().ScheduleLightning(top, scene.tools->GetEffectiveTool(ToolId::Magnet), volley,
                                                       true);
        state.ResumeTiming();
        scene.tools->PickupEffects().TickLightningPaths(1.0f);
    }
    state.counters["items"] = scene.tools->PickupEffects().LastLightningWorkItems();
}
BENCHMARK(BM_EmpoweredVolleyFrame)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_PassiveVolleyFrame(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    scene.LearnAlso({RunSkillNodes::StaticDischarge, RunSkillNodes::ExtendedChain, RunSkillNodes::Superconductor,
                     RunSkillNodes::ChainStorm});
    const ToolDefinition magnet = scene.tools->GetEffectiveTool(ToolId::Magnet);
    const PickupEffectStats effects = scene.run->Tools().PickupEffectsForStats(magnet, 0, true);
    const engine::Vector3 top = scene.Top(24, 24);
    TimeUses(
        state,
        [&](int) {
            scene.StandBefore(top, top);
            scene.tools->PickupEffects().ClearPickupEffects();
            scene.tools->PickupEffects().ScheduleLightning(top, magnet, effects, false);
        },
        [&] { scene.tools->PickupEffects().TickLightningPaths(1.0f); });
    state.counters["forks"] = effects.ChainForks;
    state.counters["items"] = scene.tools->PickupEffects().LastLightningWorkItems();
    scene.KeepOnlyTools();
}
BENCHMARK(BM_PassiveVolleyFrame)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_HeavyStrike(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    scene.LearnAlso(
        {RunSkillNodes::HeavyStrike, RunSkillNodes::Aftershock, ToolBenchScene::HeavyStrikesByGuaranteeNode});
    Hold(ToolId::Shovel);
    const ToolDefinition shovel = scene.tools->GetEffectiveTool(ToolId::Shovel);
    const int guarantee = scene.run->Tools().HeavyStrikeReadyCollections(shovel);
    engine::Vector3 point{0.0f};
    float now = 0.0f;
    TimeUses(
        state,
        [&](int step) {
            point = scene.Top(10 + (step * 7) % 36, 10 + (step * 11) % 36);
            scene.StandBefore(point, point);
            // Past the recovery; every ready pickup but the last counts toward the guarantee.
            now = scene.Later(10.0f);
            for (int pickup = 1; pickup < guarantee; ++pickup) {
                scene.tools->PickupEffects().ResolvePickupEffects(point, shovel, 1, now);
            }
        },
        [&] { scene.tools->PickupEffects().ResolvePickupEffects(point, shovel, 1, now); });
    scene.KeepOnlyTools();
}
BENCHMARK(BM_HeavyStrike)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_LargestJackhammerCrater(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    scene.LearnAlso({RunSkillNodes::HeavyStrike, RunSkillNodes::Jackhammer, RunSkillNodes::WideJackhammer,
                     RunSkillNodes::JackhammerPowerSecond, ToolBenchScene::WidestHeavyStrikeNode});
    if (state.range(0) != 0) {
        scene.LearnAlso({ToolBenchScene::DeepPocketsNode});
    }
    Hold(ToolId::Shovel);
    // A fall of 100 m: the widest crater and the deepest.
    constexpr float Drop = 100.0f;
    const ToolDefinition shovel = scene.tools->GetEffectiveTool(ToolId::Shovel);
    const engine::Vector3 top = scene.Top(28, 28);
    float now = 0.0f;
    TimeUses(
        state,
        [&](int) {
            // The last leap ends before the next starts.
            scene.body->CancelToolMotion();
            scene.RefillPile();
            scene.StandBefore(top, top);
            now = scene.Later(100.0f);
            scene.tools->Techniques().HandleProficiencyInput(now, true, true, false);
            scene.tools->Techniques().HandleProficiencyInput(now + 0.65f, false, true, false);
        },
        [&] { scene.tools->Techniques().ResolveJackhammerImpact(top, now + 1.0f, Drop); });
    scene.body->CancelToolMotion();
    state.counters["radius"] = scene.run->Tools().JackhammerRadius(shovel, Drop);
    state.counters["depth"] = scene.run->Tools().JackhammerDepth(Drop);
    state.counters["budget"] = scene.run->Tools().JackhammerCoinBudget(shovel, Drop);
    state.counters["bag"] = scene.run->CarryCapacity();
    scene.KeepOnlyTools();
}
BENCHMARK(BM_LargestJackhammerCrater)
    ->ArgName("deep pockets")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

/// A plate just under the eye that every line from it down to the pile meets; made on first need, switched per figure.
engine::GameObject& SightBlocker() {
    static engine::GameObject& plate = []() -> engine::GameObject& {
        engine::GameObject& object = engine::GameObject::Create("Bench sight blocker");
        object.AddComponent<engine::BoxCollider>().SetSize({30.0f, 0.05f, 30.0f});
        return object;
    }();
    return plate;
}

void BM_GloveSend(benchmark::State& state) {
    const bool blocked = state.range(0) != 0;
    ToolBenchScene& scene = ToolBench();
    scene.LearnAlso({RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands, RunSkillNodes::GhostHandsSearch});
    // The longest reach, so every column within the search's 5 m is a candidate.
    Hold(ToolId::PrismRail);
    engine::GameObject& blocker = SightBlocker();
    float now = 0.0f;
    // Every glove made before timing starts.
    for (int glove = 0; glove < GhostHands::GhostSlots; ++glove) {
        scene.StandBefore(scene.Top(28, 28), scene.Top(28, 28));
        scene.tools->Ghosts().TickGhostHands(now = scene.Later(10.0f), true);
    }
    blocker.SetActive(blocked);
    int sent = 0;
    TimeUses(
        state,
        [&](int step) {
            const engine::Vector3 top = scene.Top(10 + (step * 7) % 36, 10 + (step * 11) % 36);
            scene.StandBefore(top, top);
            blocker.GetTransform().SetPosition(scene.camera->GetTransform().Position() -
                                               engine::Vector3{0.0f, 0.3f, 0.0f});
            now = scene.Later(10.0f);
        },
        [&] { scene.tools->Ghosts().TickGhostHands(now, true); });
    for (int slot = 0; slot < GhostHands::GhostSlots; ++slot) {
        const GhostGloveVisual* glove = scene.tools->Ghosts().Ghost(slot);
        sent += glove != nullptr && glove->Busy(now) ? 1 : 0;
    }
    state.counters["sent by the last"] = sent;
    scene.tools->Ghosts().TickGhostHands(now + 10.0f, false);
    blocker.SetActive(false);
    scene.KeepOnlyTools();
}
BENCHMARK(BM_GloveSend)->ArgName("blocked")->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_FiveFullEmittersFrame(benchmark::State& state) {
    ProficiencyParticles& particles = ToolBench().tools->PickupEffects().MasteryParticles();
    particles.WarmUp();
    particles.ClearEffects();
    // Enough effects to fill every emitter to its maximum.
    for (int effect = 0; effect < 200; ++effect) {
        const engine::Vector3 point{static_cast<float>(effect % 10), 0.0f, static_cast<float>(effect / 10)};
        particles.Excavation(point, 2.0f, true);
        particles.LightningContact(point, true);
    }
    std::vector<engine::ParticleSystem*> emitters =
        particles.GetGameObject().GetComponentsInChildren<engine::ParticleSystem>();
    std::vector<std::vector<engine::Particle>> full;
    int live = 0;
    for (engine::ParticleSystem* emitter : emitters) {
        std::vector<engine::Particle>& kept = full.emplace_back(static_cast<std::size_t>(emitter->ParticleCount()));
        emitter->GetParticles(kept);
        live += emitter->ParticleCount();
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t index = 0; index < emitters.size(); ++index) {
            emitters[index]->SetParticles(full[index]);
        }
        state.ResumeTiming();
        for (engine::ParticleSystem* emitter : emitters) {
            emitter->Simulate(1.0f / 60.0f);
        }
    }
    state.counters["emitters"] = static_cast<double>(emitters.size());
    state.counters["particles"] = live;
    particles.ClearEffects();
}
BENCHMARK(BM_FiveFullEmittersFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_MajorExcavationParticles(benchmark::State& state) {
    ProficiencyParticles& particles = ToolBench().tools->PickupEffects().MasteryParticles();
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
