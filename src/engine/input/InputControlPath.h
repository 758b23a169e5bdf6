#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputControl;

/// Control paths as bindings store them. "<Layout>/control/child" names that control on every device whose layout
/// is Layout or derives from it ("<Gamepad>/buttonSouth" names the south button of every pad model);
/// "/DeviceName/control" names one device's control. Names compare ignoring case.
class InputControlPath {
public:
    /// True when `path` names exactly `control`.
    static bool Matches(std::string_view path, const InputControl& control);
    /// True when `path` names `control` or one of its ancestors, or names only its device ("<Gamepad>").
    static bool MatchesPrefix(std::string_view path, const InputControl& control);
    /// The layout in angle brackets ("Gamepad" for "<Gamepad>/buttonSouth"); empty when there is none.
    static std::string DeviceLayout(std::string_view path);
    /// The control part after the device ("dpad/up" for "<Gamepad>/dpad/up"); empty when there is none.
    static std::string ControlPart(std::string_view path);
    /// Every control of a connected device that `path` names exactly, in device order.
    static std::vector<InputControl*> Resolve(std::string_view path);
    /// A readable name: the control's display name and the device in brackets ("Tab [Keyboard]"), or the display
    /// name alone with `omitDevice`. A control no layout knows reads as its control part; an empty path as "".
    static std::string ToHumanReadableString(std::string_view path, bool omitDevice = false);
};

} // namespace engine
