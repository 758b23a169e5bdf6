#include "presentation/ui/VaultUI.h"

#include "engine/gui/GUI.h"
#include "engine/gui/text/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace velmora {

using engine::gui::GUIStyle;

VaultUI::Kit& VaultUI::State() {
    static Kit* const kit = new Kit();
    return *kit;
}

GUIStyle VaultUI::MakeText(int size, const engine::Color& color, bool bold) {
    GUIStyle style;
    style.font = bold ? State().boldFont : State().regularFont;
    style.fontSize = size;
    style.wordWrap = true;
    style.alignment = engine::gui::TextAnchor::MiddleLeft;
    style.normal.textColor = color;
    style.clipping = engine::gui::TextClipping::Clip;
    return style;
}

void VaultUI::Ensure() {
    Kit& kit = State();
    if (kit.title) {
        return;
    }
    kit.regularFont = engine::Resources::Load<engine::gui::Font>(RegularFontResource);
    kit.boldFont = engine::Resources::Load<engine::gui::Font>(BoldFontResource);
    kit.displayFont = engine::Resources::Load<engine::gui::Font>(DisplayFontResource);
    GUIStyle title = MakeText(32, Cream, true);
    kit.heading = MakeText(22, Cream, true);
    kit.body = MakeText(19, Cream);
    kit.small = MakeText(16, Muted);
    kit.caption = MakeText(15, Gold, true);
    kit.center = MakeText(20, Cream);
    kit.center.alignment = engine::gui::TextAnchor::MiddleCenter;
    kit.caption.font = kit.displayFont;
    kit.heading.font = kit.displayFont;
    title.font = kit.displayFont;
    kit.caption.fontSize = 16;
    kit.theme = std::make_unique<VaultTheme>(
        VaultTheme::TextStyles{kit.body, kit.small, kit.caption, title, kit.heading, kit.center, kit.displayFont});
    kit.title = std::move(title);
}

VaultTheme& VaultUI::Theme() {
    Ensure();
    return *State().theme;
}

const GUIStyle& VaultUI::Title() {
    Ensure();
    return *State().title;
}

const GUIStyle& VaultUI::Heading() {
    Ensure();
    return State().heading;
}

const GUIStyle& VaultUI::Body() {
    Ensure();
    return State().body;
}

const GUIStyle& VaultUI::Small() {
    Ensure();
    return State().small;
}

const GUIStyle& VaultUI::Caption() {
    Ensure();
    return State().caption;
}

const GUIStyle& VaultUI::Center() {
    Ensure();
    return State().center;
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
