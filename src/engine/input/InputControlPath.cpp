/*
 * Splits control path text into a device part and a control part, then uses the pieces to test
 * controls, to find them on connected devices or to make a readable label. Parse is the shared
 * first step, and text it rejects matches nothing and resolves to nothing. DeviceMatches accepts a
 * device by layout ancestry or by name, depending on the form of the path. ComponentsMatch then
 * compares the control part, either whole or as a leading run of components.
 */
#include "engine/input/InputControlPath.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputSystem.h"

#include <optional>
#include <vector>

namespace engine {
namespace {

// The views point into the text given to Parse, so they must not outlive it. A successful parse
// fills either the layout or the device name and leaves the other empty, which is how later code
// tells the two forms apart.
struct ParsedPath {
    std::string_view layout;     // "<Layout>" form
    std::string_view deviceName; // "/Name" form
    std::string_view control;    // the rest, without leading "/"
};

std::optional<ParsedPath> Parse(std::string_view path) {
    ParsedPath parsed;
    std::string_view rest;
    if (path.starts_with('<')) {
        const std::size_t close = path.find('>');
        // Turns away an unclosed "<Keyboard" and an empty "<>".
        if (close == std::string_view::npos || close == 1) {
            return std::nullopt;
        }
        parsed.layout = path.substr(1, close - 1);
        rest = path.substr(close + 1);
    } else if (path.starts_with('/')) {
        // The search starts at 1 to pass over the leading slash. In "/Gamepad1/dpad/up" the next
        // slash is at 9, so the name is the 8 characters from 1; without a second slash the rest
        // of the text is the name.
        const std::size_t slash = path.find('/', 1);
        parsed.deviceName = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
        if (parsed.deviceName.empty()) {
            return std::nullopt;
        }
        rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    } else {
        return std::nullopt;
    }
    // Catches text stuck to the bracket, as in "<Keyboard>e". A named device's remainder is empty
    // or starts with the slash kept above, so it passes.
    if (!rest.empty() && !rest.starts_with('/')) {
        return std::nullopt;
    }
    // Drops repeated slashes too, so "<Keyboard>//e" gives "e", while "<Keyboard>/" leaves the
    // control part empty.
    while (rest.starts_with('/')) {
        rest.remove_prefix(1);
    }
    parsed.control = rest;
    return parsed;
}

bool DeviceMatches(const ParsedPath& path, const InputDevice& device) {
    if (!path.layout.empty()) {
        // Goes by ancestry, so "<Gamepad>" accepts a device with the "XboxGamepad" layout, but
        // "<XboxGamepad>" does not accept a plain "Gamepad".
        return InputControlLayouts::IsBasedOn(device.Layout(), path.layout);
    }
    return InputNames::Equal(path.deviceName, device.Name());
}

// True when the components of `pattern` equal the first components of `control` ("dpad" is a prefix of
// "dpad/up", "dp" is not); with `whole` every component must match.
bool ComponentsMatch(std::string_view pattern, std::string_view control, bool whole) {
    // A path with no control part, such as "<Gamepad>", is a prefix of any control on a matching
    // device but is not a whole match for a control that has a path.
    if (pattern.empty()) {
        return !whole || control.empty();
    }
    if (control.size() < pattern.size() || !InputNames::Equal(control.substr(0, pattern.size()), pattern)) {
        return false;
    }
    // Equal sizes are accepted first, so the character after the pattern is read only when there
    // is one.
    return control.size() == pattern.size() || (!whole && control[pattern.size()] == '/');
}

bool MatchControl(std::string_view path, const InputControl& control, bool whole) {
    const std::optional<ParsedPath> parsed = Parse(path);
    if (!parsed || !DeviceMatches(*parsed, control.Device())) {
        return false;
    }
    return ComponentsMatch(parsed->control, control.ControlPath(), whole);
}

// Looks among the devices the input system lists now, so a label for a "/Name" path can change
// with them. Without a match the empty result leads to no display names.
std::string LayoutOfNamedDevice(std::string_view deviceName) {
    for (InputDevice* device : InputSystem::Devices()) {
        if (InputNames::Equal(device->Name(), deviceName)) {
            return device->Layout();
        }
    }
    return {};
}

} // namespace

bool InputControlPath::Matches(std::string_view path, const InputControl& control) {
    return MatchControl(path, control, true);
}

bool InputControlPath::MatchesPrefix(std::string_view path, const InputControl& control) {
    return MatchControl(path, control, false);
}

std::vector<InputControl*> InputControlPath::Resolve(std::string_view path) {
    std::vector<InputControl*> controls;
    const std::optional<ParsedPath> parsed = Parse(path);
    if (!parsed || parsed->control.empty()) {
        return controls;
    }
    // Collects at most one control per device, in device order: with two pads listed,
    // "<Gamepad>/buttonSouth" gives two controls. The pointers are borrowed from the devices.
    for (InputDevice* device : InputSystem::Devices()) {
        if (DeviceMatches(*parsed, *device)) {
            if (InputControl* control = device->TryGetControl(parsed->control)) {
                controls.push_back(control);
            }
        }
    }
    return controls;
}

std::string InputControlPath::DeviceLayout(std::string_view path) {
    const std::optional<ParsedPath> parsed = Parse(path);
    // A "/Name" path parses but has no layout, so it gives an empty string just like text that
    // cannot be parsed.
    return parsed ? std::string(parsed->layout) : std::string();
}

std::string InputControlPath::ControlPart(std::string_view path) {
    const std::optional<ParsedPath> parsed = Parse(path);
    return parsed ? std::string(parsed->control) : std::string();
}

std::string InputControlPath::ToHumanReadableString(std::string_view path, bool omitDevice) {
    const std::optional<ParsedPath> parsed = Parse(path);
    if (!parsed) {
        return std::string(path);
    }
    const std::string layout =
        !parsed->layout.empty() ? std::string(parsed->layout) : LayoutOfNamedDevice(parsed->deviceName);
    // Falls back to the raw control part when no template matches: "<Keyboard>/foo" becomes "foo
    // [Keyboard]", while "<gamepad>/dpad/up" becomes "D-Pad Up [Gamepad]".
    std::string name(parsed->control);
    for (const InputControlTemplate& control : InputControlLayouts::DeviceControls(layout)) {
        if (InputNames::Equal(control.Path, parsed->control)) {
            name = control.DisplayName;
            break;
        }
    }
    if (omitDevice) {
        // For a path that names just a device this returns an empty string.
        return name;
    }
    std::string device = InputControlLayouts::CanonicalName(layout);
    // An unregistered layout or an unlisted device is shown as it was written in the path.
    if (device.empty()) {
        device = !parsed->layout.empty() ? std::string(parsed->layout) : std::string(parsed->deviceName);
    }
    return name.empty() ? device : name + " [" + device + "]";
}

} // namespace engine
