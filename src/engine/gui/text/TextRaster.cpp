#include "engine/gui/text/TextRaster.h"

#include "engine/gui/FontStyle.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/FontFace.h"
#include "engine/gui/text/TextLayout.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::gui {
namespace {

/// One glyph's bitmap, placed in whole pixels from the run's pen origin (x right, y down from the baseline).
struct PlacedBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};

bool Render(const LaidGlyph& glyph, float pixelSize, bool bold, PlacedBitmap& placed) {
    FT_Face face = glyph.face->Face();
    const int size64 = static_cast<int>(std::lround(pixelSize * 64.0f));
    if (FT_Set_Char_Size(face, 0, size64, 72, 72) != 0 ||
        FT_Load_Glyph(face, glyph.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return false;
    }
    if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Pos strength = size64 / 24;
        FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    placed.width = static_cast<int>(bitmap.width);
    placed.height = static_cast<int>(bitmap.rows);
    placed.left = static_cast<int>(std::lround(glyph.x)) + face->glyph->bitmap_left;
    placed.top = static_cast<int>(std::lround(glyph.baseline)) - face->glyph->bitmap_top;
    placed.coverage.resize(static_cast<std::size_t>(placed.width) * placed.height);
    for (int row = 0; row < placed.height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + placed.width,
                  placed.coverage.begin() + static_cast<std::ptrdiff_t>(row) * placed.width);
    }
    return placed.width > 0 && placed.height > 0;
}

} // namespace

TextCoverage RasterizeText(const Font& font, std::string_view text, float pixelSize, bool bold) {
    TextLayoutSettings settings;
    settings.font = &font;
    settings.fontSize = pixelSize;
    const std::shared_ptr<const TextLayout> layout = LayoutText(text, settings);
    std::vector<PlacedBitmap> bitmaps;
    int minX = INT_MAX;
    int minY = INT_MAX;
    int maxX = INT_MIN;
    int maxY = INT_MIN;
    for (const LaidGlyph& glyph : layout->glyphs) {
        PlacedBitmap placed;
        if (glyph.face == nullptr || !Render(glyph, glyph.size, bold || glyph.bold, placed)) {
            continue;
        }
        minX = std::min(minX, placed.left);
        minY = std::min(minY, placed.top);
        maxX = std::max(maxX, placed.left + placed.width);
        maxY = std::max(maxY, placed.top + placed.height);
        bitmaps.push_back(std::move(placed));
    }
    TextCoverage result;
    if (bitmaps.empty()) {
        return result;
    }
    result.Width = maxX - minX;
    result.Height = maxY - minY;
    result.Alpha.assign(static_cast<std::size_t>(result.Width) * result.Height, 0.0f);
    for (const PlacedBitmap& placed : bitmaps) {
        for (int row = 0; row < placed.height; ++row) {
            for (int column = 0; column < placed.width; ++column) {
                const float alpha = placed.coverage[static_cast<std::size_t>(row) * placed.width + column] / 255.0f;
                float& target = result.Alpha[static_cast<std::size_t>(placed.top - minY + row) * result.Width +
                                             (placed.left - minX + column)];
                // Overlapping glyph edges (kerned pairs) combine as coverage, never above full.
                target = target + alpha - target * alpha;
            }
        }
    }
    return result;
}

} // namespace engine::gui
