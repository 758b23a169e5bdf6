#pragma once

#include "engine/gui/raster/RasterPaint.h"
#include "engine/gui/raster/RasterShape.h"
#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::gui {

/// A small CPU painter for interface art made in code (button faces, icons, backdrops): anti-aliased shapes
/// (`RasterShape`) filled with colours or gradients (`RasterPaint`) and laid over each other with alpha blending,
/// on an image of straight-alpha colours that starts transparent. Coordinates are pixels, origin top-left, y down;
/// pixel (x, y) covers x..x + 1, y..y + 1.
class RasterPainter {
public:
    /// A transparent image; throws std::invalid_argument for sizes outside 1..16384.
    RasterPainter(int width, int height);

    /// Lays `paint` over the image inside `shape`, edges anti-aliased over one pixel; `opacity` scales its alpha.
    void Fill(const RasterShape& shape, const RasterPaint& paint, float opacity = 1.0f);
    /// A comic-style fill: the shape grown by `outline` pixels in `ink`, then the shape itself in `paint`.
    void FillOutlined(const RasterShape& shape, const RasterPaint& paint, const Color& ink, float outline);

    /// The pixel at (x, y), top-down; coordinates outside the image are clamped to its edge.
    Color Pixel(int x, int y) const;
    /// The image as an RGBA32 texture (rows flipped to the texture's bottom-up order), applied.
    std::shared_ptr<Texture2D> ToTexture(bool mipmaps = false) const;

private:
    int _width;
    int _height;
    std::vector<Color> _pixels;
};

} // namespace engine::gui
