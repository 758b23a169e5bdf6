// The proficiency tree view's fit of each ruleset's full tree at full HD, the pass that sets zoom, pan, stretch
// and every node's clearance when the screen opens or the window changes size.
#include "screens/hud/ProficiencyTreeView.h"

#include "progression/SkillTreeLayout.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

void Fit(benchmark::State& state, const SkillTreeDefinition& tree) {
    ProficiencyTreeView view;
    view.SetCanvas(1422.2f, 800.0f, false);
    SkillTreeLayout::For(tree);
    for (auto _ : state) {
        view.Reset();
        view.Fit(tree);
        benchmark::DoNotOptimize(view.Zoom());
    }
    SkillTreeLayout::Reset();
}

void FitV12Tree(benchmark::State& state) {
    SkillTreeDefinition tree;
    tree.id = "vault-1.2";
    tree.useVaultCatalog = true;
    Fit(state, tree);
}
BENCHMARK(FitV12Tree)->Unit(benchmark::kMillisecond);

void FitV11Tree(benchmark::State& state) {
    Fit(state, SkillTreeDefinition::V11Vault());
}
BENCHMARK(FitV11Tree)->Unit(benchmark::kMillisecond);

void FitV10Tree(benchmark::State& state) {
    Fit(state, SkillTreeDefinition::LegacyVault());
}
BENCHMARK(FitV10Tree)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
