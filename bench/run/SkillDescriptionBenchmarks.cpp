// The proficiency screens' text and layout work: one description that misses the cache (two stat builds, the rows
// and the bonus lines) and the layout of each ruleset's full tree, which the screens build once per tree.
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"
#include "run/SkillDescriptions.h"

#include "progression/SkillTreeLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::shared_ptr<const LevelDefinition> CatalogVault() {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "vault-1.2";
    tree->useVaultCatalog = true;
    auto level = std::make_shared<LevelDefinition>();
    level->id = "vault";
    level->title = "Vault";
    level->scenePath = "Scenes/Vault";
    level->skillTree = std::move(tree);
    return level;
}

// Previewing the next ghost-hands node with the way there learned compares two builds and prints changed rows.
void UncachedSkillDescription(benchmark::State& state) {
    engine::SceneManager::Reset();
    GameProgressManager& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    run.ConfigureLevel(CatalogVault());
    std::vector<SkillId> way = run.SkillLearningQueue(ToSkillId(1014));
    way.pop_back();
    run.RestoreSkills(way, true, true);
    const SkillDefinition* skill = run.SkillTree().Get(ToSkillId(1014));
    if (skill == nullptr || !run.HasSkill(ToSkillId(1012))) {
        throw std::runtime_error("The ghost-hands nodes are missing.");
    }
    const std::vector<SkillId> learned = run.CaptureSkills();
    for (auto _ : state) {
        state.PauseTiming();
        run.RestoreSkills(learned, true, true); // empties the description cache
        state.ResumeTiming();
        benchmark::DoNotOptimize(run.Descriptions().SkillDescription(*skill, true));
    }
}
BENCHMARK(UncachedSkillDescription)->Unit(benchmark::kMicrosecond);

void TreeLayout(benchmark::State& state, const SkillTreeDefinition& tree) {
    tree.All();
    for (auto _ : state) {
        SkillTreeLayout::Reset();
        benchmark::DoNotOptimize(&SkillTreeLayout::For(tree));
    }
    SkillTreeLayout::Reset();
}

void V12TreeLayout(benchmark::State& state) {
    SkillTreeDefinition tree;
    tree.id = "vault-1.2";
    tree.useVaultCatalog = true;
    TreeLayout(state, tree);
}
BENCHMARK(V12TreeLayout)->Unit(benchmark::kMillisecond);

void V11TreeLayout(benchmark::State& state) {
    TreeLayout(state, SkillTreeDefinition::V11Vault());
}
BENCHMARK(V11TreeLayout)->Unit(benchmark::kMillisecond);

void V10TreeLayout(benchmark::State& state) {
    TreeLayout(state, SkillTreeDefinition::LegacyVault());
}
BENCHMARK(V10TreeLayout)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
