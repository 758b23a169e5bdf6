#pragma once

#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::gui {
class Font;
class RectTransform;
} // namespace engine::gui

namespace velmora {

class NativePixelText;
class VaultControlGraphic;

/// Assembles the touch layer's buttons (plate, engraved symbol, label and key badge) and its labels. Sizes and
/// positions are canvas units in the parent node, from its centre unless an anchor says otherwise.
class MobileControlArt {
public:
    MobileControlArt() = delete;

    /// Gives `rect` a touchable plate and, unless `compact` (the layout editor's label-only buttons), the symbol of
    /// `action`, the `label` under it and a key badge for the two buttons with a keyboard twin. Returns the plate.
    static VaultControlGraphic& Button(engine::gui::RectTransform& rect, std::string_view action, std::string label,
                                       const std::shared_ptr<engine::gui::Font>& font, bool compact);
    /// A centred, untouchable label child of `parent`, anchored at `anchor`, centred at `position`, sized
    /// `dimensions`.
    static NativePixelText& Label(engine::gui::RectTransform& parent, std::string text,
                                  const std::shared_ptr<engine::gui::Font>& font, int size, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 dimensions);
};

} // namespace velmora
