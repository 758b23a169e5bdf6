#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine::gui {

class GuiDrawList;
class Graphic;

/// A retained screen-space canvas drawn over the screen (and under the immediate-mode GUI): the Graphics under
/// its object, in hierarchy order, with geometry rebuilt only when marked or when their rectangle moves. Its node
/// covers the screen at `ScaleFactor` pixels per canvas unit (set by a CanvasScaler on the same object, else 1).
/// Canvases draw by sorting order (greater on top) and receive pointer events topmost first.
class Canvas : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Graphics snap their rectangles to whole pixels (see Graphic::GetPixelAdjustedRect).
    bool PixelPerfect() const { return _pixelPerfect; }
    void SetPixelPerfect(bool value) { _pixelPerfect = value; }

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The screen in pixels.
    static Vector2 ScreenSize();
    /// The canvas in canvas units (the screen divided by the scale factor).
    Vector2 Size() const;

    /// The graphics under this canvas in drawing order (active and enabled ones).
    std::vector<Graphic*> Graphics() const;

    /// Enabled canvases by sorting order, lowest first (ties in order of enabling).
    static std::vector<Canvas*> ActiveCanvases();
    /// Appends every enabled canvas's geometry to `list`.
    static void RenderAll(GuiDrawList& list);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _pixelPerfect = false;
};

} // namespace engine::gui
