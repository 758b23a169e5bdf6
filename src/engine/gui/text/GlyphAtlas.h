#pragma once

// Engine-internal: the glyph texture of one font, filled on demand as texts need glyphs.

#include "engine/core/Event.h"
#include "engine/render/Texture2D.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine::gui {

class FontFace;

/// One rasterised glyph: its texels in the atlas (rows counted from the top) and the offset of the bitmap's
/// top-left corner from the pen position on the baseline, in pixels (x right, y up).
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

/// Glyph bitmaps of one font at the pixel sizes texts asked for, packed in shelves into one alpha texture. The
/// texture starts at 512 x 512 and doubles (up to 4096 x 4096) when full; growing makes a new texture object with
/// the old glyphs at the same texel positions, so geometry already built against the old object still draws.
/// When even the largest texture is full, new glyphs are skipped for the rest of the frame and the atlas is
/// cleared between frames (raising `Rebuilt`, so retained text rebuilds its geometry). Every replacement of the
/// texture object, by growth or by a clear, raises `TextureReplaced` at once.
class GlyphAtlas {
public:
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph at `pixelSize64` (pixels in 1/64), synthetically emboldened or slanted on request; rasterised on
    /// first use. Null when the glyph cannot be rasterised or the atlas is full.
    const AtlasGlyph* Glyph(const FontFace& face, std::uint32_t glyph, int pixelSize64, bool bold, bool italic);

    /// The current texture; texel positions of every glyph returned so far are valid in it.
    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Number of glyphs held.
    std::size_t Count() const { return _glyphs.size(); }
    /// Unique in the process and renewed whenever the atlas is cleared: glyph pointers taken while it stays the
    /// same are still valid (growing keeps them), so callers may keep them keyed by it.
    std::uint64_t Revision() const { return _revision; }

    /// Raised when the atlas was cleared.
    engine::Event<>& Rebuilt() { return _rebuilt; }
    /// Raised when `Texture()` became a new texture object (the atlas grew or was cleared).
    engine::Event<>& TextureReplaced() { return _textureReplaced; }

    /// Copies new glyphs into the texture (before drawing).
    void Flush();
    /// Between frames: clears the atlas when it overflowed this frame. Returns true when it did.
    bool ClearIfFull();

    /// Flush on every live atlas.
    static void FlushAll();
    /// ClearIfFull on every live atlas.
    static void EndFrameAll();

    /// The width a synthetic bold adds to a glyph's advance at `pixelSize`, in pixels.
    static float BoldExtraAdvance(float pixelSize) { return pixelSize / 24.0f; }

private:
    struct Key {
        std::uint64_t face;
        std::uint32_t glyph;
        int pixelSize64;
        int synthesis;
        auto operator<=>(const Key&) const = default;
    };
    struct Shelf {
        int y;
        int height;
        int usedWidth;
    };

    bool Place(int width, int height, int& x, int& y);
    void Grow();
    void Clear();

    std::map<Key, AtlasGlyph> _glyphs;
    std::vector<Shelf> _shelves;
    std::vector<std::uint8_t> _texels; // rows from the top
    int _width;
    int _height;
    std::shared_ptr<Texture2D> _texture;
    std::uint64_t _revision;
    bool _dirty = false;
    bool _full = false;
    engine::Event<> _rebuilt;
    engine::Event<> _textureReplaced;
};

} // namespace engine::gui
