#include "presentation/ui/VaultUI.h"

#include "engine/gui/GUI.h"
#include "engine/gui/text/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace velmora {

using engine::gui::GUIStyle;

GUIStyle VaultUI::MakeText(int size, const engine::Color& color, bool bold) {
    GUIStyle style;
    style.font = bold ? _boldFont : _regularFont;
    style.fontSize = size;
    style.wordWrap = true;
    style.alignment = engine::gui::TextAnchor::MiddleLeft;
    style.normal.textColor = color;
    style.clipping = engine::gui::TextClipping::Clip;
    return style;
}

void VaultUI::Ensure() {
    if (_title) {
        return;
    }
    _regularFont = engine::Resources::Load<engine::gui::Font>(RegularFontResource);
    _boldFont = engine::Resources::Load<engine::gui::Font>(BoldFontResource);
    _displayFont = engine::Resources::Load<engine::gui::Font>(DisplayFontResource);
    auto title = std::make_unique<GUIStyle>(MakeText(32, Cream, true));
    _heading = MakeText(22, Cream, true);
    _body = MakeText(19, Cream);
    _small = MakeText(16, Muted);
    _caption = MakeText(15, Gold, true);
    _center = MakeText(20, Cream);
    _center.alignment = engine::gui::TextAnchor::MiddleCenter;
    _caption.font = _displayFont;
    _heading.font = _displayFont;
    title->font = _displayFont;
    _caption.fontSize = 16;
    _theme = std::make_unique<VaultTheme>(
        VaultTheme::TextStyles{_body, _small, _caption, *title, _heading, _center, _displayFont});
    _title = std::move(title);
}

VaultTheme& VaultUI::Theme() {
    Ensure();
    return *_theme;
}

const GUIStyle& VaultUI::Title() {
    Ensure();
    return *_title;
}

const GUIStyle& VaultUI::Heading() {
    Ensure();
    return _heading;
}

const GUIStyle& VaultUI::Body() {
    Ensure();
    return _body;
}

const GUIStyle& VaultUI::Small() {
    Ensure();
    return _small;
}

const GUIStyle& VaultUI::Caption() {
    Ensure();
    return _caption;
}

const GUIStyle& VaultUI::Center() {
    Ensure();
    return _center;
}

const GUIStyle& VaultUI::Button() {
    return Theme().Compact();
}

const GUIStyle& VaultUI::Slider() {
    return Theme().Slider();
}

const GUIStyle& VaultUI::Thumb() {
    return Theme().Thumb();
}

void VaultUI::Fill(const engine::Rect& r, const engine::Color& c, float radius) {
    static const std::shared_ptr<engine::Texture> white = engine::Texture2D::White();
    engine::gui::GUI::DrawTexture(r, white, engine::gui::ScaleMode::StretchToFill, 0.0f, c, radius);
}

void VaultUI::Rule(float x, float y, float width) {
    Fill(engine::Rect{x, y, width, 1.0f}, Line);
}

void VaultUI::Panel(const engine::Rect& r, bool) {
    Theme().Panel(r, 0.0f);
}

} // namespace velmora
