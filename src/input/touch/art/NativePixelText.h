#pragma once

#include "engine/gui/canvas/Text.h"

namespace velmora {

/// A canvas text whose whole mesh moves by one common sub-pixel offset that puts its first vertex on a whole
/// screen pixel, so small labels stay sharp at any density.
class NativePixelText : public engine::gui::Text {
protected:
    void OnPopulateMesh(engine::gui::VertexHelper& mesh) override;
};

} // namespace velmora
