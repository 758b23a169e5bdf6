/*
 * Paints shapes into a float image on the CPU and converts the result to an 8-bit texture. Fill
 * clips the shape's bounds to the image, walks them in tiles, turns each remaining pixel's signed
 * distance into coverage, and blends the paint's colour into _pixels. Each fill blends over what
 * is already there, so the order of calls decides what lies on top. ToTexture copies the image and
 * leaves it unchanged, so painting can go on afterwards.
 */
#include "engine/gui/raster/RasterPainter.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace engine::gui {

namespace {

// The exception text in the constructor repeats this number, so change both together.
constexpr int MaximumSize = 16384;
// Side of the square blocks of pixels a fill decides on at once, in pixels.
constexpr int Tile = 8;

// A channel of 0..1 as 0..255, rounded to nearest (images of millions of texels convert in one pass).
std::uint8_t ToByte(float value) {
    // Adding 0.5 makes the truncating cast round: 0.5 becomes 128. The clamp comes first, so 1.0
    // gives 255.5 and still ends at 255.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Straight-alpha "source over destination".
Color Over(const Color& source, const Color& destination) {
    const float alpha = source.a + destination.a * (1.0f - source.a);
    // Two fully transparent colours would otherwise divide by zero below.
    if (alpha <= 0.0f) {
        return Color::Clear;
    }
    // The share of the destination still visible through the source. Half-transparent over
    // half-transparent gives alpha 0.75 and keep 0.25, so the source weighs 0.5 / 0.75, two thirds
    // of the colour.
    const float keep = destination.a * (1.0f - source.a);
    return Color{(source.r * source.a + destination.r * keep) / alpha,
                 (source.g * source.a + destination.g * keep) / alpha,
                 (source.b * source.a + destination.b * keep) / alpha, alpha};
}

} // namespace

RasterPainter::RasterPainter(int width, int height) : _width(width), _height(height) {
    // Checked before the multiplication below, where a negative size would turn into a huge
    // std::size_t. Pixel also relies on both sides being at least 1 for its clamp ranges.
    if (width < 1 || height < 1 || width > MaximumSize || height > MaximumSize) {
        throw std::invalid_argument("A raster image is 1 to 16384 pixels on each side.");
    }
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color::Clear);
}

void RasterPainter::Fill(const RasterShape& shape, const RasterPaint& paint, float opacity) {
    const Rect bounds = shape.Bounds();
    // Rounded outwards so that partly touched pixels are included, then cut to the image. A shape
    // wholly outside leaves an empty range, and the loops do not run.
    const int xMin = std::max(0, static_cast<int>(std::floor(bounds.XMin())));
    const int yMin = std::max(0, static_cast<int>(std::floor(bounds.YMin())));
    const int xMax = std::min(_width, static_cast<int>(std::ceil(bounds.XMax())));
    const int yMax = std::min(_height, static_cast<int>(std::ceil(bounds.YMax())));
    // Distances change by at most one pixel per pixel, so one look at a tile's centre tells whether the whole tile
    // lies clear outside the shape (skipped) or deep inside it (fully covered).
    const float tileReach = std::sqrt(2.0f) * static_cast<float>(Tile) * 0.5f + 0.5f;
    for (int tileY = yMin; tileY < yMax; tileY += Tile) {
        for (int tileX = xMin; tileX < xMax; tileX += Tile) {
            const int tileRight = std::min(tileX + Tile, xMax);
            const int tileBottom = std::min(tileY + Tile, yMax);
            // The centre of a full tile even where the right or bottom edge cuts it short: the
            // pixels left are a subset, so the reach still holds for them.
            const Vector2 tileCentre{static_cast<float>(tileX) + Tile * 0.5f, static_cast<float>(tileY) + Tile * 0.5f};
            const float tileDistance = shape.Distance(tileCentre);
            if (tileDistance > tileReach) {
                continue;
            }
            const bool inside = tileDistance < -tileReach;
            for (int y = tileY; y < tileBottom; ++y) {
                for (int x = tileX; x < tileRight; ++x) {
                    const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    // A pixel centre on the outline is half covered; 0.2 pixels outside gives 0.3,
                    // and half a pixel inside or deeper gives 1.
                    const float coverage = inside ? 1.0f : std::clamp(0.5f - shape.Distance(centre), 0.0f, 1.0f);
                    if (coverage <= 0.0f) {
                        continue;
                    }
                    Color source = paint.At(centre);
                    // Coverage scales only the alpha, because colours are straight: scaling the
                    // channels too would darken the edges.
                    source.a *= coverage * opacity;
                    Color& pixel = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                           static_cast<std::size_t>(x)];
                    pixel = Over(source, pixel);
                }
            }
        }
    }
}

void RasterPainter::FillOutlined(const RasterShape& shape, const RasterPaint& paint, const Color& ink, float outline) {
    // The ink fills the whole grown shape, not just a ring, so it has to go first, and a
    // translucent paint lets it show through.
    Fill(shape.Grown(outline), ink);
    Fill(shape, paint);
}

Color RasterPainter::Pixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
}

std::shared_ptr<Texture2D> RasterPainter::ToTexture(bool mipmaps) const {
    auto texture = std::make_shared<Texture2D>(_width, _height, TextureFormat::RGBA32, mipmaps);
    std::vector<Color32> bottomUp;
    bottomUp.reserve(_pixels.size());
    // Only the row order is reversed: with two rows, y = 1 is written first, then y = 0, each from
    // left to right.
    for (int y = _height - 1; y >= 0; --y) {
        const auto row = _pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width;
        for (auto pixel = row; pixel != row + _width; ++pixel) {
            bottomUp.push_back(Color32{ToByte(pixel->r), ToByte(pixel->g), ToByte(pixel->b), ToByte(pixel->a)});
        }
    }
    texture->SetPixels32(bottomUp);
    texture->Apply(mipmaps);
    return texture;
}

} // namespace engine::gui
