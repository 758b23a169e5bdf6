// Prompt keys and their labels: the pad family, the action a key names, the control path it stands for on the
// device in use, and the short text labels of keys and control paths.
#include "input/InputPrompts.h"

#include "input/GameInput.h"
#include "input/PromptFamily.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace prompts {
namespace {

struct FamilyCache {
    const engine::InputDevice* pad = nullptr;
    PadFamily family;
    bool set = false;
};

FamilyCache& Cache() {
    static FamilyCache cache;
    return cache;
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

PadFamily FamilyOf(const engine::InputDevice& pad) {
    const engine::InputDeviceDescription& about = pad.Description();
    const std::string description =
        Lower(pad.Layout() + " " + about.Product + " " + about.Manufacturer + " " + about.InterfaceName);
    PadFamily family;
    family.DualSense = Contains(description, "dualsense");
    if (Contains(description, "dualshock") || Contains(description, "dualsense") ||
        Contains(description, "playstation") || Contains(description, "sony")) {
        family.Name = "PlayStation";
    } else if (Contains(description, "switch") || Contains(description, "nintendo")) {
        family.Name = "Switch";
    } else if (Contains(description, "xinput") || Contains(description, "xbox") || Contains(description, "microsoft")) {
        family.Name = "Xbox";
    }
    return family;
}

// Prompt keys that name an action.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> KeyActions{{
    {"1", "Tool1"},
    {"2", "Tool2"},
    {"3", "Tool3"},
    {"4", "Tool4"},
    {"5", "Tool5"},
    {"6", "Tool6"},
    {"e", "Interact"},
    {"f", "Relocate"},
    {"g", "Grenade"},
    {"q", "Proficiencies"},
    {"r", "Overdrive"},
    {"esc", "Cancel"},
    {"escape", "Cancel"},
    {"jump", "Jump"},
    {"space", "Jump"},
    {"pause", "Pause"},
    {"shift", "QuickBuy"},
    {"enter", "Submit"},
    {"return", "Submit"},
    {"submit", "Submit"},
    {"arrows", "Navigate"},
    {"tree_pin", "Pin"},
    {"navigate", "Navigate"},
    {"overdrive", "Overdrive"},
    {"quick_buy", "QuickBuy"},
    {"quick_buy_key", "QuickBuy"},
    {"tree_learn", "Submit"},
    {"tree_focus", "TreeFocus"},
    {"menu_focus", "MenuFocus"},
    {"tools_next", "NextTool"},
    {"tools_previous", "PreviousTool"},
    {"reset_tree", "ResetTree"},
    {"mouse_left", "Primary"},
    {"mouse_right", "Secondary"},
    {"detail_scroll", "DetailScroll"},
    {"tree_prerequisite", "Prerequisite"},
}};

// Pad button names per family, in the order Xbox, PlayStation, Switch, Generic.
struct PadLabel {
    std::string_view control;
    std::array<std::string_view, 4> names;
};
constexpr std::array<PadLabel, 16> PadLabels{{
    {"buttonSouth", {"A", "Cross", "B", "South"}},
    {"buttonEast", {"B", "Circle", "A", "East"}},
    {"buttonWest", {"X", "Square", "Y", "West"}},
    {"buttonNorth", {"Y", "Triangle", "X", "North"}},
    {"start", {"Menu", "Options", "Plus", "Start"}},
    {"select", {"View", "Share", "Minus", "Select"}},
    {"rightTrigger", {"RT", "R2", "ZR", "RT"}},
    {"leftTrigger", {"LT", "L2", "ZL", "LT"}},
    {"rightShoulder", {"RB", "R1", "R", "RB"}},
    {"leftShoulder", {"LB", "L1", "L", "LB"}},
    {"rightStickPress", {"RS", "R3", "RS", "RS"}},
    {"leftStickPress", {"LS", "L3", "LS", "LS"}},
    {"rightStick", {"RS", "RS", "RS", "RS"}},
    {"leftStick", {"LS", "LS", "LS", "LS"}},
    {"dpad", {"D-pad", "D-pad", "D-pad", "D-pad"}},
    {"dpad/up", {"D-pad up", "D-pad up", "D-pad up", "D-pad up"}},
}};

std::size_t FamilyColumn(std::string_view family) {
    return family == "Xbox" ? 0 : family == "PlayStation" ? 1 : family == "Switch" ? 2 : 3;
}

template <std::size_t N>
std::optional<std::string> Lookup(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                                  std::string_view key) {
    for (const auto& [from, to] : table) {
        if (from == key) {
            return std::string(to);
        }
    }
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> KeyboardLabels{{
    {"shift", "Shift"},
    {"leftShift", "Shift"},
    {"rightShift", "Shift"},
    {"enter", "Enter"},
    {"space", "Space"},
    {"escape", "Esc"},
    {"upArrow", "Up"},
    {"downArrow", "Down"},
    {"leftArrow", "Left"},
    {"rightArrow", "Right"},
    {"numpadEnter", "Numpad Enter"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> MouseLabels{{
    {"leftButton", "LMB"},
    {"rightButton", "RMB"},
    {"middleButton", "MMB"},
    {"scroll/up", "Wheel up"},
    {"scroll/down", "Wheel down"},
}};

std::string PadLabelOf(std::string_view control, const PadFamily& family) {
    if (control == "select" && family.Name == "PlayStation" && family.DualSense) {
        return "Create";
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> directions{{
        {"dpad/down", "D-pad down"},
        {"dpad/left", "D-pad left"},
        {"dpad/right", "D-pad right"},
    }};
    if (std::optional<std::string> direction = Lookup(directions, control)) {
        return *direction;
    }
    for (const PadLabel& row : PadLabels) {
        if (row.control == control) {
            return std::string(row.names[FamilyColumn(family.Name)]);
        }
    }
    return {};
}

} // namespace

PadFamily CurrentFamily() {
    const engine::InputDevice* pad = GameInput::ActiveGamepad();
    if (pad == nullptr) {
        pad = engine::InputSystem::CurrentGamepad();
    }
    if (pad == nullptr) {
        return PadFamily{};
    }
    FamilyCache& cache = Cache();
    if (!cache.set || cache.pad != pad) {
        cache.pad = pad;
        cache.family = FamilyOf(*pad);
        cache.set = true;
    }
    return cache.family;
}

std::string ControlName(std::string_view path) {
    std::string control = engine::InputControlPath::ControlPart(path);
    control.erase(0, control.find_first_not_of('/'));
    return control;
}

std::string DeviceOf(std::string_view path) {
    return engine::InputControlLayouts::CanonicalName(engine::InputControlPath::DeviceLayout(path));
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool NavigateArrowsAreDefault() {
    static constexpr std::array<std::pair<const char*, const char*>, 4> arrows{{
        {"Up", "<Keyboard>/upArrow"},
        {"Down", "<Keyboard>/downArrow"},
        {"Left", "<Keyboard>/leftArrow"},
        {"Right", "<Keyboard>/rightArrow"},
    }};
    return std::all_of(arrows.begin(), arrows.end(), [](const auto& part) {
        return GameInput::BindingPath("Navigate", false, part.first) == part.second;
    });
}

} // namespace prompts

std::string InputPrompts::ControllerFamily() {
    return prompts::CurrentFamily().Name;
}

void InputPrompts::ResetCaches() {
    prompts::Cache() = prompts::FamilyCache{};
    prompts::ForgetFormattedTexts();
}

std::optional<std::string> InputPrompts::ActionForKey(std::string_view key) {
    return prompts::Lookup(prompts::KeyActions, prompts::Lower(key));
}

std::string InputPrompts::PathForKey(std::string_view key) {
    const std::optional<std::string> action = ActionForKey(key);
    if (!action) {
        return "<Keyboard>/" + prompts::Lower(key);
    }
    if (GameInput::UsesController()) {
        return GameInput::BindingPath(*action, true).value_or("");
    }
    std::optional<std::string_view> part;
    if (*action == "QuickBuy") {
        part = key == "shift" ? "Modifier" : "Button";
    }
    std::string path = GameInput::BindingPath(*action, false, part).value_or("");
    if (path.empty() && (*action == "PreviousTool" || *action == "NextTool")) {
        // Without a key of their own, the wheel steps tools.
        path = *action == "PreviousTool" ? "<Mouse>/scroll/down" : "<Mouse>/scroll/up";
    }
    return path;
}

std::string InputPrompts::Label(std::string_view key) {
    const std::optional<std::string> action = ActionForKey(key);
    if (!action) {
        return std::string(key);
    }
    if (!GameInput::UsesController()) {
        if (key == "quick_buy") {
            return BindingLabel(GameInput::BindingPath("QuickBuy", false, "Modifier").value_or("")) + " + " +
                   BindingLabel(GameInput::BindingPath("QuickBuy", false, "Button").value_or(""));
        }
        if (*action == "Navigate") {
            if (prompts::NavigateArrowsAreDefault()) {
                return "Arrows";
            }
            std::string joined;
            for (const char* part : {"Up", "Left", "Down", "Right"}) {
                joined += (joined.empty() ? "" : " / ") +
                          BindingLabel(GameInput::BindingPath("Navigate", false, part).value_or(""));
            }
            return joined;
        }
    }
    return BindingLabel(PathForKey(key));
}

std::string InputPrompts::BindingLabel(std::string_view path) {
    if (path.empty()) {
        return "Unbound";
    }
    const std::string device = prompts::DeviceOf(path);
    const std::string control = prompts::ControlName(path);
    std::optional<std::string> label;
    if (device == "Keyboard") {
        label = prompts::Lookup(prompts::KeyboardLabels, control);
        if (!label && control.size() == 1) {
            label = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(control[0]))));
        }
    } else if (device == "Mouse") {
        label = prompts::Lookup(prompts::MouseLabels, control);
    } else {
        const std::string pad = prompts::PadLabelOf(control, prompts::CurrentFamily());
        if (!pad.empty()) {
            label = pad;
        }
    }
    return label ? *label : engine::InputControlPath::ToHumanReadableString(path, true);
}

} // namespace velmora
