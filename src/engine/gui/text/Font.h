#pragma once

#include "engine/core/Event.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::gui {

class FontFace;
class GlyphAtlas;

/// A scalable font loaded from Resources ("UI/Fonts/Rajdhani-Bold") or a file: TrueType, OpenType, WOFF, WOFF2 or one
/// face of a collection. Glyphs are rasterised into the font's atlas on demand, at whatever pixel size a text is
/// drawn, so no script needs pre-baking. A character the font lacks is drawn from the fallback fonts. Owned through
/// shared pointers; main thread only.
///
/// Files: a font split into Unicode subsets is one font: "Name.woff2" and every "Name+subset.woff2" beside it, each
/// covering its own characters. From a collection ("NotoSansSC-Regular.ttc") the face is the one whose family name
/// matches the file's name, ignoring case, spaces and the word CJK ("Noto Sans CJK SC"); else its first face.
class Font {
public:
    /// The font in `file` with its subset files; nullptr (and a warning) when no face can be read.
    static std::shared_ptr<Font> LoadFromFile(const std::filesystem::path& file);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The file's name without extension, e.g. "Rajdhani-Bold".
    const std::string& Name() const { return _name; }
    /// True when a face of the font (not a fallback) has a glyph for `codePoint`.
    bool HasCharacter(char32_t codePoint) const;
    /// Baseline-to-baseline distance at `size` (pixels or GUI units), from the font's first face.
    float LineHeight(float size) const;
    /// Baseline to the top of the tallest glyphs at `size`.
    float Ascent(float size) const;

    /// The texture that holds the glyphs drawn so far (alpha only).
    const std::shared_ptr<Texture2D>& Texture() const;
    /// Raised when the atlas was cleared and text geometry built earlier must be rebuilt.
    engine::Event<>& TextureRebuilt();
    /// Raised whenever `Texture()` becomes a new texture object, when the atlas grows or is cleared; geometry whose
    /// material samples the texture directly must follow it.
    engine::Event<>& TextureReplaced();
    /// Raised with the font whenever any font's `TextureReplaced` is raised.
    static engine::Event<const Font&>& AnyTextureReplaced();

    /// Engine-internal: the faces in lookup order, and the atlas.
    const std::vector<std::unique_ptr<FontFace>>& Faces() const { return _faces; }
    GlyphAtlas& Atlas() const { return *_atlas; }

    /// The font of styles that name none: "UI/Fonts/DejaVuSans". Null (after one warning) when it is missing.
    static std::shared_ptr<Font> Default();
    /// How many fonts are searched, in order, for a character the drawn font lacks: "UI/Fonts/DejaVuSans", then
    /// "UI/Fonts/NotoSansSC-Regular" for Chinese.
    static constexpr std::size_t FallbackCount = 2;
    /// The fallback font at `index` (below `FallbackCount`), loaded on its first need, so a text that the first
    /// fallback covers never opens the large Chinese font; null when it is missing.
    static const std::shared_ptr<Font>& Fallback(std::size_t index);
    /// Forgets the default and fallback fonts (start-up reset and tests).
    static void ResetDefaults();
    /// Teaches Resources to load fonts (".ttf", ".otf", ".ttc", ".woff2", ".woff"). Safe to call again.
    static void RegisterResourceLoader();

private:
    Font(std::string name, std::vector<std::unique_ptr<FontFace>> faces);

    std::string _name;
    std::vector<std::unique_ptr<FontFace>> _faces;
    std::unique_ptr<GlyphAtlas> _atlas;
    Subscription _textureReplaced;
};

} // namespace engine::gui
