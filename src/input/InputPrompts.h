#pragma once

#include "engine/math/Rect.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
namespace gui {
class GUIStyle;
}
} // namespace engine

namespace velmora {

/// Which input does what, for the device in use: the glyph picture or short label of a prompt key ("E",
/// "mouse_left", "tools_next") or of a bound control path, the family of the pad in use, and prompt texts whose key
/// names and binding tokens are replaced by the labels of the current bindings after translation. Glyphs are
/// resources under "UI/InputPrompts/<folder>/Default/<name>", loaded once per path and kept. Static; main thread
/// only, drawing inside the caller's interface pass.
class InputPrompts {
public:
    /// The keyboard and mouse glyph folder.
    static constexpr std::string_view KeyboardFolder = "UI/InputPrompts/Keyboard & Mouse/Default/";

    /// "PlayStation", "Switch", "Xbox" or "Generic" for the pad in use (else the most recently used pad); "Generic"
    /// without any pad. Worked out once per pad.
    static std::string ControllerFamily();
    /// The action a prompt key names ("e" Interact, "tools_next" NextTool), compared lower-cased; none otherwise.
    static std::optional<std::string> ActionForKey(std::string_view key);
    /// The control path a prompt key stands for on the device in use.
    static std::string PathForKey(std::string_view key);
    /// The text label of a prompt key for the device in use ("LMB", "RT", "Shift + R", "Arrows"); a key that
    /// names no action comes back unchanged.
    static std::string Label(std::string_view key);
    /// The text label of a control path: "Unbound" for an empty path, key and button names of the pad family.
    static std::string BindingLabel(std::string_view path);
    /// The glyph resource of a control path; none when it has no glyph.
    static std::optional<std::string> BindingResourcePath(std::string_view path);
    /// The glyph resource of a prompt key for the device in use; none when it has no glyph.
    static std::optional<std::string> ResourcePath(std::string_view key);

    /// The glyph of a prompt key for the device in use, loaded once and cached (also when missing); null when
    /// there is none.
    static std::shared_ptr<engine::Texture2D> Get(std::string_view key);
    /// True when the key's current glyph path has been looked up already (or it has no glyph).
    static bool IsCached(std::string_view key);
    /// Stores a glyph the caller loaded itself under its resource path; a null picture is ignored.
    static void CachePath(const std::string& path, std::shared_ptr<engine::Texture2D> icon);

    /// Draws the glyph of a key fitted into `rect` (tinted cream), with its label over it for Generic pads; its
    /// label alone when it has no glyph.
    static void Draw(const engine::Rect& rect, std::string_view key);
    /// The same for a control path.
    static void DrawBinding(const engine::Rect& rect, std::string_view path);
    /// With a controller only: the hint row Select, Back, Navigate and (with `scroll`) Scroll, from (x, y).
    static void MenuHints(float x, float y, bool scroll);
    /// The caption of an interaction text: the rest after "[E]", or after "E •" / "HOLD E •" ("Hold · " and the
    /// rest); none for other texts.
    static std::optional<std::string> GetActionCaption(std::string_view text);
    /// Draws an interaction text in `style`: with a caption, the Interact glyph at the left and the caption beside
    /// it; otherwise the whole text. Texts are formatted (`FormatText`).
    static void ActionLabel(const engine::Rect& rect, const std::string& text, const engine::gui::GUIStyle& style);
    /// The height `ActionLabel` needs at `width`.
    static float ActionLabelHeight(float width, const std::string& text, const engine::gui::GUIStyle& style);

    /// `english` translated into the current language with its binding tokens ("{Primary}", "[E]", "Hold E",
    /// "LMB", "SHIFT + R", ...) replaced by the labels of the current bindings for the device in use.
    /// Results are kept per text while the language, the bindings, the device in use and the pad family stay.
    static std::string FormatText(std::string_view english);

    /// Forgets the pad family worked out so far and the formatted texts (start-up reset and tests; devices and
    /// bindings do not outlive a reset).
    static void ResetCaches();
};

} // namespace velmora
