#pragma once

#include "engine/gui/canvas/Graphic.h"

#include <string>

namespace velmora {

/// The engraved vector symbol of a touch button, drawn as pixel-snapped line quads in the graphic's colour on a
/// 40-unit grid over the smaller side of its node. `symbol` is the button's action name; unknown names draw a hand.
class VaultControlGlyph : public engine::gui::Graphic {
public:
    std::string symbol;

protected:
    void OnPopulateMesh(engine::gui::VertexHelper& mesh) override;
};

} // namespace velmora
