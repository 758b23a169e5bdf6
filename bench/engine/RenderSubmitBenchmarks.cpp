// CPU cost of handing the coin carpet to the renderer: 100,000 instances in calls of 1,023 (as the coin pile
// draws). With the null renderer the frame that culls, sorts and issues the calls is timed too; with OpenGL (run
// under a display, e.g. xvfb-run) only the submission into the streamed instance buffer is timed, since the
// frame itself is GPU work.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace engine;

constexpr int Instances = 100'000;
constexpr int PerCall = 1'023;

// A drawn coin of the pile: its matrix and a sort key, read with the record's stride.
struct PileInstance {
    Matrix4x4 objectToWorld;
    std::int64_t group;
};

struct Carpet {
    explicit Carpet(bool gpu = false) {
        if (gpu) {
            RenderSystem::Start();
        } else {
            RenderSystem::StartHeadless();
        }
        GameObject& view = GameObject::Create("Camera");
        view.GetTransform().SetPosition(Vector3{0.0f, 20.0f, -30.0f});
        view.GetTransform().LookAt(Vector3{0.0f, 0.0f, 10.0f});
        view.AddComponent<Camera>();
        params.material = std::make_shared<Material>(Shader::Find("Velmora/Lit"));
        params.shadowCastingMode = ShadowCastingMode::Off;
        for (int i = 0; i < Instances; ++i) {
            const Vector3 position{static_cast<float>(i % 316) * 0.05f, 0.0f, static_cast<float>(i / 316) * 0.05f};
            matrices.push_back(Mat4::TRS(position, Quat::Identity, Vector3{0.03f}));
            records.push_back(PileInstance{matrices.back(), i / 1024});
        }
    }
    ~Carpet() {
        SceneManager::Reset();
        RenderSystem::Reset();
    }

    RenderParams params;
    std::shared_ptr<Mesh> mesh = Primitives::SharedMesh(PrimitiveType::Cylinder);
    std::vector<Matrix4x4> matrices;
    std::vector<PileInstance> records;
};

void BM_SubmitHundredThousandMatrices(benchmark::State& state) {
    Carpet carpet;
    for (auto _ : state) {
        for (int start = 0; start < Instances; start += PerCall) {
            const int count = std::min(PerCall, Instances - start);
            Graphics::RenderMeshInstanced(carpet.params, carpet.mesh, 0,
                                          std::span<const Matrix4x4>(carpet.matrices).subspan(start, count));
        }
        RenderSystem::RenderFrame();
    }
    state.SetItemsProcessed(state.iterations() * Instances);
}
BENCHMARK(BM_SubmitHundredThousandMatrices)->Unit(benchmark::kMillisecond);

void BM_SubmitHundredThousandPileRecords(benchmark::State& state) {
    Carpet carpet;
    for (auto _ : state) {
        for (int start = 0; start < Instances; start += PerCall) {
            const int count = std::min(PerCall, Instances - start);
            Graphics::RenderMeshInstanced(carpet.params, carpet.mesh, 0,
                                          std::span<const PileInstance>(carpet.records).subspan(start, count));
        }
        RenderSystem::RenderFrame();
    }
    state.SetItemsProcessed(state.iterations() * Instances);
}
BENCHMARK(BM_SubmitHundredThousandPileRecords)->Unit(benchmark::kMillisecond);

void BM_SubmitHundredThousandMatricesToOpenGl(benchmark::State& state) {
    if (!Window::Open("Velmora render benchmark", 320, 200)) {
        state.SkipWithError("No display with OpenGL 4.5; run under xvfb-run.");
        return;
    }
    {
        Carpet carpet(true);
        for (auto _ : state) {
            for (int start = 0; start < Instances; start += PerCall) {
                const int count = std::min(PerCall, Instances - start);
                Graphics::RenderMeshInstanced(carpet.params, carpet.mesh, 0,
                                              std::span<const Matrix4x4>(carpet.matrices).subspan(start, count));
            }
            state.PauseTiming();
            RenderSystem::RenderFrame();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * Instances);
    }
    Window::Close();
}
BENCHMARK(BM_SubmitHundredThousandMatricesToOpenGl)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
