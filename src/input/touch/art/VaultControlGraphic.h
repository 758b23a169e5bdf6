#pragma once

#include "engine/gui/canvas/Graphic.h"

namespace velmora {

/// The cut-corner plate of a touch button: a drop shadow, a rim whose colour tells invalid, selected, primary or
/// plain, a face that lightens while pressed, and a bright line near the top (not on a key badge). The colours are
/// fixed; the graphic's own colour is not used. Whoever changes a flag marks the plate for redrawing.
class VaultControlGraphic : public engine::gui::Graphic {
public:
    bool primary = false;
    bool selected = false;
    bool invalid = false;
    /// A small key badge: corners cut by 4 instead of 12 and no highlight line.
    bool badge = false;
    /// True while a finger holds the button.
    bool pressed = false;

protected:
    void OnPopulateMesh(engine::gui::VertexHelper& mesh) override;
};

} // namespace velmora
