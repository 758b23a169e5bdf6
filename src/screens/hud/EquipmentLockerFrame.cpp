#include "screens/hud/EquipmentLockerFrame.h"

#include <algorithm>

namespace velmora {

EquipmentLockerFrame EquipmentLockerFrame::For(std::size_t tools, float screenWidth, float screenHeight) {
    EquipmentLockerFrame frame;
    const bool wide = tools >= 4;
    frame.panel = wide ? engine::Vector2{1040.0f, 680.0f} : engine::Vector2{840.0f, 630.0f};
    frame.columns = wide ? 3 : 2;
    frame.scale = std::max(
        0.01f, std::min({1.5f, (screenWidth - 32.0f) / frame.panel.x, (screenHeight - 32.0f) / frame.panel.y}));
    frame.corner = {(screenWidth - frame.panel.x * frame.scale) / 2.0f,
                    (screenHeight - frame.panel.y * frame.scale) / 2.0f};
    return frame;
}

engine::Rect EquipmentLockerFrame::Card(std::size_t index) const {
    const auto columnCount = static_cast<std::size_t>(columns);
    const auto column = static_cast<float>(index % columnCount);
    const auto row = static_cast<float>(index / columnCount);
    return engine::Rect{202.0f * column, 150.0f * row, 190.0f, 138.0f};
}

engine::Rect EquipmentLockerFrame::EquippedSlot() const {
    return engine::Rect{InspectLeft(), panel.y - 124.0f, 332.0f, 96.0f};
}

} // namespace velmora
