// The heads-up display's layout and drawing passes of one frame, headless, on a full-HD screen: the whole in-run
// overlay with prompt, toast, hint, pickup counter and the flow plate, and the tool readout stack with meter,
// action rows, flow and master-grip plates, four orbs, the grenade and the two-handed bar. Budget: under 0.5 ms.
#include "screens/hud/HudAssets.h"
#include "screens/hud/ToolReadoutStack.h"
#include "screens/hud/VelmoraHUD.h"

#include "input/GameInput.h"
#include "presentation/ui/art/InterfaceAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunSkillNodes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace velmora {
namespace {

/// A run state on the vault with the flow and master-grip techniques learned and some coins in the bag.
GameProgressManager& PreparedRun() {
    engine::InputSystem::Initialize();
    engine::RenderSystem::StartHeadless();
    engine::gui::GuiSystem::StartHeadless();
    GameInput::Ensure();
    InterfaceAssets::Register();
    HudAssets::Register();
    auto& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    run.ConfigureLevel(LevelCatalog::Vault());
    std::vector<SkillId> skills = run.CaptureSkills();
    const std::vector<SkillId> way = run.SkillLearningQueue(ToSkillId(RunSkillNodes::FlowState));
    skills.insert(skills.end(), way.begin(), way.end());
    run.RestoreSkills(skills, true, true);
    run.CollectCoinsImmediately(12);
    return run;
}

void TearDown() {
    engine::SceneManager::Reset();
    engine::gui::GuiSystem::Shutdown();
    engine::RenderSystem::Shutdown();
    engine::InputSystem::Reset();
}

void BM_HudOverlayPasses(benchmark::State& state) {
    GameProgressManager& run = PreparedRun();
    auto& hud = engine::GameObject::Create("HUD").AddComponent<VelmoraHUD>();
    hud.Initialize(&run, nullptr, nullptr, nullptr, nullptr);
    hud.SetInteractionPrompt(std::string("Hold [Interact] to bank your bag"), std::nullopt);
    engine::gui::GuiDrawList list;
    std::size_t items = 0;
    for (auto _ : state) {
        hud.ShowPickup(10);
        hud.ShowNotification("GOLD RUSH - stations pull gold, chutes drain twice as fast!", 3.0f);
        engine::gui::GuiSystem::RunDrawPasses([&] { hud.DrawGameplayInterface(1920.0f, 1080.0f); }, list,
                                              {-1.0f, -1.0f});
        items = list.Items().size();
    }
    state.counters["items"] = static_cast<double>(items);
    TearDown();
}
BENCHMARK(BM_HudOverlayPasses)->Unit(benchmark::kMicrosecond);

void BM_ToolReadoutStackPasses(benchmark::State& state) {
    GameProgressManager& run = PreparedRun();
    ToolReadoutSnapshot tools;
    auto& readout = tools.Readout.emplace();
    readout.Item = ItemId::Shovel;
    readout.Label = "Power scoop";
    readout.Key = "mouse_right";
    readout.SecondaryKey = "F";
    readout.SecondaryLabel = "Slam";
    readout.Progress = 0.59f;
    readout.Segments = 5;
    tools.Orbs = {{1, 0}, {2, 1}, {3, 3}, {4, 4}};
    tools.CanThrowGrenade = true;
    tools.GrenadeViewport = engine::Vector2{0.6f, 0.4f};
    tools.TwoHanded = ToolReadoutSnapshot::Timing{0.45f, 0.4f, 0.55f};
    ToolReadoutStack stack;
    engine::gui::GuiDrawList list;
    for (auto _ : state) {
        engine::gui::GuiSystem::RunDrawPasses(
            [&] {
                stack.Begin(1422.2f, 800.0f);
                stack.DrawStack(tools, &run, false);
                stack.DrawAimAids(tools);
            },
            list, {-1.0f, -1.0f});
    }
    state.counters["items"] = static_cast<double>(list.Items().size());
    TearDown();
}
BENCHMARK(BM_ToolReadoutStackPasses)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
