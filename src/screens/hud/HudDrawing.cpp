#include "screens/hud/HudDrawing.h"

#include "screens/hud/HudPalette.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/GUI.h"

#include <array>

namespace velmora {
namespace {

using engine::Rect;
using engine::gui::GUI;

/// Drawn through the localized labels: a string is translated there, content is drawn as it is.
template <typename Text>
void LabelIn(const Rect& rect, const Text& text, engine::gui::GUIStyle& style, const engine::Color& color) {
    style.normal.textColor = color;
    LocalizedGUI::Label(rect, text, style);
}

template <typename Text>
void Shadowed(const Rect& rect, const Text& text, engine::gui::GUIStyle& style, const engine::Color& color) {
    const engine::Color own = style.normal.textColor;
    LabelIn(Rect{rect.x + 1.0f, rect.y + 1.0f, rect.width, rect.height}, text, style,
            engine::Color{0.0f, 0.0f, 0.0f, 0.88f});
    LabelIn(rect, text, style, color);
    style.normal.textColor = own;
}

} // namespace

void HudDrawing::OutlinedLabel(const Rect& rect, const std::string& text, engine::gui::GUIStyle& style,
                               const engine::Color& color) {
    const engine::Color own = style.normal.textColor;
    constexpr std::array<std::array<float, 2>, 4> offsets{{{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}}};
    for (const auto& offset : offsets) {
        LabelIn(Rect{rect.x + offset[0], rect.y + offset[1], rect.width, rect.height}, text, style,
                HudPalette::Outline);
    }
    LabelIn(rect, text, style, color);
    style.normal.textColor = own;
}

void HudDrawing::ShadowLabel(const Rect& rect, const std::string& text, engine::gui::GUIStyle& style,
                             const engine::Color& color) {
    Shadowed(rect, text, style, color);
}

void HudDrawing::ShadowContent(const Rect& rect, const engine::gui::GUIContent& content, engine::gui::GUIStyle& style,
                               const engine::Color& color) {
    Shadowed(rect, content, style, color);
}

std::unique_ptr<engine::gui::GUIStyle> HudDrawing::CopyStyle(const engine::gui::GUIStyle& source, int size,
                                                             engine::gui::TextAnchor alignment, bool wrap) {
    auto style = std::make_unique<engine::gui::GUIStyle>(source);
    style->fontSize = size;
    style->alignment = alignment;
    style->wordWrap = wrap;
    return style;
}

bool HudDrawing::Button(const Rect& rect, const std::string& label, const engine::gui::GUIStyle& style, bool enabled) {
    const bool previous = GUI::enabled();
    GUI::setEnabled(previous && enabled);
    const bool pressed = VaultUI::ActionButton(rect, label, style);
    GUI::setEnabled(previous);
    return pressed && enabled;
}

void HudDrawing::Plate(const Rect& rect, bool selected) {
    VaultUI::Theme().HudPlate(rect, selected);
}

void HudDrawing::QuietPlate(const Rect& rect) {
    const engine::Color previous = GUI::color();
    GUI::setColor(Faded(previous, 0.72f));
    VaultUI::Theme().HudPlate(rect, false);
    GUI::setColor(previous);
}

} // namespace velmora
