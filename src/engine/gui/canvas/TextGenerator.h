#pragma once

#include "engine/gui/FontStyle.h"
#include "engine/gui/TextAnchor.h"
#include "engine/gui/canvas/UIVertex.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::gui {

class Font;

/// Whether lines wrap at the width of the generation area or run past it.
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
/// Whether lines below the generation area are dropped or kept.
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

/// What a text is generated with; sizes in canvas units.
struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    Color color = Color::White;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    /// Align by the glyphs' drawn shapes rather than their advances and the font's line box.
    bool alignByGeometry = false;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// The area the text is placed in, and the point of it that is the origin (fractions, y up).
    Vector2 generationExtents{0.0f};
    Vector2 pivot{0.5f};
    /// Pixels per canvas unit: glyphs are rasterised at fontSize x scaleFactor pixels and the output is in pixels.
    float scaleFactor = 1.0f;
};

/// Lays a text out for a canvas graphic: four vertices per glyph (top-left, top-right, bottom-right,
/// bottom-left) in pixels relative to the area's pivot (y up), sampling the font's glyph texture. Uses the same
/// shaping, fallback and line breaking as the immediate-mode GUI.
class TextGenerator {
public:
    /// Generates `text`; false (and no vertices) without a font.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& Verts() const { return _vertices; }
    /// The glyph texture the vertices sample (valid after Populate).
    const std::shared_ptr<Texture>& GlyphTexture() const { return _texture; }

private:
    std::vector<UIVertex> _vertices;
    std::shared_ptr<Texture> _texture;
};

} // namespace engine::gui
