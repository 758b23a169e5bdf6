#pragma once

#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiRenderer.h"

#include <string_view>
#include <vector>

namespace engine::gui {

/// The back end of headless runs and tests: draws nothing and keeps the last frame's draw list (rectangles,
/// textures and texts with their geometry).
class RecordingGuiRenderer final : public GuiRenderer {
public:
    void Render(const GuiDrawList& list, Vector2Int screenSize) override;

    /// The last frame rendered (empty before the first).
    const GuiDrawList& LastFrame() const { return _lastFrame; }
    Vector2Int LastScreenSize() const { return _screenSize; }
    /// Frames rendered so far.
    int FrameCount() const { return _frames; }

    /// The drawn items of the last frame of one kind, in painting order.
    std::vector<GuiDrawnItem> Items(GuiDrawnKind kind) const;
    /// The first text of the last frame whose shown text equals `text`, or null.
    const GuiDrawnItem* FindText(std::string_view text) const;

private:
    GuiDrawList _lastFrame;
    Vector2Int _screenSize{0};
    int _frames = 0;
};

} // namespace engine::gui
