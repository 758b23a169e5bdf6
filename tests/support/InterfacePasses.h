#pragma once

#include "engine/gui/Event.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string_view>

namespace velmora::test {

/// A layout pass and a drawing pass of `draw` with the pointer at `pointer`, straight through the interface (no
/// components needed), the drawing recorded into `painted` (cleared first).
inline void RecordDrawPasses(const std::function<void()>& draw, engine::gui::GuiDrawList& painted,
                             engine::Vector2 pointer = {-1.0f, -1.0f}) {
    engine::gui::Event layout = engine::gui::Event::Layout(pointer);
    engine::gui::GuiSystem::RunPass(layout, draw, nullptr);
    painted.Clear();
    engine::gui::Event repaint = engine::gui::Event::Repaint(pointer);
    engine::gui::GuiSystem::RunPass(repaint, draw, &painted);
}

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
