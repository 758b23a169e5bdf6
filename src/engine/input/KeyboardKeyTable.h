#pragma once

// Engine-internal: the keyboard's keys, one table shared by the keyboard layout and the SDL back end.

#include <span>

namespace engine {

/// One physical key: its SDL scancode, its control name ("leftShift") and its readable name ("Left Shift").
struct KeyboardKey {
    int Scancode;
    const char* Name;
    const char* DisplayName;
};

/// Every key of the keyboard layout, in layout order.
std::span<const KeyboardKey> KeyboardKeys();

} // namespace engine
