#include "presentation/ui/VaultTheme.h"

#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace velmora {

namespace {

using engine::Color;
using engine::Rect;

bool InDrawingPass() {
    const engine::gui::Event* event = engine::gui::Event::Current();
    return event != nullptr && event->Type() == engine::gui::EventType::Repaint;
}

// `from` moved the fraction `t` of the way towards `to`, all four channels.
Color Towards(const Color& from, const Color& to, float t) {
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

void DrawBackground(const engine::gui::GUIStyle& style, const Rect& rect, bool hovered = false) {
    style.Draw(rect, hovered, false, false, false);
}

} // namespace

void VaultTheme::DrawPanel(const Rect& rect, const Color& accent, bool emphasized) {
    VaultUI::Fill(Rect{rect.x + 3.0f, rect.y + 4.0f, rect.width, rect.height}, Color{0.015f, 0.02f, 0.024f, 0.8f},
                  7.0f);
    if (InDrawingPass()) {
        DrawBackground(VaultUI::Theme()._housingStyle, rect);
    }
    if (emphasized) {
        VaultUI::Fill(Rect{rect.x + 20.0f, rect.y + 5.0f, rect.width - 40.0f, 2.0f}, Towards(Surface, accent, 0.65f));
    }
}

void VaultTheme::Panel(const Rect& rect, float headerHeight) const {
    DrawPanel(rect, Gold);
    if (headerHeight > 0.0f) {
        VaultUI::Fill(Rect{rect.x + 24.0f, rect.y + headerHeight, rect.width - 48.0f, 1.0f}, Line);
    }
}

void VaultTheme::Selection(const Rect& rect, const Color& accent, bool selected, bool hovered) const {
    if (InDrawingPass()) {
        DrawBackground(selected ? _toggleOn : (hovered ? _compact : _panelStyle), rect, hovered);
    }
    if (selected) {
        VaultUI::Fill(Rect{rect.x + 6.0f, rect.y + 10.0f, 3.0f, rect.height - 20.0f}, accent, 1.0f);
    }
}

void VaultTheme::HudPlate(const Rect& rect, bool selected) const {
    if (!InDrawingPass()) {
        return;
    }
    const Color tint = engine::gui::GUI::color();
    engine::gui::GUI::setColor(Color{tint.r, tint.g, tint.b, tint.a * 0.94f});
    DrawBackground(selected ? _hudSelectedStyle : _hudStyle, rect);
    engine::gui::GUI::setColor(tint);
}

void VaultTheme::DrawBackdrop(const Rect& rect, bool planning) {
    VaultUI::Fill(rect, Towards(Ink, Navigation, 0.65f));
    if (planning) {
        return;
    }
    std::shared_ptr<engine::Texture2D>& backdrop = VaultUI::Theme()._vaultBackdrop;
    if (!backdrop) {
        backdrop = engine::Resources::Load<engine::Texture2D>(BackdropResource);
    }
    engine::gui::GUI::DrawTexture(rect, backdrop, engine::gui::ScaleMode::ScaleAndCrop, 0.0f,
                                  Color{0.28f, 0.28f, 0.28f, 1.0f});
}

void VaultTheme::DrawSeal(const Rect& rect) {
    std::shared_ptr<engine::Texture2D>& seal = VaultUI::Theme()._seal;
    if (!seal) {
        seal = Finish("Seal");
    }
    engine::gui::GUI::DrawTexture(rect, seal);
}

float VaultTheme::SliderControl(const Rect& rect, float value, float minimum, float maximum, float step) const {
    const float knob = _thumb.fixedWidth;
    const float centre = rect.y + rect.height * 0.5f;
    const float trackLeft = rect.x + knob * 0.5f;
    const float trackTop = centre - 3.0f;
    const float trackWidth = rect.width - knob;
    VaultUI::Fill(Rect{trackLeft - 2.0f, trackTop - 2.0f, trackWidth + 4.0f, 10.0f}, Ink, 5.0f);
    VaultUI::Fill(Rect{trackLeft, trackTop, trackWidth, 6.0f}, Line, 3.0f);
    const float fraction = minimum == maximum ? 0.0f : std::clamp((value - minimum) / (maximum - minimum), 0.0f, 1.0f);
    if (trackWidth * fraction > 0.0f) {
        VaultUI::Fill(Rect{trackLeft, trackTop, trackWidth * fraction, 6.0f}, Gold, 3.0f);
    }
    const float stepped = MenuNavigation::Slider(rect, value, minimum, maximum, step);
    return engine::gui::GUI::HorizontalSlider(Rect{rect.x, centre - 14.0f, rect.width, 28.0f}, stepped, minimum,
                                              maximum, _slider, _thumb);
}

} // namespace velmora
