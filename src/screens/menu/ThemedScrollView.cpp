/*
 * Wraps one scroll view in an object's lifetime, so the skin swap and the open view are undone on
 * every way out of the scope.
 */
#include "screens/menu/ThemedScrollView.h"

#include "presentation/ui/VaultTheme.h"

#include "engine/gui/GUI.h"

namespace velmora {

using engine::gui::GUI;

ThemedScrollView::ThemedScrollView(VaultTheme& theme, const engine::Rect& viewport, engine::Vector2& scroll,
                                   float contentWidth, float contentHeight, bool alwaysShowVertical)
    : _previous(&GUI::skin()) {
    const engine::gui::GUISkin& skin = theme.ScrollSkin();
    GUI::setSkin(&skin);
    scroll = GUI::BeginScrollView(viewport, scroll, engine::Rect{0.0f, 0.0f, contentWidth, contentHeight}, false,
                                  alwaysShowVertical, skin.horizontalScrollbar, skin.verticalScrollbar);
}

ThemedScrollView::~ThemedScrollView() {
    // The view closes while the scroll skin is still current; the saved skin returns last.
    GUI::EndScrollView();
    GUI::setSkin(_previous);
}

} // namespace velmora
