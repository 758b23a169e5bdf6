#include "progression/VaultCatalogPipeline.h"
#include "progression/VaultSkillTable.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

// What a catalog's first use costs: its whole build pipeline and the index over the finished table.
void BuildCatalog(benchmark::State& state, VaultVersion version) {
    for (auto _ : state) {
        const VaultSkillTable table(BuildVaultCatalog(version));
        benchmark::DoNotOptimize(table.TotalPointCost());
    }
}

void BM_BuildCurrentCatalog(benchmark::State& state) {
    BuildCatalog(state, VaultVersion::V12);
}
void BM_BuildSnapshotCatalog(benchmark::State& state) {
    BuildCatalog(state, VaultVersion::V11);
}
void BM_BuildReleaseCatalog(benchmark::State& state) {
    BuildCatalog(state, VaultVersion::V10);
}

void BM_BuildAllThreeCatalogs(benchmark::State& state) {
    for (auto _ : state) {
        for (const VaultVersion version : {VaultVersion::V12, VaultVersion::V11, VaultVersion::V10}) {
            const VaultSkillTable table(BuildVaultCatalog(version));
            benchmark::DoNotOptimize(table.TotalPointCost());
        }
    }
}

BENCHMARK(BM_BuildCurrentCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSnapshotCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildReleaseCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAllThreeCatalogs)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
