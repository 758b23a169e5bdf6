// Figures of the mine on its full authored layout (fifty deposits, 1,000,000 coins), headless: the build and
// settle, and then, while digging 32 coins a frame at points that wander over the heaps, one relaxation step, the
// surface refresh after a dig, a full-budget candidate selection, the processor's culling of 60,000 candidates,
// the mine's whole frame, and the inventory text's capture and restore; then the level's own work: a hand pickup
// with its sight casts, a save's main-thread part and the whole save, and 20 s of composed frames with the hands
// digging every frame. Saves go to a scratch data folder, never the player's.
#include "scenes/mine/MineScene.h"

#include "support/FrameRenderFigures.h"
#include "support/FrameTimeSummary.h"

#include "mine/MineCoinCandidates.h"
#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineLevelController.h"
#include "mine/MineSaveStore.h"
#include "mine/MineSurfaceChunk.h"
#include "mine/MineVisibleCoins.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include "run/GameProgressManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

struct Mine {
    MineCoinField* field = nullptr;
    MineCoinRenderer* renderer = nullptr;
    MineLevelController* driver = nullptr;
    engine::Camera* camera = nullptr;
    int dig = 0;
};

/// A data folder of its own, so the level's saves never touch the player's slots.
void UseScratchDataFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "velmora-bench-mine";
        std::filesystem::create_directories(path);
        setenv("VELMORA_DATA_DIR", path.c_str(), 1);
        return path;
    }();
}

Mine LoadMine() {
    UseScratchDataFolder();
    // The null renderer counts what the frames would draw.
    if (!engine::RenderSystem::IsRunning()) {
        engine::RenderSystem::StartHeadless();
    }
    engine::SceneManager::Reset();
    MineScene::Register();
    engine::SceneManager::LoadScene(std::string(MineScene::Path));
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    Mine mine;
    for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootGameObjects()) {
        if (auto* field = root->GetComponentInChildren<MineCoinField>(true)) {
            mine.field = field;
            mine.renderer = root->GetComponentInChildren<MineCoinRenderer>(true);
        }
        if (auto* driver = root->GetComponentInChildren<MineLevelController>(true)) {
            mine.driver = driver;
        }
    }
    mine.camera = engine::Camera::Main();
    if (mine.field == nullptr || mine.field->Model() == nullptr || mine.renderer == nullptr || mine.camera == nullptr ||
        mine.driver == nullptr || !mine.driver->IsReady()) {
        std::fprintf(stderr, "The mine scene did not build; see the log above.\n");
        std::exit(1);
    }
    return mine;
}

Mine& Shared() {
    static Mine mine = LoadMine();
    return mine;
}

/// Takes 32 coins from the top of a stack that moves over the mine's cells from call to call and banks them, so the
/// run still accounts for every coin.
void Dig(Mine& mine) {
    const MinePileModel& model = *mine.field->Model();
    const int cells = static_cast<int>(model.Cells().size());
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int cell = static_cast<int>((static_cast<long long>(mine.dig++) * 7919) % cells);
        if (model.Count(cell) > 8) {
            const engine::Vector3 centre = model.Center(cell);
            std::vector<MineCoinPose> feedback;
            const int taken = mine.field->ExtractAt({centre.x, model.Height(cell), centre.z}, 0.5f, 32, feedback);
            mine.driver->Progress()->BankWorldCoins(taken);
            return;
        }
    }
}

void LookFrom(engine::Camera& camera, const engine::Vector3& eye, const engine::Vector3& target) {
    camera.GetTransform().SetPosition(eye);
    camera.GetTransform().LookAt(target);
}

void BuildAndSettle(benchmark::State& state) {
    Mine mine;
    for (auto _ : state) {
        mine = LoadMine();
    }
    state.counters["cells"] = static_cast<double>(mine.field->Model()->Cells().size());
    state.counters["chunks"] = static_cast<double>(mine.field->Chunks().size());
    state.counters["scatter"] = static_cast<double>(mine.field->InitialScatterCoins());
    engine::SceneManager::Reset();
}
BENCHMARK(BuildAndSettle)->Unit(benchmark::kMillisecond)->Iterations(3);

void StepWhileDigging(benchmark::State& state) {
    Mine& mine = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        Dig(mine);
        state.ResumeTiming();
        mine.field->Model()->Step(MineCoinField::StepBudget);
    }
    state.counters["cells stepped"] = static_cast<double>(mine.field->Model()->LastCellsStepped());
}
BENCHMARK(StepWhileDigging)->Unit(benchmark::kMicrosecond)->Iterations(500);

void SurfaceRefreshAfterDig(benchmark::State& state) {
    Mine& mine = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        Dig(mine);
        state.ResumeTiming();
        mine.field->RefreshSurfaces(false);
    }
}
BENCHMARK(SurfaceRefreshAfterDig)->Unit(benchmark::kMicrosecond)->Iterations(500);

void FullBudgetSelection(benchmark::State& state) {
    Mine& mine = Shared();
    LookFrom(*mine.camera, {0.0f, 85.0f, -25.0f}, {0.0f, 0.0f, 34.0f});
    const engine::Transform& eye = mine.camera->GetTransform();
    const float projection = MineCoinCulling::Projection(mine.camera->PixelHeight(), mine.camera->FieldOfView());
    MineCoinCandidates candidates;
    for (auto _ : state) {
        state.PauseTiming();
        Dig(mine);
        mine.field->RefreshSurfaces(false);
        state.ResumeTiming();
        candidates.Select(*mine.field->Model(), mine.field->Chunks(), mine.camera->CalculateFrustumPlanes(),
                          eye.Position(), eye.Forward(), projection, MineCoinRenderer::DefaultBudget);
    }
    state.counters["candidates"] = static_cast<double>(candidates.Instances().size());
}
BENCHMARK(FullBudgetSelection)->Unit(benchmark::kMicrosecond)->Iterations(200);

void CpuCulling(benchmark::State& state) {
    Mine& mine = Shared();
    LookFrom(*mine.camera, {0.0f, 85.0f, -25.0f}, {0.0f, 0.0f, 34.0f});
    MineCoinCandidates candidates;
    const float overview = MineCoinCulling::Projection(mine.camera->PixelHeight(), mine.camera->FieldOfView());
    candidates.Select(*mine.field->Model(), mine.field->Chunks(), mine.camera->CalculateFrustumPlanes(),
                      mine.camera->GetTransform().Position(), mine.camera->GetTransform().Forward(), overview,
                      MineCoinRenderer::DefaultBudget);
    // Culled from a low view across the mine, where most of them are drawn.
    LookFrom(*mine.camera, {0.0f, 6.0f, -20.0f}, {0.0f, 0.0f, 20.0f});
    const engine::FrustumPlanes planes = mine.camera->CalculateFrustumPlanes();
    const engine::Vector3 eye = mine.camera->GetTransform().Position();
    const engine::Vector3 forward = mine.camera->GetTransform().Forward();
    const float projection = MineCoinCulling::Projection(1080, mine.camera->FieldOfView());
    const MineCoinCulling culling(planes, eye, forward, projection);
    MineVisibleCoins visible;
    for (auto _ : state) {
        visible.Cull(culling, candidates);
        benchmark::DoNotOptimize(visible.Close().data());
        benchmark::DoNotOptimize(visible.Distant().data());
    }
    state.counters["candidates"] = static_cast<double>(candidates.Instances().size());
    state.counters["drawn"] = static_cast<double>(visible.Close().size() + visible.Distant().size());
}
BENCHMARK(CpuCulling)->Unit(benchmark::kMicrosecond)->Iterations(200);

/// The median, 95th and 99th percentiles of the measured frames as counters.
void ReportFrames(benchmark::State& state, std::vector<double>& frames) {
    const bench::FrameTimeSummary summary = bench::SummarizeFrameTimes(frames);
    state.counters["p50 ms"] = summary.p50;
    state.counters["p95 ms"] = summary.p95;
    state.counters["p99 ms"] = summary.p99;
}

/// Whole frames at 60 Hz: the field's tick and surface refresh, the renderer's selection when due, its culling and
/// the null renderer's draws, with 32 coins dug each frame (`digging`) or none, and the view turning a little each
/// frame as a player's does. The median, 95th and 99th percentile frames are reported.
void MineFrames(benchmark::State& state, bool digging) {
    Mine& mine = Shared();
    LookFrom(*mine.camera, {-2.5f, 2.25f, -17.3f}, {-4.0f, 0.8f, -10.0f});
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        if (digging) {
            Dig(mine);
        }
        mine.camera->GetTransform().Rotate({0.0f, 0.2f, 0.0f});
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    ReportFrames(state, frames);
    state.counters["candidates"] = static_cast<double>(mine.renderer->CandidateCount());
    state.counters["drawn"] = static_cast<double>(mine.renderer->NearVisible() + mine.renderer->FarVisible());
}

void MineFrameWhileDigging(benchmark::State& state) {
    MineFrames(state, true);
}
BENCHMARK(MineFrameWhileDigging)->Unit(benchmark::kMillisecond)->Iterations(300);

void MineFrameLookingAround(benchmark::State& state) {
    MineFrames(state, false);
}
BENCHMARK(MineFrameLookingAround)->Unit(benchmark::kMillisecond)->Iterations(300);

void CaptureInventory(benchmark::State& state) {
    Mine& mine = Shared();
    std::string text;
    for (auto _ : state) {
        text = mine.field->Model()->Capture();
    }
    state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(CaptureInventory)->Unit(benchmark::kMillisecond)->Iterations(10);

void RestoreInventory(benchmark::State& state) {
    Mine& mine = Shared();
    MinePileModel& model = *mine.field->Model();
    const std::string text = model.Capture();
    for (auto _ : state) {
        if (!model.TryRestore(text, model.Remaining())) {
            state.SkipWithError("the captured inventory was refused");
            break;
        }
    }
}
BENCHMARK(RestoreInventory)->Unit(benchmark::kMillisecond)->Iterations(10);

/// A ray straight down onto the top of a stack that moves over the mine's cells from call to call, from within the
/// hands' reach.
engine::Ray HandAim(Mine& mine) {
    const MinePileModel& model = *mine.field->Model();
    const int cells = static_cast<int>(model.Cells().size());
    int cell = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        cell = static_cast<int>((static_cast<long long>(mine.dig++) * 7919) % cells);
        if (model.Count(cell) > 8) {
            break;
        }
    }
    const engine::Vector3 centre = model.Center(cell);
    return engine::Ray({centre.x, model.Height(cell) + 1.2f, centre.z}, {0.0f, -1.0f, 0.0f});
}

/// Banks the bag, so the hands always have room.
void EmptyBag(Mine& mine) {
    GameProgressManager& progress = *mine.driver->Progress();
    progress.DepositCoins(progress.CarriedCoins(), true);
}

void HandPickup(benchmark::State& state) {
    Mine& mine = Shared();
    const ToolDefinition hands = mine.driver->HandTuning();
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyBag(mine);
        const engine::Ray ray = HandAim(mine);
        state.ResumeTiming();
        taken += mine.driver->Collect(ray, hands.radius, hands.strength);
    }
    state.counters["coins a pickup"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}
BENCHMARK(HandPickup)->Unit(benchmark::kMicrosecond)->Iterations(500);

void SaveMainThreadPart(benchmark::State& state) {
    Mine& mine = Shared();
    MineSaveStore& saves = *mine.driver->Saves();
    for (auto _ : state) {
        if (!saves.QueueSave()) {
            state.SkipWithError("the mine refused to save");
            break;
        }
        state.PauseTiming();
        saves.WaitForPendingSave();
        state.ResumeTiming();
    }
}
BENCHMARK(SaveMainThreadPart)->Unit(benchmark::kMillisecond)->Iterations(10);

void WholeSave(benchmark::State& state) {
    Mine& mine = Shared();
    for (auto _ : state) {
        if (!mine.driver->Saves()->Save()) {
            state.SkipWithError("the mine save failed");
            break;
        }
    }
}
BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond)->Iterations(5);

/// 20 s of composed frames at 60 Hz with the hands digging every frame: the pickup and the whole frame (driver,
/// heads-up display, body, field, renderer and flights) are timed, and what the renderer drew is reported; the bag
/// is banked between frames.
void ComposedFramesWhileDigging(benchmark::State& state) {
    Mine& mine = Shared();
    const ToolDefinition hands = mine.driver->HandTuning();
    std::vector<double> frames;
    bench::FrameRenderFigures drawn;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyBag(mine);
        const engine::Ray ray = HandAim(mine);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        mine.driver->Collect(ray, hands.radius, hands.strength);
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        drawn.Add();
    }
    ReportFrames(state, frames);
    drawn.Report(state);
}
BENCHMARK(ComposedFramesWhileDigging)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace
} // namespace velmora
