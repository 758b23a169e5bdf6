#include "presentation/ui/VaultTheme.h"

#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace velmora {

namespace {

using engine::gui::GUIStyle;
using engine::gui::RectOffset;
using engine::gui::TextAnchor;

constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};

// Normal, hover, pressed and focused faces; focused shows the hover face.
void SetFaces(GUIStyle& style, const std::string& normal, const std::string& hover, const std::string& pressed) {
    style.normal.background = VaultTheme::Finish(normal);
    style.hover.background = VaultTheme::Finish(hover);
    style.active.background = VaultTheme::Finish(pressed);
    style.focused.background = style.hover.background;
}

GUIStyle Copy(const GUIStyle& source, bool wordWrap) {
    GUIStyle style = source;
    style.wordWrap = wordWrap;
    return style;
}

GUIStyle Framed(const std::string& face, int border) {
    GUIStyle style;
    style.normal.background = VaultTheme::Finish(face);
    style.border = RectOffset::All(border);
    return style;
}

} // namespace

std::shared_ptr<engine::Texture2D> VaultTheme::Finish(const std::string& name) {
    return engine::Resources::Load<engine::Texture2D>(std::string(FinishResourceRoot) + name);
}

GUIStyle VaultTheme::MakeButton(const GUIStyle& body, const std::shared_ptr<engine::gui::Font>& displayFont,
                                bool primary) {
    GUIStyle style = body;
    style.font = displayFont;
    style.fontSize = 26;
    style.alignment = TextAnchor::MiddleLeft;
    style.wordWrap = false;
    style.padding = RectOffset(26, 26, 0, 0);
    style.border = RectOffset::All(14);
    if (primary) {
        SetFaces(style, "Gold", "GoldHover", "GoldPressed");
    } else {
        SetFaces(style, "Steel", "SteelHover", "SteelPressed");
    }
    style.normal.textColor = primary ? Ink : Text;
    style.hover.textColor = primary ? Ink : White;
    style.active.textColor = style.normal.textColor;
    style.focused.textColor = style.hover.textColor;
    return style;
}

GUIStyle VaultTheme::MakeCompact(const GUIStyle& button) {
    GUIStyle style = button;
    style.fontSize = 20;
    style.alignment = TextAnchor::MiddleCenter;
    style.padding = RectOffset(14, 14, 0, 0);
    return style;
}

VaultTheme::VaultTheme(const TextStyles& text)
    : _button(MakeButton(text.body, text.displayFont, false)), _primary(MakeButton(text.body, text.displayFont, true)),
      _compact(MakeCompact(_button)), _compactPrimary(MakeCompact(_primary)), _toggleOn(_compact) {
    SetFaces(_toggleOn, "Selected", "SelectedHover", "SelectedPressed");
    _toggleOn.normal.textColor = Text;
    _toggleOn.hover.textColor = Text;
    _toggleOn.active.textColor = Text;
    _disabledFace = Finish("Disabled");

    _body = text.body;
    _small = text.small;
    _caption = Copy(text.caption, false);
    _title = text.title;
    _heading = Copy(text.heading, false);
    _center = text.center;
    _center.fontSize = 18;
    _center.normal.textColor = Muted;

    _panelStyle = Framed("Inset", 14);
    _housingStyle = Framed("Panel", 12);
    _hudStyle = Framed("Hud", 14);
    _hudSelectedStyle = _hudStyle;
    _hudSelectedStyle.normal.background = Finish("HudSelected");

    _slider.fixedHeight = 8.0f;
    _slider.margin = RectOffset(0, 0, 9, 0);
    _thumb.fixedWidth = 28.0f;
    _thumb.fixedHeight = 28.0f;
    _thumb.normal.background = Finish("Knob");
    _thumb.hover.background = Finish("KnobHover");
    _thumb.active.background = Finish("KnobPressed");
}

VaultTheme::~VaultTheme() = default;

const engine::gui::GUISkin& VaultTheme::ScrollSkin() {
    if (_scrollSkin) {
        return *_scrollSkin;
    }
    auto skin = std::make_unique<engine::gui::GUISkin>(engine::gui::GUI::skin());

    GUIStyle& bar = skin->verticalScrollbar;
    bar.fixedWidth = 14.0f;
    bar.margin = RectOffset(4, 0, 0, 0);
    bar.border = RectOffset(4, 4, 6, 6);
    bar.normal.background = Finish("ScrollTrack");

    GUIStyle& thumb = skin->verticalScrollbarThumb;
    thumb.fixedWidth = 14.0f;
    thumb.fixedHeight = 0.0f;
    thumb.padding = RectOffset(0, 0, 14, 14);
    thumb.border = RectOffset(4, 4, 6, 6);
    thumb.normal.background = Finish("ScrollThumb");
    thumb.hover.background = Finish("ScrollActive");
    thumb.active.background = thumb.hover.background;

    // The arrow buttons keep a sliver of room and show nothing.
    auto clear = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32, false);
    clear->SetPixel(0, 0, engine::Color::Clear);
    clear->Apply(false);
    _textures.push_back(clear);
    GUIStyle& up = skin->verticalScrollbarUpButton;
    up.fixedHeight = 1.0f;
    up.fixedWidth = 10.0f;
    up.normal.background = clear;
    up.hover.background = clear;
    up.active.background = clear;
    skin->verticalScrollbarDownButton = up;

    _scrollSkin = std::move(skin);
    return *_scrollSkin;
}

const GUIStyle& VaultTheme::DisabledStyle(const GUIStyle& source) {
    if (source.normal.background == nullptr) {
        return source;
    }
    std::unique_ptr<GUIStyle>& copy = _disabledStyles[&source];
    if (!copy) {
        copy = std::make_unique<GUIStyle>(source);
        copy->normal.background = _disabledFace;
        copy->normal.textColor = Muted;
    }
    return *copy;
}

} // namespace velmora
