#pragma once

#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Texture;
}

namespace engine::gui {

/// One face of a style (normal, hover, active, focused and their "on" forms): the background texture, drawn
/// nine-slice by the style's border, and the text colour.
struct GUIStyleState {
    std::shared_ptr<Texture> background;
    Color textColor = Color::Black;
};

} // namespace engine::gui
