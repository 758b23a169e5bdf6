/*
 * Holds the settings of a text element and turns them into quads on rebuild. Setters only mark the
 * vertices dirty; OnPopulateMesh later gathers the settings, runs the generator and copies its
 * glyph quads into the mesh. The generator is kept between rebuilds because MainTexture hands out
 * the glyph texture of its last run.
 */
#include "engine/gui/canvas/Text.h"

#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/VertexHelper.h"
#include "engine/gui/text/Font.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <array>

namespace engine::gui {

// Assigning an equal value marks nothing dirty, so setters can be called every frame without
// forcing a rebuild.
template <class T> void Text::Change(T& field, T value) {
    if (!(field == value)) {
        field = std::move(value);
        SetVerticesDirty();
    }
}

void Text::SetText(std::string text) {
    Change(_text, std::move(text));
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == _font) {
        return;
    }
    _font = std::move(font);
    // Glyph vertices carry texture coordinates worked out from the atlas layout, so a rebuilt
    // glyph texture makes them stale. The handler captures `this`, so the subscription must not
    // outlive this object. A null font leaves an empty subscription.
    _fontRebuilt =
        _font != nullptr ? _font->TextureRebuilt().Subscribe([this] { SetVerticesDirty(); }) : Subscription{};
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    Change(_fontSize, size);
}

void Text::SetFontStyle(FontStyle style) {
    Change(_fontStyle, style);
}

void Text::SetAlignment(TextAnchor alignment) {
    Change(_alignment, alignment);
}

void Text::SetRichText(bool value) {
    Change(_richText, value);
}

void Text::SetLineSpacing(float value) {
    Change(_lineSpacing, value);
}

void Text::SetAlignByGeometry(bool value) {
    Change(_alignByGeometry, value);
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    Change(_horizontalOverflow, mode);
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    Change(_verticalOverflow, mode);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings settings;
    settings.font = _font;
    settings.color = GetColor();
    settings.fontSize = _fontSize;
    settings.fontStyle = _fontStyle;
    settings.lineSpacing = _lineSpacing;
    settings.richText = _richText;
    settings.textAnchor = _alignment;
    settings.alignByGeometry = _alignByGeometry;
    settings.horizontalOverflow = _horizontalOverflow;
    settings.verticalOverflow = _verticalOverflow;
    settings.generationExtents = extents;
    settings.pivot = GetRectTransform().Pivot();
    return settings;
}

// Null until a rebuild has run with a font, because Populate resets the texture first.
std::shared_ptr<Texture> Text::MainTexture() const {
    return _generator.GlyphTexture();
}

void Text::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    const RectTransform& node = GetRectTransform();
    // The extents stay in canvas units; the generator multiplies them by the scale factor itself.
    TextGenerationSettings settings = GetGenerationSettings(node.GetRect().Size());
    // Glyphs are rasterised at the node's pixel density and the vertices brought back to local units.
    settings.scaleFactor = std::max(node.PixelsPerUnit(), 1e-4f);
    _generator.Populate(_text, settings);
    const std::vector<UIVertex>& vertices = _generator.Verts();
    for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
        std::array<UIVertex, 4> quad{vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]};
        for (UIVertex& vertex : quad) {
            vertex.position /= settings.scaleFactor;
        }
        mesh.AddUIVertexQuad(quad);
    }
}

} // namespace engine::gui
