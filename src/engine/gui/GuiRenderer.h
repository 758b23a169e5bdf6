#pragma once

#include "engine/math/Vector.h"

namespace engine::gui {

class GuiDrawList;

/// A back end for the interface: draws (or records) a frame's draw list over the back buffer after the 3D frame.
class GuiRenderer {
public:
    virtual ~GuiRenderer() = default;
    /// Draws `list` on a screen of `screenSize` pixels.
    virtual void Render(const GuiDrawList& list, Vector2Int screenSize) = 0;
};

} // namespace engine::gui
