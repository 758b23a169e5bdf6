#pragma once

#include "engine/core/Event.h"
#include "engine/gui/canvas/Graphic.h"
#include "engine/gui/canvas/TextGenerator.h"

#include <string>

namespace engine::gui {

/// A text element of a canvas: its text generated into its node's rectangle with the font, size, alignment and
/// wrapping set here, in its colour (rich text colours win), rasterised for the node's pixel density. Rebuilt when
/// a setting changes, when the node moves or resizes on screen, and when the font's glyph texture is rebuilt.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool RichText() const { return _richText; }
    void SetRichText(bool value);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float value);
    bool AlignByGeometry() const { return _alignByGeometry; }
    void SetAlignByGeometry(bool value);
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    /// The settings this text generates with for an area of `extents` canvas units (scale factor 1).
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    /// The generator of the last rebuild.
    const TextGenerator& CachedTextGenerator() const { return _generator; }
    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    std::string RecordedText() const override { return _text; }
    /// Engine: for graphics that generate differently; the generator they fill.
    TextGenerator& Generator() { return _generator; }

private:
    template <class T> void Change(T& field, T value);

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    bool _alignByGeometry = false;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    TextGenerator _generator;
    Subscription _fontRebuilt;
};

} // namespace engine::gui
