#include "scenes/prototype/GranularPrototypeGame.h"

#include "vault/VaultCurseEnding.h"

#include "screens/hud/VelmoraHUD.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GUIStyle.h"
#include "engine/io/InvariantFormat.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace velmora {

namespace {

const engine::Color OverlayInk{0.95f, 0.89f, 0.71f, 1.0f};

/// The overlay's text styles, screen pixels: body 19 px word-wrapped, title 26 px bold, small 15 px.
struct OverlayStyles {
    engine::gui::GUIStyle body;
    engine::gui::GUIStyle title;
    engine::gui::GUIStyle small;

    OverlayStyles() {
        for (engine::gui::GUIStyle* style : {&body, &title, &small}) {
            style->normal.textColor = OverlayInk;
        }
        body.fontSize = 19;
        body.wordWrap = true;
        title.fontSize = 26;
        title.fontStyle = engine::gui::FontStyle::Bold;
        small.fontSize = 15;
    }
};

const OverlayStyles& Styles() {
    static const OverlayStyles styles;
    return styles;
}

} // namespace

bool GranularPrototypeGame::OverlayHidden() const {
    return _parts.progress == nullptr || _tools.empty() || (_ending && _ending->OwnsView()) ||
           (_hud && _hud->SkillTreeVisible());
}

void GranularPrototypeGame::OnGUI() {
    if (OverlayHidden()) {
        return;
    }
    namespace gui = engine::gui;
    const OverlayStyles& styles = Styles();
    const GameProgressManager& progress = *_parts.progress;
    const auto width = static_cast<float>(engine::RenderSystem::ScreenWidth());
    const auto height = static_cast<float>(engine::RenderSystem::ScreenHeight());
    const ItemDefinition* item = ItemCatalog::Get(progress.EquippedTool());

    gui::GUI::Box({16.0f, 16.0f, 390.0f, 154.0f}, gui::GUIContent(""));
    gui::GUI::Label({30.0f, 25.0f, 360.0f, 35.0f},
                    engine::Invariant::Format("{0:N0} / 1,000,000", progress.CollectedCoins()), styles.title);
    gui::GUI::Label({30.0f, 65.0f, 360.0f, 65.0f},
                    engine::Invariant::Format("CARRY  {0:N0} / {1:N0}\nBANK  {2:N0}   \u2022   {3}",
                                              progress.CarriedCoins(), progress.CarryCapacity(), progress.Money(),
                                              item != nullptr ? item->Name() : std::string()),
                    styles.body);
    gui::GUI::Label({30.0f, 137.0f, 360.0f, 24.0f}, gui::GUIContent("Q proficiencies   \u2022   Wheel switches tools"),
                    styles.small);
    gui::GUI::Label({20.0f, height - 35.0f, width - 40.0f, 30.0f},
                    gui::GUIContent("WASD move  \u2022  Space jump  \u2022  Hold LMB collect  \u2022  Hold E deposit  "
                                    "\u2022  R workshop lift  \u2022  F5 save / F9 load"),
                    styles.small);
    if (const std::string notice = Notice(); !notice.empty()) {
        gui::GUI::Label({width * 0.25f, 25.0f, width * 0.65f, 75.0f}, gui::GUIContent(notice), styles.body);
    }
    DrawLandingMarker();
    if (progress.IsComplete()) {
        gui::GUI::Label({width * 0.35f, 120.0f, width * 0.6f, 80.0f},
                        gui::GUIContent("PILE CLEARED  \u2022  CARROWMERE"), styles.title);
    }
    gui::GUI::Label({width / 2.0f - 5.0f, height / 2.0f - 15.0f, 20.0f, 30.0f}, gui::GUIContent("+"), styles.body);
    if (!_hint.empty()) {
        gui::GUI::Label({width / 2.0f - 290.0f, height * 0.62f, 580.0f, 120.0f}, gui::GUIContent(_hint), styles.body);
    }
}

void GranularPrototypeGame::DrawLandingMarker() {
    const auto landing = std::find_if(_parts.landings.begin(), _parts.landings.end(), [this](const GranularLanding& l) {
        return l.floor >= 0 && l.floor < static_cast<int>(_discovered.size()) &&
               !_discovered[static_cast<std::size_t>(l.floor)];
    });
    if (landing == _parts.landings.end() || _parts.view == nullptr || _parts.pile == nullptr ||
        _parts.pile->Model() == nullptr) {
        return;
    }
    // The pile stands at the world origin unrotated, so its local answers are world points.
    const GranularPileModel& model = *_parts.pile->Model();
    engine::Vector3 marker = landing->approach;
    int column = 0;
    marker.y = (model.TryCell(landing->approach, column) ? model.Center(column).y : landing->height) + 0.4f;
    const engine::Vector3 screen = _parts.view->WorldToScreenPoint(marker);
    const auto width = static_cast<float>(engine::RenderSystem::ScreenWidth());
    const auto height = static_cast<float>(engine::RenderSystem::ScreenHeight());
    if (screen.z <= 0.0f || screen.x <= 100.0f || screen.x >= width - 100.0f) {
        return;
    }
    const float y = std::clamp(height - screen.y, 180.0f, height - 100.0f);
    engine::gui::GUI::Label({screen.x - 100.0f, y, 220.0f, 70.0f},
                            engine::Invariant::Format("FLOOR {0:00}\nDIG THIS APPROACH", landing->floor),
                            Styles().small);
}

} // namespace velmora
