// The proficiency tree's frame through the display, headless, at full HD: one pointer move over a node, then the
// layout and drawing passes of the whole screen (columns, links, every node, headers, details panel, input bar),
// for each ruleset's full tree with a few nodes learned. Budget: under 2 ms a frame.
#include "screens/hud/ProficiencyScreens.h"
#include "screens/hud/VelmoraHUD.h"

#include "input/GameInput.h"
#include "presentation/ui/art/InterfaceAssets.h"
#include "progression/SkillCatalog.h"
#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/VaultRulesets.h"
#include "support/InterfacePasses.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace velmora {
namespace {

using engine::gui::Event;
using engine::gui::GuiSystem;

void TreeFrame(benchmark::State& state, const std::string& ruleset) {
    engine::InputSystem::Initialize();
    engine::RenderSystem::StartHeadless();
    GuiSystem::StartHeadless();
    GameInput::Ensure();
    InterfaceAssets::Register();
    auto& run = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    run.ConfigureLevel(LevelCatalog::Vault());
    GameSaveData data;
    data.vaultRulesetId = ruleset;
    data.skillTreeId = VaultRulesets::TreeId(ruleset);
    data.legacySkillPointCredit = 40;
    run.Restore(data);
    for (int branch = 0; branch < 7; ++branch) {
        run.TryLearnSkill(SkillCatalog::RootId(branch));
    }
    auto& hud = engine::GameObject::Create("HUD").AddComponent<VelmoraHUD>();
    hud.Initialize(&run, nullptr, nullptr, nullptr, nullptr);
    ProficiencyScreens& screens = ProficiencyScreens::AttachTo(hud, &run, nullptr);
    hud.OpenUpgradeTree();
    const std::function<void()> draw = [&hud] { hud.DrawGameplayInterface(1920.0f, 1080.0f); };
    engine::gui::GuiDrawList list;
    Event first = Event::Layout(engine::Vector2{-1.0f, -1.0f});
    GuiSystem::RunPass(first, draw, nullptr);
    const float scale = 1080.0f / 800.0f;
    const engine::Vector2 a = screens.Tree().View().SkillScreenPosition(SkillCatalog::RootId(0)) * scale;
    const engine::Vector2 b = screens.Tree().View().SkillScreenPosition(SkillCatalog::RootId(4)) * scale;
    bool flip = false;
    std::size_t items = 0;
    for (auto _ : state) {
        flip = !flip;
        bench::RunInputFrame(draw, list, flip ? a : b, engine::Vector2{1.0f, 0.0f});
        items = list.Items().size();
    }
    state.counters["items"] = static_cast<double>(items);
    engine::SceneManager::Reset();
    GuiSystem::Shutdown();
    engine::RenderSystem::Shutdown();
    engine::InputSystem::Reset();
}

void TreeFrameV12(benchmark::State& state) {
    TreeFrame(state, "vault-1.2");
}
BENCHMARK(TreeFrameV12)->Unit(benchmark::kMillisecond);

void TreeFrameV11(benchmark::State& state) {
    TreeFrame(state, "vault-1.1");
}
BENCHMARK(TreeFrameV11)->Unit(benchmark::kMillisecond);

void TreeFrameV10(benchmark::State& state) {
    TreeFrame(state, "vault-1.0");
}
BENCHMARK(TreeFrameV10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
