// Figures of the authored tool models: one step of the singularity's 880 particles, and one frame of every
// animated item's model bound to the player's tools (the singularity's own step among them), each posed from a
// fresh motion state. Both allocate nothing once warm (tests/tools/visuals/AuthoredVisualAllocationTests.cpp).
#include "ToolBenchScene.h"

#include "tools/ToolController.h"
#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/SingularityVfx.h"

#include "progression/ItemId.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

const ItemId AnimatedItems[] = {
    ItemId::Shovel,      ItemId::Magnet,         ItemId::Vacuum,        ItemId::TinyMagnet,
    ItemId::Cyclone,     ItemId::Vortex,         ItemId::Singularity,   ItemId::CoinRake,
    ItemId::CoinRailgun, ItemId::DrillVac,       ItemId::VacuumGrenade, ItemId::CoinShotgun,
    ItemId::TeslaFork,   ItemId::SeismicThumper, ItemId::PrismRail,     ItemId::GravityAnchor,
};

const char* const PartNames[] = {
    "ANIM_MagnetFan",     "ANIM_VacuumFan",    "ANIM_Bellows",    "ANIM_PressureNeedle", "ANIM_PressureNeedleRear",
    "ANIM_ReliefValve",   "ANIM_ChargeNeedle", "ANIM_BankRotor",  "ANIM_WinchReel",      "ANIM_WinchHook",
    "ANIM_Orbit0",        "ANIM_Orbit1",       "ANIM_Orbit2",     "ANIM_RakeHead",       "ANIM_RailCarriage",
    "ANIM_DrillAuger",    "ANIM_DrillFan",     "ANIM_HeatNeedle", "ANIM_GrenadeRotor",   "ANIM_GrenadePin",
    "ANIM_Barrel",        "ANIM_Pump",         "ANIM_PostL",      "ANIM_PostR",          "ANIM_ThumperPiston",
    "ANIM_ThumperSpring", "ANIM_PrismCore",    "ANIM_PrismRails", "ANIM_Dish",           "ANIM_Singularity",
};

/// A cube drawn with a lit material called `material`, under `parent`.
void Drawn(engine::GameObject& parent, const std::string& material) {
    engine::GameObject& part = parent.CreateChild(material + " part");
    auto surface = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    surface->SetName(material);
    part.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    part.AddComponent<engine::MeshRenderer>(surface);
}

/// A model of `item` with every named part, a drawn handle and one renderer of each glowing kind.
AuthoredToolVisual& Model(ItemId item, ToolController& tools) {
    engine::GameObject& root = engine::GameObject::Create("Bench model");
    engine::GameObject& handle = root.CreateChild("ANIM_Handling");
    for (const char* name : PartNames) {
        handle.CreateChild(name);
    }
    Drawn(handle, "Steel");
    Drawn(handle, "Tool Energy");
    Drawn(handle, "Barrel HeatMetal");
    Drawn(handle, "FTStatus lamp");
    handle.CreateChild("SOCKET_Intake");
    AuthoredToolVisual& visual = root.AddComponent<AuthoredToolVisual>();
    visual.Configure(item);
    visual.SetContext(&tools, false);
    return visual;
}

void BM_SingularityStep(benchmark::State& state) {
    ToolBench();
    engine::GameObject& anchor = engine::GameObject::Create("ANIM_Singularity");
    SingularityVfx effect(anchor);
    float drive = 0.0f;
    for (auto _ : state) {
        drive = drive > 0.99f ? 0.0f : drive + 0.01f;
        effect.Step(1.0f / 60.0f, drive, 0.5f);
    }
    state.counters["particles"] = effect.Count();
    effect.Dispose();
    engine::Object::DestroyImmediate(anchor);
}
BENCHMARK(BM_SingularityStep)->Unit(benchmark::kMicrosecond);

void BM_AllAuthoredModelsFrame(benchmark::State& state) {
    ToolBenchScene& scene = ToolBench();
    std::vector<AuthoredToolVisual*> models;
    for (const ItemId item : AnimatedItems) {
        models.push_back(&Model(item, *scene.tools));
    }
    SetTrigger(true);
    for (auto _ : state) {
        for (AuthoredToolVisual* model : models) {
            model->Animate(1.0f / 60.0f, true);
        }
    }
    SetTrigger(false);
    state.counters["models"] = static_cast<double>(models.size());
    for (AuthoredToolVisual* model : models) {
        engine::Object::DestroyImmediate(model->GetGameObject());
    }
}
BENCHMARK(BM_AllAuthoredModelsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
