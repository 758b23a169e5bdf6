#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstddef>

namespace velmora {

/// The equipment locker's own frame on the screen: the panel size by the number of owned tools, the scale that
/// fits it into the screen and the card grid inside it, in panel units.
struct EquipmentLockerFrame {
    /// Panel size: 1040 × 680 with four tools or more, else 840 × 630.
    engine::Vector2 panel{840.0f, 630.0f};
    /// Screen pixels per panel unit.
    float scale = 1.0f;
    /// Screen position of the panel's top left corner, pixels.
    engine::Vector2 corner{0.0f, 0.0f};
    /// Cards per grid row: 3 with four tools or more, else 2.
    int columns = 2;

    /// The frame for `tools` owned tools on a `screenWidth` × `screenHeight` pixel screen. The scale is
    /// min(1.5, (width − 32) / W, (height − 32) / H), at least 0.01 so a tiny window never mirrors the panel.
    static EquipmentLockerFrame For(std::size_t tools, float screenWidth, float screenHeight);

    /// Left edge of the inspect column, panel units.
    float InspectLeft() const { return panel.x - 360.0f; }
    /// Card `index` of the grid, in the grid's scrolled content.
    engine::Rect Card(std::size_t index) const;
    /// The equipped slot that takes dropped tools, panel units.
    engine::Rect EquippedSlot() const;
    /// A screen point in panel units.
    engine::Vector2 ToPanel(engine::Vector2 screen) const { return (screen - corner) / scale; }
};

} // namespace velmora
