#pragma once

// Engine-internal: shaping, font fallback and line breaking of one text. The immediate-mode styles and the
// retained text generator both lay text out here, so what is measured is exactly what is drawn.

#include "engine/gui/FontStyle.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gui {

struct AtlasGlyph;
class Font;
class FontFace;

/// What a text is laid out with; sizes are in the text's own units (GUI units or canvas units).
struct TextLayoutSettings {
    const Font* font = nullptr;
    float fontSize = 13.0f;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = false;
    /// Lines wrap to `wrapWidth` when set and the width is positive.
    bool wordWrap = false;
    float wrapWidth = 0.0f;
    /// Multiplies the distance from one baseline to the next.
    float lineSpacing = 1.0f;
};

/// One positioned glyph; `x` is its pen position and `baseline` the line's baseline, both from the top-left of
/// the text block. `face` belongs to the laid-out font or to one of the fallback fonts.
struct LaidGlyph {
    const FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    float x = 0.0f;
    float baseline = 0.0f;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    /// The colour of its "<color>" span; unset: the caller's text colour.
    std::optional<Color> color;
};

struct LaidLine {
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
    /// Advance width without the spaces a wrap swallowed at its end.
    float width = 0.0f;
    int firstGlyph = 0;
    int glyphCount = 0;
    /// The line's shown text, without the spaces a wrap swallowed.
    std::string text;
};

/// A stretch of the shown text (markup removed) with one look, for recording and tests.
struct LaidRun {
    std::string text;
    std::optional<Color> color;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
};

/// Everything the screen geometry of a drawn text follows from besides its layout; equal placements give
/// identical vertices.
struct TextPlacement {
    /// The GUI matrix and the clip level's offset in force.
    Matrix4x4 matrix{1.0f};
    Vector2 offset{0.0f};
    Rect area;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor;
    Color tint;
    /// The atlas the glyph cells came from (0: cells incomplete, never equal to a real revision) and its size.
    std::uint64_t atlasRevision = 0;
    int atlasWidth = 0;
    int atlasHeight = 0;

    friend bool operator==(const TextPlacement&, const TextPlacement&) = default;
};

/// What the painter keeps of a layout's last draw, so drawing it again the same way looks up no glyph and
/// computes no vertex.
struct LaidTextDrawing {
    /// The atlas revision the cells belong to; 0: none kept.
    std::uint64_t atlasRevision = 0;
    /// Screen pixels per text unit the cells were rasterised for.
    float pixelScale = 0.0f;
    /// One per glyph; null for a glyph that draws nothing (under a pixel, empty, or not rasterised).
    std::vector<const AtlasGlyph*> cells;
    /// The glyph quads built for `placement`, their indices counted from the first vertex, and the text block's
    /// screen bounds.
    TextPlacement placement;
    std::vector<GuiVertex> vertices;
    std::vector<std::uint32_t> indices;
    Rect screenBounds;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    std::vector<LaidRun> runs;
    /// The shown text, markup removed.
    std::string shownText;
    /// Widest line.
    float width = 0.0f;
    /// From the top of the first line to the bottom of the last (an empty text is one empty line).
    float height = 0.0f;
    /// The painter's glyph lookups and geometry, reused while the atlas and the placement stay the same.
    mutable LaidTextDrawing drawing;
};

/// Lays `text` (UTF-8) out. Results are cached (the same text and settings give the same object), so callers must
/// not keep the pointer past a font reset.
std::shared_ptr<const TextLayout> LayoutText(std::string_view text, const TextLayoutSettings& settings);

/// Forgets cached layouts (when fonts are unloaded).
void ClearTextLayoutCache();

} // namespace engine::gui
