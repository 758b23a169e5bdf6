#pragma once

#include "presentation/ui/VaultTheme.h"

#include "progression/ItemDefinition.h"
#include "progression/ItemId.h"

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Material;
class Texture2D;
} // namespace engine

namespace velmora {

/// The interface kit every screen draws with: the fonts, the shared text styles, the palette and the one
/// `VaultTheme`, built together on first use and kept for the life of the process, and the composite controls
/// (themed action buttons with prompt glyphs, panels, progress bars, the coin, item icons). Every text goes
/// through `LocalizedGUI`; buttons play `MenuAudio`'s sounds and register with `MenuNavigation`. Rectangles are
/// (x, y, width, height) in interface units; everything paints in the drawing pass only. Main thread only, inside
/// interface drawing.
class VaultUI {
public:
    static constexpr engine::Color Ink = VaultTheme::Ink;
    static constexpr engine::Color Surface = VaultTheme::Surface;
    static constexpr engine::Color Raised = VaultTheme::Raised;
    static constexpr engine::Color Gold = VaultTheme::Gold;
    static constexpr engine::Color Muted = VaultTheme::Muted;
    static constexpr engine::Color Line = VaultTheme::Line;
    /// The theme's text colour.
    static constexpr engine::Color Cream = VaultTheme::Text;
    static constexpr engine::Color Mint{0.48f, 0.84f, 0.65f, 1.0f};
    static constexpr engine::Color Warning{0.87f, 0.64f, 0.44f, 1.0f};

    static constexpr const char* RegularFontResource = "UI/Fonts/Rajdhani-SemiBold";
    static constexpr const char* BoldFontResource = "UI/Fonts/Rajdhani-Bold";
    /// Captions, titles, headings and every theme button.
    static constexpr const char* DisplayFontResource = "UI/Fonts/Bangers-Regular";
    /// The coin picture.
    static constexpr const char* CurrencyResource = "UI/VaultComic/Currency";
    /// The cartoon filter every item picture passes through once.
    static constexpr const char* IconFilterResource = "UI/ToonItemIcon";

    /// Builds the fonts, the text styles and the theme unless they are built (a missing font leaves the default).
    static void Ensure();
    /// The shared theme.
    static VaultTheme& Theme();

    /// Display font, 32, cream.
    static const engine::gui::GUIStyle& Title();
    /// Display font, 22, cream.
    static const engine::gui::GUIStyle& Heading();
    /// Regular font, 19, cream.
    static const engine::gui::GUIStyle& Body();
    /// Regular font, 16, muted.
    static const engine::gui::GUIStyle& Small();
    /// Display font, 16, gold.
    static const engine::gui::GUIStyle& Caption();
    /// Regular font, 20, cream, centred.
    static const engine::gui::GUIStyle& Center();
    /// The theme's `Compact` style itself.
    static const engine::gui::GUIStyle& Button();
    /// The theme's `Slider` style itself.
    static const engine::gui::GUIStyle& Slider();
    /// The theme's `Thumb` style itself.
    static const engine::gui::GUIStyle& Thumb();

    /// Paints `r` in `c` (alpha included), corners rounded by `radius` units.
    static void Fill(const engine::Rect& r, const engine::Color& c, float radius = 0.0f);
    /// A rule 1 unit high in `Line`.
    static void Rule(float x, float y, float width);

    /// A themed button with the translated `label`; true in the pass in which a click or the controller's
    /// "Submit" activates it. With `inputHint`, a trailing "[Action]" in the label becomes the action's prompt
    /// glyph when it has one or a controller is in use. Nothing activates while the display-mode shortcut is held;
    /// a disabled button is drawn in `VaultTheme::DisabledStyle` and is not focusable. `playClick`: the click sound
    /// on activation.
    static bool ActionButton(const engine::Rect& rect, const std::string& label, const engine::gui::GUIStyle& style,
                             bool playClick = true, bool inputHint = true);
    /// The theme's panel without a header rule (`accented` does not change the look).
    static void Panel(const engine::Rect& r, bool accented = false);
    /// A rounded bar filled to `value` (0..1) in `color` over a `Raised` background.
    static void Progress(const engine::Rect& r, float value, const engine::Color& color);
    /// The coin picture fitted into `r`; nothing while it is missing.
    static void Coin(const engine::Rect& r);
    /// The icon of an item fitted into `r`: the proficiency icon of a tool, the filtered picture of another item
    /// (its name when the picture is missing), the crowned items and the plush toy.
    static void Icon(const engine::Rect& r, ItemId id);
    /// The proficiency icon number of an item id; 0 (no icon) for ids without one and outside 0..36.
    static int ToolSymbol(ItemId id);
    /// The item's display name in title case: "COIN RAKE" is "Coin Rake".
    static std::string Name(const ItemDefinition& item);

private:
    static engine::gui::GUIStyle MakeText(int size, const engine::Color& color, bool bold = false);
    /// The picture of a non-tool item, loaded and filtered on first use; null when it is missing.
    static std::shared_ptr<engine::Texture2D> ItemPicture(ItemId id);
    static std::shared_ptr<engine::Texture2D> Filtered(const std::shared_ptr<engine::Texture2D>& picture);
    static void DrawCrown(const engine::Rect& r);
    static void DrawPlush(const engine::Rect& r);

    /// Everything the kit builds and caches. Made once and never destroyed: fonts and textures held past the
    /// engine's own statics would be freed after them at exit.
    struct Kit {
        std::shared_ptr<engine::gui::Font> regularFont;
        std::shared_ptr<engine::gui::Font> boldFont;
        std::shared_ptr<engine::gui::Font> displayFont;
        /// Set last: the marker that the kit is built.
        std::optional<engine::gui::GUIStyle> title;
        engine::gui::GUIStyle heading;
        engine::gui::GUIStyle body;
        engine::gui::GUIStyle small;
        engine::gui::GUIStyle caption;
        engine::gui::GUIStyle center;
        std::unique_ptr<VaultTheme> theme;
        std::shared_ptr<engine::Texture2D> currency;
        /// Proficiency icons and item pictures by item; null once a picture was found missing.
        std::map<ItemId, std::shared_ptr<engine::Texture2D>> icons;
        std::shared_ptr<engine::Material> iconFilter;
    };
    static Kit& State();
};

} // namespace velmora
