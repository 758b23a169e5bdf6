// Frame figures of the tools' visuals: 96 flying coins in the air, the held-tool display's sway and one equipment
// readout, as one frame after all per-frame updates. Landed coins are launched again at once, so the pool stays full.
#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoin.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ToolModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace velmora {
namespace {

constexpr const char* BenchCoin = "Bench/FlyingCoin";
constexpr float FrameStep = 1.0f / 60.0f;

/// Built once: a pool of 96 coins all in flight toward a moving intake, a player with a camera, a tool controller and
/// a display holding the shovel.
struct FlightScene {
    FlightScene() {
        engine::Random::InitState(17);
        ToolModels::Register();
        engine::SceneManager::RegisterTemplate(BenchCoin, [](engine::GameObject& root) {
            root.AddComponent<CosmeticCoin>();
            root.GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
        });
        pool = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
        pool->Configure(BenchCoin, CosmeticCoinPool::DefaultCapacity);
        pool->Initialize();
        player = &engine::GameObject::Create("Player");
        engine::GameObject& eye = player->CreateChild("Player camera");
        eye.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        engine::GameObject& held = eye.CreateChild("Held tool");
        display = &held.AddComponent<HeldToolDisplay>();
        display->Configure(nullptr, nullptr, &ToolModels::BuildVacuum(held));
        tools = &player->AddComponent<ToolController>();
        tools->Initialize(camera, nullptr, nullptr, nullptr, nullptr);
        display->Show(ToolId::Shovel);
        coins = pool->GetGameObject().GetComponentsInChildren<CosmeticCoin>(true);
        engine::PlayerLoop::RunFrame(FrameStep);
    }

    /// Launches coins until none is free, each from a spread of starting points.
    void FillThePool() {
        int k = 0;
        while (pool->AvailableCount() > 0) {
            const auto at = static_cast<float>(k++);
            pool->FlyCoin({std::sin(at) * 2.0f, 0.5f, 2.0f + std::cos(at)}, engine::Quat::Identity,
                          &camera->GetGameObject(), k % 2 == 0 ? ToolId::Magnet : ToolId::Hands, 1.2f);
        }
    }

    CosmeticCoinPool* pool = nullptr;
    engine::GameObject* player = nullptr;
    engine::Camera* camera = nullptr;
    HeldToolDisplay* display = nullptr;
    ToolController* tools = nullptr;
    std::vector<CosmeticCoin*> coins;
};

FlightScene& Scene() {
    static FlightScene scene;
    return scene;
}

/// One frame: every coin in flight ticks, the player walks a step so the display sways, and the HUD reads the line.
void FlyingCoinsDisplayAndReadout(benchmark::State& state) {
    FlightScene& scene = Scene();
    float walked = 0.0f;
    for (auto _ : state) {
        scene.FillThePool();
        walked += 0.1f;
        scene.player->GetTransform().SetPosition({walked, 0.0f, 0.0f});
        for (CosmeticCoin* coin : scene.coins) {
            coin->Tick(FrameStep);
        }
        scene.display->LateUpdate();
        EquipmentReadout line = scene.tools->Readout();
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(FlyingCoinsDisplayAndReadout)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
