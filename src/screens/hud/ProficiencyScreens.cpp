/*
 * Creates the tree screen and the locker for a heads-up display and forwards its drawing and touch
 * calls to them. The icon cache and the stats page are owned here and handed to the tree screen,
 * so the warm-up started here fills the cache that screen draws from. Binding must come before any
 * forwarded call, as the forwarders use the screens without a null check.
 */
#include "screens/hud/ProficiencyScreens.h"

#include "screens/hud/VelmoraHUD.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Window.h"

namespace velmora {

ProficiencyScreens& ProficiencyScreens::AttachTo(VelmoraHUD& hud, GameProgressManager* progress,
                                                 ToolController* tools) {
    ProficiencyScreens& screens = hud.GetGameObject().AddComponent<ProficiencyScreens>();
    screens.Bind(hud, progress, tools);
    return screens;
}

void ProficiencyScreens::Bind(VelmoraHUD& hud, GameProgressManager* progress, ToolController* tools) {
    _hud = &hud;
    _progress = progress;
    _tree = std::make_unique<ProficiencyTreeScreen>(hud.EditScreens(), _icons, _stats);
    _tree->Bind(progress);
    _locker =
        std::make_unique<EquipmentLocker>(hud.EditScreens(), [&hud](ToolId tool) { hud.ShowToolUnavailable(tool); });
    _locker->Bind(progress, tools);
    // The display learns of the screens only once both exist and are bound.
    hud.SetProficiencyScreens(this);
    _icons.BeginWarmup(progress);
}

void ProficiencyScreens::DrawTree(float width, float height) {
    _tree->Draw(width, height);
    // Drawn after the tree so that the actions lie on top of it.
    if (engine::Application::IsMobilePlatform()) {
        _tree->DrawMobileTreeActions();
    }
}

void ProficiencyScreens::DrawStats(float width, float height) {
    _tree->DrawBuildStats(width, height, _hud->Screens().State().completionOpen);
}

void ProficiencyScreens::TreeGesture(engine::Vector2 pixelPan, float zoomFactor) {
    _tree->MobileTreeGesture(pixelPan, zoomFactor, static_cast<float>(engine::Window::Width()),
                             static_cast<float>(engine::Window::Height()));
}

bool ProficiencyScreens::TreeToolbarContains(engine::Vector2 point) const {
    return _tree->MobileMenuContainsScreenPoint(point, static_cast<float>(engine::Window::Width()),
                                                static_cast<float>(engine::Window::Height()));
}

void ProficiencyScreens::OnDestroy() {
    // The warm-up writes into `_icons`, so it must end before this component goes.
    _icons.Stop();
    // Detaches only if the display still points here; a replacement attached meanwhile stays in
    // place.
    if (_hud != nullptr && _hud->Screens().Screens() == this) {
        _hud->SetProficiencyScreens(nullptr);
    }
}

} // namespace velmora
