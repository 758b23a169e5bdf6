#pragma once

#include <string_view>
#include <vector>

namespace engine::gui {

class Font;

/// A text run rasterised on the CPU, for interface art made in code (lettering on generated icons): coverage 0..1
/// per pixel, rows from the top, just large enough for the run's ink plus nothing around it. An empty text, or one
/// whose glyphs have no ink, gives a 0 x 0 image.
struct TextCoverage {
    int Width = 0;
    int Height = 0;
    std::vector<float> Alpha;

    /// Coverage at (x, y), 0 outside the image.
    float At(int x, int y) const {
        return x < 0 || y < 0 || x >= Width || y >= Height ? 0.0f : Alpha[static_cast<std::size_t>(y) * Width + x];
    }
};

/// Lays out `text` (UTF-8, one line) in `font` at `pixelSize` pixels, with the font's fallbacks for characters it
/// lacks, synthetically emboldened with `bold`, and rasterises its glyphs anti-aliased.
TextCoverage RasterizeText(const Font& font, std::string_view text, float pixelSize, bool bold = false);

} // namespace engine::gui
