#pragma once

#include "engine/core/Event.h"
#include "engine/gui/TextAnchor.h"
#include "engine/gui/canvas/TextGenerator.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine::gui {

class Font;

/// Text in the world: one quad per visible glyph in the object's local X-Y plane (+Y up, read from -Z looking along
/// +Z), sampling its font's glyph atlas through an alpha-blended unlit material shared by every text mesh drawing
/// from the same atlas texture. Lines and the whole block are placed around the object's origin by the anchor (an
/// upper-left anchor puts the origin at the block's top-left corner). Rich text colours win over the text colour.
/// The mesh is rebuilt when a setting changes or the font's atlas texture is replaced (grown or cleared); each rebuild
/// sets the first material to the material override, or without one to the atlas material. Every vertex's normal
/// faces the reader (-Z), so lit materials shade the text as the surface it is painted on. Without a font, the
/// default font.
class TextMesh : public Renderer {
public:
    TextMesh();
    TextMesh(const TextMesh&) = delete;
    TextMesh& operator=(const TextMesh&) = delete;

    /// UTF-8; "\n" starts a new line.
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    /// The font drawn with; null means Font::Default().
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    /// Pixels per em the glyphs are rasterised at (at least 1).
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    /// World units (metres, before the object's scale) per font pixel: the em is FontSize() x CharacterSize().
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size);
    /// Where the object's origin sits on the text block, and how lines line up within it.
    TextAnchor Anchor() const { return _anchor; }
    void SetAnchor(TextAnchor anchor);
    /// Multiplies the distance from one baseline to the next.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    /// The vertex colour of the glyphs.
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    /// Whether "<color>", "<b>", "<i>" and "<size>" markup is read.
    bool RichText() const { return _richText; }
    void SetRichText(bool value);

    /// The material every rebuild draws with instead of the shared atlas material (null: the atlas material). Its
    /// main texture is the owner's business (the font's current `Texture()` for lettering that shows the glyphs).
    const std::shared_ptr<Material>& MaterialOverride() const { return _materialOverride; }
    void SetMaterialOverride(std::shared_ptr<Material> material);

    /// The generated mesh, rebuilt first when out of date: 4 vertices (top-left, top-right, bottom-right,
    /// bottom-left) and 6 indices per visible glyph, local units.
    const Mesh& GeneratedMesh();

    /// The mesh's bounds carried into the world (as of the last rebuild; frames rebuild before culling).
    Bounds WorldBounds() const override;
    void PrepareFrame() override;
    void CollectDraws(DrawList& list) override;

private:
    template <class T> void Change(T& field, T value);
    void Rebuild();

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 32;
    float _characterSize = 0.01f;
    TextAnchor _anchor = TextAnchor::UpperLeft;
    float _lineSpacing = 1.0f;
    Color _color = Color::White;
    bool _richText = true;
    bool _dirty = true;
    Mesh _mesh;
    TextGenerator _generator;
    std::shared_ptr<Font> _builtFont;
    std::shared_ptr<Material> _materialOverride;
    Subscription _fontRebuilt;
};

} // namespace engine::gui
