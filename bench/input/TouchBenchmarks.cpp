// Touch-layer figures on a 1600 × 900 phone screen: one frame of the layer with nothing else in the scene (the
// after-update pass, the plate pass, the dock sizing and the tree-gesture sampler), one hit test against every
// control, and a placement pass forced by a safe-area change with every mesh of the overlay rebuilt. One iteration
// is one frame, one hit test, respectively one placement pass.
#include "input/touch/MobileControls.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/canvas/Graphic.h"
#include "engine/gui/canvas/SafeArea.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace velmora {
namespace {

void StartLayer() {
    setenv("VELMORA_HEADLESS", "1", 1);
    engine::PlayerPrefs::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::InputSystem::Reset();
    engine::InputSystem::Initialize();
    engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
    engine::Window::SetResolution(1600, 900, engine::FullScreenMode::Windowed);
    engine::gui::GuiSystem::StartHeadless();
    MobileControls::ResetStatics();
    MobileControls::Install();
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
}

void StopLayer() {
    engine::SceneManager::Reset();
    MobileControls::ResetStatics();
    engine::gui::SafeArea::SetOverride(std::nullopt);
    engine::gui::GuiSystem::Shutdown();
    engine::InputSystem::Reset();
    engine::PlayerPrefs::Reset();
}

void BM_TouchLayerFrame(benchmark::State& state) {
    StartLayer();
    for (auto _ : state) {
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }
    StopLayer();
}
BENCHMARK(BM_TouchLayerFrame)->Unit(benchmark::kMicrosecond);

void BM_TouchHitTest(benchmark::State& state) {
    StartLayer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MobileControls::IsControlScreenPoint(engine::Vector2{800.0f, 450.0f}));
    }
    StopLayer();
}
BENCHMARK(BM_TouchHitTest)->Unit(benchmark::kMicrosecond);

void BM_TouchPlacementWithMeshes(benchmark::State& state) {
    StartLayer();
    const auto graphics = engine::SceneManager::FindObjectsOfType<engine::gui::Graphic>(true);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        engine::gui::SafeArea::SetOverride(engine::Rect{0.0f, 0.0f, narrow ? 1500.0f : 1600.0f, 900.0f});
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
        for (engine::gui::Graphic* graphic : graphics) {
            graphic->SetVerticesDirty();
            benchmark::DoNotOptimize(graphic->BuiltMesh().vertices.size());
        }
    }
    StopLayer();
}
BENCHMARK(BM_TouchPlacementWithMeshes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
