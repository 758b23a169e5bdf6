// One frame of the main-menu scene as the game builds it, headless: the input update, the menu's update, the
// backdrop's camera motion and carpet submission, the null renderer's culling and batching of the carpet, and the
// interface's layout and drawing passes of the whole menu. Budget: under 1 ms of CPU a frame.
#include "scenes/MainMenuScene.h"
#include "screens/menu/MenuCoinCarpet.h"

#include "coins/CoinAssets.h"
#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "presentation/GameNavigation.h"
#include "presentation/ui/art/InterfaceAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace velmora {
namespace {

void BM_MainMenuFrame(benchmark::State& state) {
    engine::InputSystem::Initialize();
    engine::RenderSystem::StartHeadless();
    engine::gui::GuiSystem::StartHeadless();
    GameInput::Ensure();
    GameMenuInput::Register();
    GameNavigation::Reset();
    CoinAssets::Register();
    InterfaceAssets::Register();
    MainMenuScene::Register();
    engine::SceneManager::LoadScene(std::string(GameNavigation::MenuScene));
    for (int i = 0; i < 10; ++i) {
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }
    const MenuCoinCarpet* carpet = nullptr;
    for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootGameObjects()) {
        if (const auto* found = root->GetComponent<MenuCoinCarpet>()) {
            carpet = found;
        }
    }
    for (auto _ : state) {
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }
    state.counters["coins"] = carpet != nullptr ? carpet->Count() : 0;
    state.counters["batches"] = carpet != nullptr ? carpet->RenderedBatches() : 0;
    engine::SceneManager::Reset();
    engine::gui::GuiSystem::Shutdown();
    engine::RenderSystem::Shutdown();
    engine::InputSystem::Reset();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
