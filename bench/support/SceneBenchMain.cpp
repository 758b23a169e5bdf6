// The main of the benchmark programs that load a game scene. Scenes still loaded at the end are unloaded before the
// process's own teardown: their last saves, the ledger's flush and the preferences still need the engine, the
// crypto library and the preference store alive, which static destruction would already have taken down.
#include "engine/core/SceneManager.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::SceneManager::Reset();
    engine::gui::GuiSystem::Shutdown();
    engine::RenderSystem::Shutdown();
    return 0;
}
