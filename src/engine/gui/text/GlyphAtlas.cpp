/*
 * Rasterises glyphs with FreeType on first request and packs them into a CPU copy of the atlas,
 * which Flush later uploads to the texture. Glyph looks in the map, renders, asks Place for room
 * and calls Grow until the bitmap fits or the size limit is reached. Reaching it sets _full, which
 * turns away new glyphs until ClearIfFull empties the atlas and raises its event. Flush has to run
 * after a frame's glyphs are requested and before they are drawn; a shared list of live atlases
 * lets the static methods reach them all.
 */
#include "engine/gui/text/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/gui/text/FontFace.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace engine::gui {
namespace {

constexpr int InitialSize = 512;
constexpr int MaximumSize = 4096;
constexpr int Padding = 1; // keeps bilinear sampling from bleeding between neighbours

// Never destroyed: fonts cached by other statics (the resource cache, the interface kit) may destroy their atlases
// after this function's own statics are gone at exit.
std::vector<GlyphAtlas*>& LiveAtlases() {
    static auto* atlases = new std::vector<GlyphAtlas*>();
    return *atlases;
}

// One counter serves all atlases, so a revision kept from one atlas can't match another's.
std::uint64_t NextRevision() {
    static std::uint64_t last = 0;
    return ++last;
}

std::shared_ptr<Texture2D> MakeTexture(int width, int height) {
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::Alpha8, false);
    texture->SetName("Glyph atlas");
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    return texture;
}

} // namespace

GlyphAtlas::GlyphAtlas()
    : _texels(static_cast<std::size_t>(InitialSize) * InitialSize), _width(InitialSize), _height(InitialSize),
      _texture(MakeTexture(InitialSize, InitialSize)), _revision(NextRevision()) {
    LiveAtlases().push_back(this);
}

GlyphAtlas::~GlyphAtlas() {
    std::erase(LiveAtlases(), this);
}

const AtlasGlyph* GlyphAtlas::Glyph(const FontFace& face, std::uint32_t glyph, int pixelSize64, bool bold,
                                    bool italic) {
    // The synthesis bits give 0 for plain, 1 for bold, 2 for italic and 3 for both, so each look
    // is stored apart.
    const Key key{face.Serial(), glyph, pixelSize64, (bold ? 1 : 0) | (italic ? 2 : 0)};
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        return &found->second;
    }
    // Checked after the lookup, so glyphs already held are still served while the atlas is full.
    if (_full) {
        return nullptr;
    }
    FT_Face ftFace = face.Face();
    // At 72 dpi a point is one pixel, so the size in 1/64 points equals pixelSize64; 20 pixels is
    // 1280.
    if (FT_Set_Char_Size(ftFace, 0, pixelSize64, 72, 72) != 0 ||
        FT_Load_Glyph(ftFace, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return nullptr;
    }
    FT_GlyphSlot slot = ftFace->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italic) {
            // The slant FreeType's own oblique synthesis uses (about 12 degrees).
            const FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (bold) {
            // In 1/64 pixels: at 24 pixels 1536 / 24 = 64, one pixel, the same amount
            // BoldExtraAdvance adds to the advance.
            const FT_Pos strength = pixelSize64 / 24;
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return nullptr;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    AtlasGlyph placed;
    placed.width = static_cast<int>(bitmap.width);
    placed.height = static_cast<int>(bitmap.rows);
    placed.left = slot->bitmap_left;
    placed.top = slot->bitmap_top;
    // A blank glyph such as a space takes no shelf room but is still cached below.
    if (placed.width > 0 && placed.height > 0) {
        while (!Place(placed.width, placed.height, placed.x, placed.y)) {
            if (_width >= MaximumSize) {
                Log::Warning("A glyph atlas is full; it is cleared after this frame");
                _full = true;
                return nullptr;
            }
            Grow();
        }
        for (int row = 0; row < placed.height; ++row) {
            // Source rows step by the bitmap's pitch, which can be wider than the glyph.
            const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* target = _texels.data() + static_cast<std::size_t>(placed.y + row) * _width + placed.x;
            std::memcpy(target, source, static_cast<std::size_t>(placed.width));
        }
        _dirty = true;
    }
    // Map nodes don't move on insertion, so pointers returned earlier stay valid until Clear.
    return &_glyphs.emplace(key, placed).first->second;
}

// Takes the lowest fitting shelf or opens a new one under the last; x and y are written only on
// success.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    const int paddedWidth = width + Padding;
    const int paddedHeight = height + Padding;
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        // Shelves a little taller than the glyph are fine; much taller ones would waste their height.
        if (shelf.height >= paddedHeight && shelf.height <= paddedHeight * 3 / 2 + 2 &&
            shelf.usedWidth + paddedWidth <= _width && (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
        if (top + paddedHeight > _height || paddedWidth > _width) {
            return false;
        }
        _shelves.push_back(Shelf{top, paddedHeight, 0});
        best = &_shelves.back();
    }
    x = best->usedWidth;
    y = best->y;
    best->usedWidth += paddedWidth;
    return true;
}

void GlyphAtlas::Grow() {
    const int width = _width * 2;
    const int height = _height * 2;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height);
    // Copied row by row, since the row stride changes with the width; a single block copy would
    // misplace the rows after the first.
    for (int row = 0; row < _height; ++row) {
        std::memcpy(texels.data() + static_cast<std::size_t>(row) * width,
                    _texels.data() + static_cast<std::size_t>(row) * _width, static_cast<std::size_t>(_width));
    }
    _texels = std::move(texels);
    _width = width;
    _height = height;
    _texture = MakeTexture(width, height);
    _dirty = true;
    _textureReplaced.Raise();
}

void GlyphAtlas::Clear() {
    _glyphs.clear();
    _shelves.clear();
    std::fill(_texels.begin(), _texels.end(), std::uint8_t{0});
    _texture = MakeTexture(_width, _height);
    // Glyph pointers handed out earlier are dangling now, and the new number tells their holders.
    _revision = NextRevision();
    _dirty = true;
    _full = false;
    _textureReplaced.Raise();
}

void GlyphAtlas::Flush() {
    if (!_dirty) {
        return;
    }
    // The texture keeps its rows from the bottom, as the GPU samples them.
    std::vector<std::byte> rows(_texels.size());
    for (int row = 0; row < _height; ++row) {
        std::memcpy(rows.data() + static_cast<std::size_t>(_height - 1 - row) * _width,
                    _texels.data() + static_cast<std::size_t>(row) * _width, static_cast<std::size_t>(_width));
    }
    _texture->SetPixelData(rows);
    _texture->Apply(false);
    _dirty = false;
}

bool GlyphAtlas::ClearIfFull() {
    if (!_full) {
        return false;
    }
    Clear();
    // Raised after the clear, so handlers can request glyphs again at once.
    _rebuilt.Raise();
    return true;
}

void GlyphAtlas::FlushAll() {
    for (GlyphAtlas* atlas : LiveAtlases()) {
        atlas->Flush();
    }
}

void GlyphAtlas::EndFrameAll() {
    // A Rebuilt handler may build text and so touch atlases; walk a copy.
    const std::vector<GlyphAtlas*> atlases = LiveAtlases();
    for (GlyphAtlas* atlas : atlases) {
        atlas->ClearIfFull();
    }
}

} // namespace engine::gui
