// The wall chutes in the composed vault scene, headless: placing a chute on each of the vault's six floors against
// the scene's concrete, solids and drawn geometry, and the chute frame of the scene's own chutes with the chute root
// and overdrive learned (hum, ready beep and lamps), timed apart from the rest of each frame.
#include "VaultBenchScene.h"

#include "support/HeadlessVault.h"

#include "vault/PassiveWallChutes.h"
#include "vault/WallChutePlacement.h"

#include "scenes/vault/VaultScene.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"
#include "run/VaultLayerLayout.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr int MeasuredFrames = 600;

/// The vault loaded once, its saves in a folder of their own.
struct VaultSceneBench {
    VaultSceneBench() {
        bench::LoadHeadlessVault("velmora-vault-automation-bench");
        pile = engine::SceneManager::FindObjectOfType<GranularCoinPile>();
        chutes = engine::SceneManager::FindObjectOfType<PassiveWallChutes>();
        for (int frame = 0; frame < 60; ++frame) {
            engine::PlayerLoop::RunFrame(Frame);
        }
    }

    GranularCoinPile* pile = nullptr;
    PassiveWallChutes* chutes = nullptr;
};

VaultSceneBench& Bench() {
    static VaultSceneBench bench;
    return bench;
}

/// Gathering the scene and trying every floor's spots, as the chutes do once when they are initialised.
void BM_WallChutePlacementOnTheVaultScene(benchmark::State& state) {
    GranularCoinPile& pile = *Bench().pile;
    const GranularPileModel& model = *pile.Model();
    const engine::Transform& frame = pile.GetTransform();
    const engine::Vector3 wall = frame.TransformPoint({0.0f, 0.0f, model.Depth() * 0.5f});
    const float surface = frame.TransformPoint({0.0f, model.InitialSurfaceHeight(), 0.0f}).y;
    const float halfWidth = model.Width() * std::abs(frame.LossyScale().x) * 0.5f;
    const std::vector<float> floors = VaultLayerLayout::CreateHeights();
    int placed = 0;
    for (auto _ : state) {
        const WallChutePlacement placement(pile.GetGameObject().GetScene());
        placed = 0;
        for (std::size_t i = 0; i < floors.size(); ++i) {
            const float ceiling = i + 1 < floors.size() ? floors[i + 1] : std::numeric_limits<float>::infinity();
            engine::Vector3 spot;
            placed += placement.TryPlace(wall, frame.Rotation(), floors[i], ceiling, surface, halfWidth, spot) ? 1 : 0;
        }
        benchmark::DoNotOptimize(placed);
    }
    state.counters["chutes"] = placed;
}
BENCHMARK(BM_WallChutePlacementOnTheVaultScene)->Unit(benchmark::kMillisecond);

/// The scene's chutes with the chute root and overdrive learned, on the real tree's rates.
void BM_VaultSceneChuteFrame(benchmark::State& state) {
    PassiveWallChutes& chutes = *Bench().chutes;
    GameProgressManager& run = *GameProgressManager::Instance();
    std::vector<SkillId> skills = run.CaptureSkills();
    skills.push_back(ToSkillId(1600));
    skills.push_back(ToSkillId(1621));
    run.RestoreSkills(skills, true, true);
    // Restored skills raise nothing by themselves; the chutes follow the rank on the run's change.
    run.ProgressChanged().Raise();
    chutes.SetEnabled(false);
    const std::int32_t money = run.Money();
    for (auto _ : state) {
        bench::FrameTimes own(MeasuredFrames);
        for (int frame = 0; frame < MeasuredFrames; ++frame) {
            own.Time([&chutes] { chutes.Update(); });
            engine::PlayerLoop::RunFrame(Frame);
        }
        own.Report(state, "chute");
    }
    state.counters["chutes"] = static_cast<double>(chutes.Mounts().size());
    state.counters["banked"] = run.Money() - money;
}
BENCHMARK(BM_VaultSceneChuteFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
