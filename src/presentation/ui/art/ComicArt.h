#pragma once

#include "presentation/ui/VaultTheme.h"

#include "engine/gui/raster/RasterPainter.h"
#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace velmora {

/// The comic look of the interface art made in code: flat palette fills inside a thick ink outline, and one soft
/// highlight. Wraps a `RasterPainter` (pixels, origin top-left, y down) with the ink and the outline width.
class ComicArt {
public:
    /// The ink of every outline (the theme's `Ink`).
    static constexpr engine::Color Ink = VaultTheme::Ink;

    /// A rectangle at (x, y), `width` × `height` pixels, corners rounded by `radius`.
    static engine::gui::RasterShape Box(float x, float y, float width, float height, float radius) {
        return engine::gui::RasterShape::RoundedRect(engine::Rect{x, y, width, height}, radius);
    }

    /// A transparent image with outlines `outline` pixels wide.
    ComicArt(int width, int height, float outline);

    /// `shape` in `paint` inside an ink rim.
    void Shape(const engine::gui::RasterShape& shape, const engine::gui::RasterPaint& paint);
    /// `shape` in `paint` without a rim (details inside an outlined shape).
    void Flat(const engine::gui::RasterShape& shape, const engine::gui::RasterPaint& paint, float opacity = 1.0f);
    /// A line `width` pixels wide through `points` inside an ink rim.
    void Line(std::vector<engine::Vector2> points, float width, const engine::Color& color);
    /// The one highlight: `shape` in translucent white.
    void Highlight(const engine::gui::RasterShape& shape, float opacity = 0.35f);

    /// The picture as a texture without mip maps.
    std::shared_ptr<engine::Texture2D> Texture() const { return _painter.ToTexture(false); }

private:
    engine::gui::RasterPainter _painter;
    float _outline;
};

} // namespace velmora
