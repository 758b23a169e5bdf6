#pragma once

#include "engine/gui/GuiDrawList.h"

#include <string_view>

namespace velmora::test {

/// The first text of `painted` that reads `text`, or null.
inline const engine::gui::GuiDrawnItem* FindDrawnText(const engine::gui::GuiDrawList& painted, std::string_view text) {
    for (const auto& item : painted.Items()) {
        if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == text) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace velmora::test
