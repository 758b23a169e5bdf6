#include "engine/gui/RecordingGuiRenderer.h"

namespace engine::gui {

void RecordingGuiRenderer::Render(const GuiDrawList& list, Vector2Int screenSize) {
    _lastFrame = list;
    _screenSize = screenSize;
    ++_frames;
}

std::vector<GuiDrawnItem> RecordingGuiRenderer::Items(GuiDrawnKind kind) const {
    std::vector<GuiDrawnItem> items;
    for (const GuiDrawnItem& item : _lastFrame.Items()) {
        if (item.kind == kind) {
            items.push_back(item);
        }
    }
    return items;
}

const GuiDrawnItem* RecordingGuiRenderer::FindText(std::string_view text) const {
    for (const GuiDrawnItem& item : _lastFrame.Items()) {
        if (item.kind == GuiDrawnKind::Text && item.text == text) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace engine::gui
