/*
 * Builds one table of control and device layouts on first use and answers questions about names,
 * ancestry and device controls from it. Find is the common entry: it looks a name up ignoring
 * case, and the public methods read the entry it returns. Ancestry is stored as the base layout's
 * name and followed step by step, while a device's controls are stored complete in its own entry.
 * Since the table is constant once built, pointers and spans handed out keep pointing at valid
 * entries while the program runs.
 */
#include "engine/input/InputControlLayouts.h"

#include "engine/input/InputControlPath.h"
#include "engine/input/InputNames.h"
#include "engine/input/KeyboardKeyTable.h"

#include <vector>

namespace engine {
namespace {

// One registry entry. An empty base marks a root layout, and the control list is filled for device
// layouts.
struct Layout {
    std::string name;
    std::string base;
    bool device = false;
    std::vector<InputControlTemplate> controls;
};

// Adds a button that is not synthetic and has no member controls.
void AddButton(std::vector<InputControlTemplate>& controls, std::string path, std::string displayName) {
    controls.push_back({std::move(path), "Button", std::move(displayName), false, {}});
}

// A two-dimensional control reported as a whole, with its axes and its four directions computed from it.
void AddVectorWithParts(std::vector<InputControlTemplate>& controls, const std::string& path, const std::string& layout,
                        const std::string& displayName) {
    // The whole control goes in ahead of its parts. "leftStick" yields seven entries: itself,
    // "leftStick/x", "leftStick/y" and the four directions, such as "leftStick/up" shown as "Left
    // Stick Up".
    controls.push_back({path, layout, displayName, false, {}});
    controls.push_back({path + "/x", "Axis", displayName + " X", true, {}});
    controls.push_back({path + "/y", "Axis", displayName + " Y", true, {}});
    for (const char* direction : {"up", "down", "left", "right"}) {
        std::string name = direction;
        std::string readable = name;
        // Upper-cases the first letter by ASCII arithmetic, which works because the four names
        // start with a lowercase letter: "up" becomes "Up".
        readable[0] = static_cast<char>(readable[0] - 'a' + 'A');
        controls.push_back({path + "/" + name, "Button", displayName + " " + readable, true, {}});
    }
}

std::vector<InputControlTemplate> KeyboardControls() {
    std::vector<InputControlTemplate> controls;
    // Collected alongside the key entries so that "anyKey" covers each key in the table without a
    // second list to maintain.
    std::vector<std::string> allKeys;
    for (const KeyboardKey& key : KeyboardKeys()) {
        controls.push_back({key.Name, "Key", key.DisplayName, false, {}});
        allKeys.emplace_back(key.Name);
    }
    // The last field names the controls this one is computed from, as paths within the same
    // device. The list is moved here, so it must be complete by now and is not to be used
    // afterwards.
    controls.push_back({"anyKey", "AnyKey", "Any Key", true, std::move(allKeys)});
    // A name listed here has to match a key name in the key table, since the left and right keys
    // are referred to by text alone.
    controls.push_back({"shift", "Button", "Shift", true, {"leftShift", "rightShift"}});
    controls.push_back({"ctrl", "Button", "Control", true, {"leftCtrl", "rightCtrl"}});
    controls.push_back({"alt", "Button", "Alt", true, {"leftAlt", "rightAlt"}});
    return controls;
}

std::vector<InputControlTemplate> MouseControls() {
    std::vector<InputControlTemplate> controls;
    // The position gets no axis or direction entries, unlike the motion and the wheel below, so a
    // path such as "<Mouse>/position/x" finds no template.
    controls.push_back({"position", "Vector2", "Position", false, {}});
    AddVectorWithParts(controls, "delta", "Delta", "Delta");
    AddVectorWithParts(controls, "scroll", "Delta", "Scroll");
    AddButton(controls, "leftButton", "Left Button");
    AddButton(controls, "rightButton", "Right Button");
    AddButton(controls, "middleButton", "Middle Button");
    AddButton(controls, "forwardButton", "Forward");
    AddButton(controls, "backButton", "Back");
    return controls;
}

std::vector<InputControlTemplate> GamepadControls() {
    std::vector<InputControlTemplate> controls;
    AddButton(controls, "buttonSouth", "Button South");
    AddButton(controls, "buttonEast", "Button East");
    AddButton(controls, "buttonWest", "Button West");
    AddButton(controls, "buttonNorth", "Button North");
    AddButton(controls, "leftShoulder", "Left Shoulder");
    AddButton(controls, "rightShoulder", "Right Shoulder");
    AddButton(controls, "leftTrigger", "Left Trigger");
    AddButton(controls, "rightTrigger", "Right Trigger");
    AddButton(controls, "start", "Start");
    AddButton(controls, "select", "Select");
    AddButton(controls, "leftStickPress", "Left Stick Press");
    AddButton(controls, "rightStickPress", "Right Stick Press");
    AddVectorWithParts(controls, "leftStick", "Stick", "Left Stick");
    AddVectorWithParts(controls, "rightStick", "Stick", "Right Stick");
    // The D-pad is four buttons; its vector is computed from them.
    controls.push_back({"dpad", "Dpad", "D-Pad", false, {}});
    AddButton(controls, "dpad/up", "D-Pad Up");
    AddButton(controls, "dpad/down", "D-Pad Down");
    AddButton(controls, "dpad/left", "D-Pad Left");
    AddButton(controls, "dpad/right", "D-Pad Right");
    return controls;
}

// Must not call Find or Layouts, directly or through another function: it runs while the static
// table in Layouts is being initialised, and re-entering that initialisation is undefined
// behaviour.
std::vector<Layout> BuildLayouts() {
    // Bases are given by name, so "Key" leads to "Button" and then to "Axis". A misspelt base
    // would end the chain early, and a circular one would make IsBasedOn loop forever.
    std::vector<Layout> layouts{
        {"Axis", "", false, {}},         {"Button", "Axis", false, {}},   {"Key", "Button", false, {}},
        {"AnyKey", "Button", false, {}}, {"Vector2", "", false, {}},      {"Stick", "Vector2", false, {}},
        {"Dpad", "Vector2", false, {}},  {"Delta", "Vector2", false, {}},
    };
    layouts.push_back({"Keyboard", "", true, KeyboardControls()});
    layouts.push_back({"Mouse", "", true, MouseControls()});
    // Registered without controls: it counts as a device layout, but its control list is empty.
    layouts.push_back({"Touchscreen", "", true, {}});
    // Each pad model gets its own copy of the list because DeviceControls reads just the entry it
    // finds and does not climb to the base. A model with extra controls would need them added to
    // its own copy.
    const std::vector<InputControlTemplate> pad = GamepadControls();
    layouts.push_back({"Gamepad", "", true, pad});
    layouts.push_back({"XboxGamepad", "Gamepad", true, pad});
    layouts.push_back({"DualShockGamepad", "Gamepad", true, pad});
    layouts.push_back({"DualSenseGamepad", "DualShockGamepad", true, pad});
    layouts.push_back({"SwitchProController", "Gamepad", true, pad});
    return layouts;
}

const std::vector<Layout>& Layouts() {
    // Built once, on the first call; the language makes that initialisation thread-safe.
    static const std::vector<Layout> layouts = BuildLayouts();
    return layouts;
}

const Layout* Find(std::string_view name) {
    for (const Layout& layout : Layouts()) {
        if (InputNames::Equal(layout.name, name)) {
            return &layout;
        }
    }
    return nullptr;
}

} // namespace

bool InputControlLayouts::IsBasedOn(std::string_view layout, std::string_view baseLayout) {
    // Starts with the layout itself, so a layout is based on itself. "DualSenseGamepad" passes
    // through "DualShockGamepad" and reaches "Gamepad"; an unknown name gives a null start and
    // falls straight through to false.
    for (const Layout* current = Find(layout); current != nullptr;
         current = current->base.empty() ? nullptr : Find(current->base)) {
        if (InputNames::Equal(current->name, baseLayout)) {
            return true;
        }
    }
    return false;
}

std::string InputControlLayouts::BaseLayout(std::string_view layout) {
    const Layout* found = Find(layout);
    return found != nullptr ? found->base : std::string();
}

bool InputControlLayouts::IsDeviceLayout(std::string_view layout) {
    const Layout* found = Find(layout);
    return found != nullptr && found->device;
}

std::string InputControlLayouts::CanonicalName(std::string_view layout) {
    const Layout* found = Find(layout);
    return found != nullptr ? found->name : std::string();
}

std::span<const InputControlTemplate> InputControlLayouts::DeviceControls(std::string_view deviceLayout) {
    const Layout* found = Find(deviceLayout);
    // A control layout such as "Button" is turned away here as well as an unknown name. The span
    // returned below refers to the registry's own list and copies nothing.
    if (found == nullptr || !found->device) {
        return {};
    }
    return found->controls;
}

const InputControlTemplate* InputControlLayouts::FindControl(std::string_view path) {
    const std::string control = InputControlPath::ControlPart(path);
    // A path that names just a device, such as "<Gamepad>", ends here, as does one that cannot be
    // parsed.
    if (control.empty()) {
        return nullptr;
    }
    // A path of the "/Name" form has no layout, so the list is empty and the result is nullptr
    // even if such a device is connected.
    for (const InputControlTemplate& candidate : DeviceControls(InputControlPath::DeviceLayout(path))) {
        if (InputNames::Equal(candidate.Path, control)) {
            return &candidate;
        }
    }
    return nullptr;
}

std::optional<std::string> InputControlLayouts::ControlLayoutOfPath(std::string_view path) {
    const InputControlTemplate* control = FindControl(path);
    if (control == nullptr) {
        return std::nullopt;
    }
    return control->Layout;
}

} // namespace engine
