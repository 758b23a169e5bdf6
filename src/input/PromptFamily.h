#pragma once

// What the prompt files share about the pad in use and their caches; only src/input includes this.

#include <functional>
#include <string>
#include <string_view>

namespace velmora::prompts {

/// Hashes strings and string views alike, so caches keyed by text are searched without copying the key.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// The family of the pad in use and whether it is a DualSense (the newer PlayStation names and glyphs).
struct PadFamily {
    std::string Name = "Generic";
    bool DualSense = false;
};

/// The family of the pad in use, else of the most recently used pad; Generic without a pad.
PadFamily CurrentFamily();
/// The control part of a path with leading slashes removed ("<Gamepad>/dpad/up" gives "dpad/up").
std::string ControlName(std::string_view path);
/// The canonical device layout of a path ("Keyboard", "Mouse", "Gamepad", ...); empty when unknown.
std::string DeviceOf(std::string_view path);
std::string Lower(std::string_view text);
/// True while the four keyboard parts of Navigate are the arrow keys.
bool NavigateArrowsAreDefault();
/// Empties the cache of formatted prompt texts.
void ForgetFormattedTexts();

} // namespace velmora::prompts
