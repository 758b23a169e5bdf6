#pragma once

#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::gui {
class Font;
}

namespace velmora {

/// The comic look shared by every screen: the palette, the button, text, panel, plate and slider styles built from
/// the nine-slice faces under "UI/VaultComic/", and the drawing of panels, selectable cards, HUD plates, the
/// illustrated backdrop, the seal and themed sliders. One instance, owned by `VaultUI` for the life of the process
/// (reach it through `VaultUI::Theme()`). Rectangles are interface units; drawing happens in the drawing pass only.
/// Main thread only.
class VaultTheme {
public:
    static constexpr engine::Color Ink{0.043f, 0.043f, 0.033f, 1.0f};
    static constexpr engine::Color Surface{0.185f, 0.21f, 0.195f, 1.0f};
    static constexpr engine::Color Raised{0.29f, 0.325f, 0.285f, 1.0f};
    static constexpr engine::Color Navigation{0.105f, 0.125f, 0.115f, 1.0f};
    /// The translucent dark layer screens lay over the game view.
    static constexpr engine::Color Overlay{0.035f, 0.035f, 0.025f, 0.72f};
    static constexpr engine::Color HudSurface{0.065f, 0.076f, 0.068f, 0.82f};
    /// The accent: panel emphasis, slider fill, focus frame, crowns.
    static constexpr engine::Color Gold{1.0f, 0.76f, 0.2f, 1.0f};
    static constexpr engine::Color Danger{1.0f, 0.36f, 0.32f, 1.0f};
    static constexpr engine::Color Requirement{0.72f, 0.52f, 1.0f, 1.0f};
    static constexpr engine::Color GoldLight{1.0f, 0.92f, 0.65f, 1.0f};
    static constexpr engine::Color GoldShadow{0.58f, 0.36f, 0.14f, 1.0f};
    /// The main text colour (cream).
    static constexpr engine::Color Text{0.99f, 0.94f, 0.8f, 1.0f};
    static constexpr engine::Color Muted{0.76f, 0.78f, 0.7f, 1.0f};
    static constexpr engine::Color Line{0.34f, 0.37f, 0.31f, 1.0f};

    /// The folder of the theme's faces.
    static constexpr const char* FinishResourceRoot = "UI/VaultComic/";
    /// The illustrated vault interior behind the menus.
    static constexpr const char* BackdropResource = "UI/VaultIllustratedBackdrop";

    /// The kit's text styles and display font, which the theme's styles start from.
    struct TextStyles {
        const engine::gui::GUIStyle& body;
        const engine::gui::GUIStyle& small;
        const engine::gui::GUIStyle& caption;
        const engine::gui::GUIStyle& title;
        const engine::gui::GUIStyle& heading;
        const engine::gui::GUIStyle& center;
        std::shared_ptr<engine::gui::Font> displayFont;
    };

    /// Builds every style; a missing face leaves that face without a background.
    explicit VaultTheme(const TextStyles& text);
    VaultTheme(const VaultTheme&) = delete;
    VaultTheme& operator=(const VaultTheme&) = delete;
    ~VaultTheme();

    /// Steel buttons in the display font at 26, text at the left.
    const engine::gui::GUIStyle& Button() const { return _button; }
    /// Gold buttons with ink text.
    const engine::gui::GUIStyle& Primary() const { return _primary; }
    /// The steel button of most screens: 20, centred.
    const engine::gui::GUIStyle& Compact() const { return _compact; }
    const engine::gui::GUIStyle& CompactPrimary() const { return _compactPrimary; }
    /// The chosen entry of a row of options.
    const engine::gui::GUIStyle& ToggleOn() const { return _toggleOn; }
    const engine::gui::GUIStyle& Body() const { return _body; }
    const engine::gui::GUIStyle& Small() const { return _small; }
    const engine::gui::GUIStyle& Caption() const { return _caption; }
    const engine::gui::GUIStyle& Title() const { return _title; }
    const engine::gui::GUIStyle& Heading() const { return _heading; }
    const engine::gui::GUIStyle& Center() const { return _center; }
    /// Inset areas.
    const engine::gui::GUIStyle& PanelStyle() const { return _panelStyle; }
    /// The invisible track of themed sliders (8 high).
    const engine::gui::GUIStyle& Slider() const { return _slider; }
    /// The knob of themed sliders (28 × 28).
    const engine::gui::GUIStyle& Thumb() const { return _thumb; }

    /// A copy of the current skin with the theme's vertical scroll bar, made on the first request. Screens make it
    /// current around their scroll views.
    const engine::gui::GUISkin& ScrollSkin();
    /// The look of a disabled control drawn in `source`: the same copy each time (face "Disabled", text `Muted`),
    /// or `source` itself when it has no normal face. The copy lives as long as the theme.
    const engine::gui::GUIStyle& DisabledStyle(const engine::gui::GUIStyle& source);

    /// A themed horizontal slider over `rect`, stepped by the focus navigation while focused (`step` 0: 5% of the
    /// range); returns the new value.
    float SliderControl(const engine::Rect& rect, float value, float minimum, float maximum, float step = 0.0f) const;
    /// A selectable card's background, with an `accent` bar at the left while `selected`.
    void Selection(const engine::Rect& rect, const engine::Color& accent, bool selected, bool hovered = false) const;
    /// A framed panel with a rule `headerHeight` below its top (none for 0 or less).
    void Panel(const engine::Rect& rect, float headerHeight = 68.0f) const;
    /// A HUD plate, drawn slightly translucent; the interface tint is left as found.
    void HudPlate(const engine::Rect& rect, bool selected = false) const;

    /// A panel's shadow and housing, with an accent line near the top when `emphasized`.
    static void DrawPanel(const engine::Rect& rect, const engine::Color& accent, bool emphasized = false);
    /// The seal decoration stretched over `rect`; nothing while its face is missing.
    static void DrawSeal(const engine::Rect& rect);
    /// The dark backdrop, with the illustrated vault darkened to 28% over it unless `planning`.
    static void DrawBackdrop(const engine::Rect& rect, bool planning = false);

    /// The face `name` under "UI/VaultComic/", or null when it is missing.
    static std::shared_ptr<engine::Texture2D> Finish(const std::string& name);

private:
    static engine::gui::GUIStyle MakeButton(const engine::gui::GUIStyle& body,
                                            const std::shared_ptr<engine::gui::Font>& displayFont, bool primary);
    static engine::gui::GUIStyle MakeCompact(const engine::gui::GUIStyle& button);

    engine::gui::GUIStyle _button;
    engine::gui::GUIStyle _primary;
    engine::gui::GUIStyle _compact;
    engine::gui::GUIStyle _compactPrimary;
    engine::gui::GUIStyle _toggleOn;
    engine::gui::GUIStyle _body;
    engine::gui::GUIStyle _small;
    engine::gui::GUIStyle _caption;
    engine::gui::GUIStyle _title;
    engine::gui::GUIStyle _heading;
    engine::gui::GUIStyle _center;
    engine::gui::GUIStyle _panelStyle;
    engine::gui::GUIStyle _slider;
    engine::gui::GUIStyle _thumb;

    std::unique_ptr<engine::gui::GUISkin> _scrollSkin;
    std::vector<std::shared_ptr<engine::Texture2D>> _textures;
    std::map<const engine::gui::GUIStyle*, std::unique_ptr<engine::gui::GUIStyle>> _disabledStyles;
    std::shared_ptr<engine::Texture2D> _disabledFace;
    engine::gui::GUIStyle _housingStyle;
    engine::gui::GUIStyle _hudStyle;
    engine::gui::GUIStyle _hudSelectedStyle;

    /// Loaded on first use; while missing, every draw tries again.
    std::shared_ptr<engine::Texture2D> _vaultBackdrop;
    std::shared_ptr<engine::Texture2D> _seal;
};

} // namespace velmora
