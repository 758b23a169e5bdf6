/*
 * Turns a string into textured glyph quads in pixels. The text is laid out in canvas units, lines
 * that overflow are cut, and each remaining glyph is fetched from the font's atlas at its scaled
 * pixel size. Only then are the extents of the lines and the block known, so alignment and vertex
 * output run as a second pass over the collected glyphs.
 */
#include "engine/gui/canvas/TextGenerator.h"

#include "engine/gui/text/Font.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::gui {
namespace {

// The scale factor is left out on purpose of the layout: wrapping works in canvas units, so line
// breaks do not depend on the pixel density.
TextLayoutSettings LayoutSettings(const TextGenerationSettings& settings) {
    TextLayoutSettings layout;
    layout.font = settings.font.get();
    layout.fontSize = static_cast<float>(settings.fontSize);
    layout.fontStyle = settings.fontStyle;
    layout.richText = settings.richText;
    layout.wordWrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    layout.wrapWidth = settings.generationExtents.x;
    layout.lineSpacing = settings.lineSpacing;
    return layout;
}

// A glyph waiting for alignment. `cell` points to the atlas's own entry, which must stay valid
// while the remaining glyphs of the text are requested.
struct PlacedGlyph {
    const AtlasGlyph* cell;
    Vector2 corner; // top-left, pixels from the text block's top-left, y down
    Color32 color;
    int line;
};

} // namespace

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
    // Cleared before the font check, so a failed call does not leave the previous text's output
    // behind.
    _vertices.clear();
    _texture.reset();
    if (settings.font == nullptr) {
        return false;
    }
    Font& font = *settings.font;
    const std::shared_ptr<const TextLayout> layout = LayoutText(text, LayoutSettings(settings));
    const float scale = settings.scaleFactor;
    const Vector2 extents = settings.generationExtents * scale;
    const Vector2 fraction = AnchorFraction(settings.textAnchor);

    // Lines that do not fit the area's height are dropped when truncating (the first line always stays).
    std::size_t lineCount = layout->lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        while (lineCount > 1) {
            const LaidLine& last = layout->lines[lineCount - 1];
            if ((last.top + last.height) * scale <= extents.y + 0.5f) {
                break;
            }
            --lineCount;
        }
    }
    const float blockHeight =
        lineCount > 0 ? (layout->lines[lineCount - 1].top + layout->lines[lineCount - 1].height) : 0.0f;

    std::vector<PlacedGlyph> placed;
    GlyphAtlas& atlas = font.Atlas();
    for (std::size_t lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
        const LaidLine& line = layout->lines[lineIndex];
        for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const LaidGlyph& glyph = layout->glyphs[static_cast<std::size_t>(i)];
            // Size in 64ths of a pixel, so fractional sizes survive: 14 units at scale 1.5 give
            // 1344, which is 21 pixels. Anything under 64, one pixel, is not rasterised.
            const int pixelSize64 = static_cast<int>(std::lround(glyph.size * scale * 64.0f));
            const AtlasGlyph* cell = pixelSize64 >= 64
                                         ? atlas.Glyph(*glyph.face, glyph.glyph, pixelSize64, glyph.bold, glyph.italic)
                                         : nullptr;
            if (cell == nullptr || cell->width == 0) {
                continue;
            }
            // The pen snaps to whole pixels before the cell's whole-pixel offsets are added, which
            // keeps glyph edges on the pixel grid relative to the block. `top` is subtracted
            // because it is measured up from the baseline while y runs down here.
            const Vector2 pen{std::round(glyph.x * scale), std::round(glyph.baseline * scale)};
            placed.push_back({cell, pen + Vector2{static_cast<float>(cell->left), -static_cast<float>(cell->top)},
                              Color32::FromColor(glyph.color.value_or(settings.color)), static_cast<int>(lineIndex)});
        }
    }

    // Each line's horizontal room and the block's vertical room, by advances or by drawn shapes.
    std::vector<float> lineLeft(lineCount, 0.0f);
    std::vector<float> lineWidth(lineCount, 0.0f);
    float blockTop = 0.0f;
    float blockBottom = blockHeight * scale;
    for (std::size_t l = 0; l < lineCount; ++l) {
        lineWidth[l] = layout->lines[l].width * scale;
    }
    if (settings.alignByGeometry && !placed.empty()) {
        // Starting from opposite extremes lets the first glyph set both bounds.
        std::vector<float> right(lineCount, std::numeric_limits<float>::lowest());
        std::fill(lineLeft.begin(), lineLeft.end(), std::numeric_limits<float>::max());
        blockTop = std::numeric_limits<float>::max();
        blockBottom = std::numeric_limits<float>::lowest();
        for (const PlacedGlyph& glyph : placed) {
            const auto l = static_cast<std::size_t>(glyph.line);
            lineLeft[l] = std::min(lineLeft[l], glyph.corner.x);
            right[l] = std::max(right[l], glyph.corner.x + static_cast<float>(glyph.cell->width));
            blockTop = std::min(blockTop, glyph.corner.y);
            blockBottom = std::max(blockBottom, glyph.corner.y + static_cast<float>(glyph.cell->height));
        }
        for (std::size_t l = 0; l < lineCount; ++l) {
            // No glyph was drawn on this line, so its bounds are still the starting extremes; it
            // gets zero width instead.
            if (right[l] < lineLeft[l]) {
                lineLeft[l] = 0.0f;
                right[l] = 0.0f;
            }
            lineWidth[l] = right[l] - lineLeft[l];
        }
    }

    // The area's top-left corner relative to its pivot, y up.
    const Vector2 areaTopLeft{-settings.pivot.x * extents.x, (1.0f - settings.pivot.y) * extents.y};
    // Adding `blockTop` cancels the offset already contained in each glyph's y, so the topmost
    // edge lands on the aligned position. Area 100 high, pivot 0.5, block 40 high and fraction
    // 0.5: 50 - 30 = 20 for a block starting at 0.
    const float top = areaTopLeft.y - std::round((extents.y - (blockBottom - blockTop)) * fraction.y) + blockTop;
    // Texture and size are read after the glyph requests above, so the coordinates below match the
    // atlas as those requests left it.
    _texture = atlas.Texture();
    const float width = static_cast<float>(atlas.Width());
    const float height = static_cast<float>(atlas.Height());
    for (const PlacedGlyph& glyph : placed) {
        const auto l = static_cast<std::size_t>(glyph.line);
        // Each line is aligned by its own width. Subtracting `lineLeft` moves the first drawn edge
        // onto the aligned position; it is 0 when aligning by advances.
        const float left = areaTopLeft.x + std::round((extents.x - lineWidth[l]) * fraction.x) - lineLeft[l];
        const float x0 = left + glyph.corner.x;
        const float y0 = top - glyph.corner.y;
        const float x1 = x0 + static_cast<float>(glyph.cell->width);
        const float y1 = y0 - static_cast<float>(glyph.cell->height);
        const float u0 = static_cast<float>(glyph.cell->x) / width;
        const float u1 = static_cast<float>(glyph.cell->x + glyph.cell->width) / width;
        // Cell rows count from the top and v from the bottom, hence the flip: row 32 of an atlas
        // 256 high gives v = 0.875.
        const float vTop = 1.0f - static_cast<float>(glyph.cell->y) / height;
        const float vBottom = 1.0f - static_cast<float>(glyph.cell->y + glyph.cell->height) / height;
        _vertices.push_back({{x0, y0, 0.0f}, glyph.color, {u0, vTop}});
        _vertices.push_back({{x1, y0, 0.0f}, glyph.color, {u1, vTop}});
        _vertices.push_back({{x1, y1, 0.0f}, glyph.color, {u1, vBottom}});
        _vertices.push_back({{x0, y1, 0.0f}, glyph.color, {u0, vBottom}});
    }
    return true;
}

} // namespace engine::gui
