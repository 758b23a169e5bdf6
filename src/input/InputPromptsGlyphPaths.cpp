// Glyph resource paths of prompt keys and control paths: the keyboard and mouse names and the pad glyphs of each
// family, under "UI/InputPrompts/<folder>/Default/".
#include "input/InputPrompts.h"

#include "input/GameInput.h"
#include "input/PromptFamily.h"

#include <array>
#include <utility>

namespace velmora {
namespace {

using Names = std::array<std::pair<std::string_view, std::string_view>, 12>;

constexpr Names KeyboardGlyphNames{{
    {"pageup", "page_up"},
    {"pagedown", "page_down"},
    {"leftalt", "alt"},
    {"rightalt", "alt"},
    {"leftctrl", "ctrl"},
    {"rightctrl", "ctrl"},
    {"uparrow", "arrow_up"},
    {"downarrow", "arrow_down"},
    {"leftarrow", "arrow_left"},
    {"rightarrow", "arrow_right"},
    {"backquote", "tilde"},
    {"numpadenter", "enter"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> MouseGlyphNames{{
    {"leftButton", "mouse_left"},
    {"rightButton", "mouse_right"},
    {"middleButton", "mouse_scroll"},
    {"scroll/up", "mouse_scroll_up"},
    {"scroll/down", "mouse_scroll_down"},
    {"backButton", "mouse_side_back"},
    {"forwardButton", "mouse_side_forward"},
}};

template <class Table> std::optional<std::string_view> Find(const Table& table, std::string_view key) {
    for (const auto& [from, to] : table) {
        if (from == key) {
            return to;
        }
    }
    return std::nullopt;
}

std::string KeyboardPath(std::string_view glyph) {
    // Mouse glyphs live in the keyboard folder under their own names; every other name is a key.
    const bool mouse = glyph.starts_with("mouse_");
    return std::string(InputPrompts::KeyboardFolder) + (mouse ? "" : "keyboard_") + std::string(glyph);
}

/// Pad glyphs that differ from the family prefix rule: control, then Xbox, PlayStation, Switch names.
struct PadGlyphRow {
    std::string_view control;
    std::string_view xbox;
    std::string_view playStation;
    std::string_view nintendo;
};
constexpr std::array<PadGlyphRow, 9> NamedPadGlyphs{{
    {"buttonSouth", "xbox_button_a", "playstation_button_cross", "switch_button_b"},
    {"buttonEast", "xbox_button_b", "playstation_button_circle", "switch_button_a"},
    {"buttonWest", "xbox_button_x", "playstation_button_square", "switch_button_y"},
    {"buttonNorth", "xbox_button_y", "playstation_button_triangle", "switch_button_x"},
    {"rightTrigger", "xbox_rt", "playstation_trigger_r2", "switch_button_zr"},
    {"leftTrigger", "xbox_lt", "playstation_trigger_l2", "switch_button_zl"},
    {"rightShoulder", "xbox_rb", "playstation_trigger_r1", "switch_button_r"},
    {"leftShoulder", "xbox_lb", "playstation_trigger_l1", "switch_button_l"},
    {"start", "xbox_button_menu", "", "switch_button_plus"},
}};

/// Controls named by the family prefix and a suffix ("xbox" + "_stick_r").
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> SuffixPadGlyphs{{
    {"dpad", "_dpad"},
    {"dpad/up", "_dpad_up"},
    {"dpad/down", "_dpad_down"},
    {"dpad/left", "_dpad_left"},
    {"dpad/right", "_dpad_right"},
    {"rightStick", "_stick_r"},
    {"rightStickPress", "_stick_r_press"},
    {"leftStick", "_stick_l"},
    {"leftStickPress", "_stick_l_press"},
}};

std::optional<std::string> GenericGlyph(std::string_view control) {
    const bool face =
        control == "buttonSouth" || control == "buttonEast" || control == "buttonWest" || control == "buttonNorth";
    const bool trigger = control == "rightTrigger" || control == "leftTrigger";
    const char* name = face      ? "generic_button_circle_fill"
                       : trigger ? "generic_button_trigger_a_fill"
                                 : "generic_button_square_fill";
    return std::string("UI/InputPrompts/Generic/Default/") + name;
}

std::optional<std::string> PadGlyph(std::string_view control, const prompts::PadFamily& family) {
    if (family.Name == "Generic") {
        return GenericGlyph(control);
    }
    const bool xbox = family.Name == "Xbox";
    const bool playStation = family.Name == "PlayStation";
    const std::string folder = xbox          ? "UI/InputPrompts/Xbox Series/Default/"
                               : playStation ? "UI/InputPrompts/PlayStation Series/Default/"
                                             : "UI/InputPrompts/Nintendo Switch/Default/";
    if (playStation && (control == "start" || control == "select")) {
        const bool start = control == "start";
        const char* name = family.DualSense ? (start ? "playstation5_button_options" : "playstation5_button_create")
                                            : (start ? "playstation4_button_options" : "playstation4_button_share");
        return folder + name;
    }
    if (control == "select") {
        return folder + (xbox ? "xbox_button_view" : "switch_button_minus");
    }
    for (const PadGlyphRow& row : NamedPadGlyphs) {
        if (row.control == control) {
            return folder + std::string(xbox ? row.xbox : playStation ? row.playStation : row.nintendo);
        }
    }
    if (const std::optional<std::string_view> suffix = Find(SuffixPadGlyphs, control); suffix) {
        const char* prefix = xbox ? "xbox" : playStation ? "playstation" : "switch";
        return folder + prefix + std::string(*suffix);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> InputPrompts::BindingResourcePath(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::string device = prompts::DeviceOf(path);
    const std::string control = prompts::ControlName(path);
    if (device == "Keyboard") {
        const std::string lower = prompts::Lower(control);
        if (lower == "pause") {
            return KeyboardPath("escape");
        }
        if (lower == "leftshift" || lower == "rightshift") {
            return KeyboardPath("shift");
        }
        const std::optional<std::string_view> mapped = Find(KeyboardGlyphNames, lower);
        return KeyboardPath(mapped ? *mapped : std::string_view(lower));
    }
    if (device == "Mouse") {
        const std::optional<std::string_view> mapped = Find(MouseGlyphNames, control);
        return mapped ? std::optional<std::string>(KeyboardPath(*mapped)) : std::nullopt;
    }
    return PadGlyph(control, prompts::CurrentFamily());
}

std::optional<std::string> InputPrompts::ResourcePath(std::string_view key) {
    const std::optional<std::string> action = ActionForKey(key);
    if (GameInput::UsesController() || action != "Navigate") {
        return BindingResourcePath(PathForKey(key));
    }
    // On keyboard and mouse Navigate has the one arrows glyph, while the arrows are its keys.
    return prompts::NavigateArrowsAreDefault() ? std::optional<std::string>(KeyboardPath("arrows")) : std::nullopt;
}

} // namespace velmora
