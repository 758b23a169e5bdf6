#pragma once

#include <string>
#include <vector>

namespace engine {

/// One control of a device layout.
struct InputControlTemplate {
    /// Path within the device, components separated by "/" ("leftButton", "dpad/up").
    std::string Path;
    /// Control layout ("Key", "Button", "Axis", "Stick", "Dpad", "Delta", "Vector2", "AnyKey").
    std::string Layout;
    /// Readable name ("Left Shift", "D-Pad Up").
    std::string DisplayName;
    /// Computed from other controls rather than reported by the device (stick directions, "shift", "anyKey").
    bool Synthetic = false;
    /// For a synthetic control that is held while any of these is: the paths of those controls.
    std::vector<std::string> Members;
};

} // namespace engine
