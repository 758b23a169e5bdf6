#pragma once

#include "engine/input/InputControlTemplate.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// The registry of layouts. Control layouts: "Axis", "Button" (an axis with a press point), "Key" and "AnyKey"
/// (buttons), "Vector2", "Stick", "Dpad" and "Delta" (two-dimensional). Device layouts: "Keyboard", "Mouse",
/// "Touchscreen", "Gamepad" and the pad models "XboxGamepad", "DualShockGamepad", "DualSenseGamepad" and
/// "SwitchProController", which derive from "Gamepad" and share its controls. Names compare ignoring case.
class InputControlLayouts {
public:
    /// True when `layout` is `baseLayout` or derives from it; false for unknown names.
    static bool IsBasedOn(std::string_view layout, std::string_view baseLayout);
    /// The layout `layout` derives from; empty for a root layout or an unknown name.
    static std::string BaseLayout(std::string_view layout);
    /// True for a registered device layout.
    static bool IsDeviceLayout(std::string_view layout);
    /// The registered spelling of a layout name ("gamepad" gives "Gamepad"); empty for an unknown name.
    static std::string CanonicalName(std::string_view layout);
    /// The controls of a device layout in device order, those of the base layouts included; empty for an
    /// unknown layout.
    static std::span<const InputControlTemplate> DeviceControls(std::string_view deviceLayout);
    /// The control template a "<Layout>/control" path names, or nullptr.
    static const InputControlTemplate* FindControl(std::string_view path);
    /// The control layout a "<Layout>/control" path names ("<Keyboard>/e" gives "Key", "<Gamepad>/leftStick"
    /// gives "Stick"); empty when the path names no known control.
    static std::optional<std::string> ControlLayoutOfPath(std::string_view path);
};

} // namespace engine
