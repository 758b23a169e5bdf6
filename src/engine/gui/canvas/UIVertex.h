#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine::gui {

/// One vertex of a canvas graphic's mesh: position in the node's local units (y up), an 8-bit colour and texture
/// coordinates.
struct UIVertex {
    Vector3 position{0.0f};
    Color32 color;
    Vector2 uv0{0.0f};
};

} // namespace engine::gui
