#pragma once

#include <string>
#include <vector>

namespace velmora {

/// The prompt glyph pictures, made in code and registered as texture generators under
/// "UI/InputPrompts/<folder>/Default/<name>": key caps with their letters, the mouse with the part in use, and the
/// buttons, triggers, D-pads and sticks of the Xbox, PlayStation, Switch and Generic pads. 64 × 64, light on
/// transparent.
class PromptGlyphArt {
public:
    /// Registers every glyph's generator (again after a resource reset; later calls replace the same generators).
    static void Register();
    /// Every glyph path the generators answer, in registration order.
    static std::vector<std::string> Paths();
};

} // namespace velmora
