// The vault's set pieces: building "20.000" of coins in each layout, one frame of the built sculpture's draw
// submission to a camera, and one refresh of the workshop dust's playing set over 48 warm lamps.
#include "vault/CoinNumberFormation.h"
#include "vault/WorkshopFeedback.h"

#include "coins/CoinAssets.h"
#include "presentation/PresentationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <string>

namespace velmora {
namespace {

/// A fresh engine with the null renderer, the coin assets and a camera looking down on the origin.
void FreshScene() {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::RenderSystem::StartHeadless();
    CoinAssets::Register();
    engine::GameObject& eye = engine::GameObject::Create("Camera");
    eye.GetTransform().SetPosition({0.0f, 9.0f, -6.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    eye.AddComponent<engine::Camera>().SetIsMainCamera(true);
}

CoinNumberFormation& Sculpture(bool organic) {
    auto& sculpture = engine::GameObject::Create("Coin number").AddComponent<CoinNumberFormation>();
    sculpture.Configure(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                        engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath), "20.000", 0.28f, 3,
                        20000, organic);
    return sculpture;
}

void BM_BuildCoinNumber(benchmark::State& state) {
    FreshScene();
    CoinNumberFormation& sculpture = Sculpture(state.range(0) != 0);
    for (auto _ : state) {
        sculpture.Rebuild();
        // The replaced sculpture goes at the end of a frame, as in play.
        engine::Object::ProcessPendingDestroys();
    }
    state.counters["coins"] = sculpture.CoinCount();
    engine::SceneManager::Reset();
}
BENCHMARK(BM_BuildCoinNumber)->Arg(0)->Arg(1)->ArgNames({"organic"})->Unit(benchmark::kMillisecond);

/// One rendered frame of a scene holding only the camera and the built sculpture: culling and the draw lists of
/// every coin object, submitted to the null device.
void BM_CoinNumberFrame(benchmark::State& state) {
    FreshScene();
    CoinNumberFormation& sculpture = Sculpture(state.range(0) != 0);
    sculpture.Rebuild();
    engine::PlayerLoop::RunFrames(3, 1.0 / 60.0);
    for (auto _ : state) {
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }
    state.counters["coins"] = sculpture.CoinCount();
    engine::SceneManager::Reset();
}
BENCHMARK(BM_CoinNumberFrame)->Arg(0)->Arg(1)->ArgNames({"organic"})->Unit(benchmark::kMillisecond);

/// A frame on which the dust's playing set is refreshed over 48 lamps within reach (eight play), with nothing else
/// in the scene but the camera.
void BM_WorkshopDustRefresh(benchmark::State& state) {
    FreshScene();
    PresentationSettings::SetAmbientDust(true);
    for (int lamp = 0; lamp < WorkshopFeedback::MaximumDustSystems; ++lamp) {
        engine::GameObject& light = engine::GameObject::Create(std::string(WorkshopFeedback::LampName));
        light.GetTransform().SetPosition({static_cast<float>(lamp % 8) * 1.2f, 2.5f, static_cast<float>(lamp / 8)});
        light.AddComponent<engine::Light>().SetType(engine::LightType::Point);
    }
    engine::Transform& viewer = engine::GameObject::Create("Viewer").GetTransform();
    auto& dressing = engine::GameObject::Create("HUD").AddComponent<WorkshopFeedback>();
    dressing.Initialize(&viewer);
    for (auto _ : state) {
        engine::PlayerLoop::RunFrame(WorkshopFeedback::VisibilityInterval);
    }
    state.counters["systems"] = dressing.DustEmitterCount();
    engine::SceneManager::Reset();
}
BENCHMARK(BM_WorkshopDustRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
