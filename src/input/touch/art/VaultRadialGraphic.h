#pragma once

#include "engine/gui/canvas/Graphic.h"

namespace velmora {

/// A filled disc or a ring in the graphic's colour, filling the smaller side of its node, with a one-pixel soft
/// outer edge (and inner edge for a ring) at any screen density.
class VaultRadialGraphic : public engine::gui::Graphic {
public:
    /// False: a filled disc; true: a ring `thickness` units wide.
    bool outline = false;
    /// Ring width in local units.
    float thickness = 3.0f;

protected:
    void OnPopulateMesh(engine::gui::VertexHelper& mesh) override;
};

} // namespace velmora
