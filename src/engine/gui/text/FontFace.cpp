/*
 * Opens font faces with FreeType and pairs each with a HarfBuzz font, so the same tables serve
 * shaping and rasterising. Open goes through the one shared FreeType library, checks that the face
 * has outlines, builds the shaper and hands both to the constructor, whose object then owns them.
 * Metrics are divided by the em size, so a caller multiplies them by the pixel size it wants.
 */
#include "engine/gui/text/FontFace.h"

#include "engine/core/Log.h"

#include <hb-ft.h>

namespace engine::gui {

FT_Library FreeTypeLibrary() {
    // The initialiser runs once, so a failed start is logged once and later calls return the same
    // null.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            Log::Error("FreeType could not start; no text will be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, long faceIndex) {
    FT_Library library = FreeTypeLibrary();
    if (library == nullptr) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), faceIndex, &face) != 0) {
        Log::Warning("Font file " + file.string() + " could not be read");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        Log::Warning("Font file " + file.string() + " holds no outlines");
        FT_Done_Face(face);
        return nullptr;
    }
    // The HarfBuzz face reads its tables through FreeType, which unpacks WOFF and WOFF2 containers; the
    // HarfBuzz font then shapes with its own OpenType functions at design units (no hinting).
    hb_face_t* tables = hb_ft_face_create_referenced(face);
    hb_font_t* shaper = hb_font_create(tables);
    // The shaper took its own reference to the tables, so dropping this one leaves them alive
    // until the shaper goes.
    hb_face_destroy(tables);
    // With 1000 units per em, an advance of 500 comes back as 500, and at size 20 that is 10
    // pixels.
    hb_font_set_scale(shaper, face->units_per_EM, face->units_per_EM);
    return std::unique_ptr<FontFace>(new FontFace(face, shaper));
}

std::vector<std::string> FontFace::FamilyNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    FT_Library library = FreeTypeLibrary();
    FT_Face probe = nullptr;
    // Index -1 opens no particular face and only tells how many the file holds.
    if (library == nullptr || FT_New_Face(library, file.c_str(), -1, &probe) != 0) {
        return names;
    }
    const long count = probe->num_faces;
    FT_Done_Face(probe);
    for (long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), index, &face) != 0) {
            // An empty name keeps positions in the list equal to face indices.
            names.emplace_back();
            continue;
        }
        names.emplace_back(face->family_name != nullptr ? face->family_name : "");
        FT_Done_Face(face);
    }
    return names;
}

FontFace::FontFace(FT_Face face, hb_font_t* shaper)
    : _face(face), _shaper(shaper), _unitsPerEm(static_cast<float>(face->units_per_EM)) {
    static std::uint64_t nextSerial = 1;
    _serial = nextSerial++;
}

FontFace::~FontFace() {
    hb_font_destroy(_shaper);
    FT_Done_Face(_face);
}

std::uint32_t FontFace::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(_face, static_cast<FT_ULong>(codePoint));
}

float FontFace::AscentEm() const {
    return static_cast<float>(_face->ascender) / _unitsPerEm;
}

float FontFace::LineHeightEm() const {
    return static_cast<float>(_face->height) / _unitsPerEm;
}

bool FontFace::IsBold() const {
    return (_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

std::string FontFace::FamilyName() const {
    return _face->family_name != nullptr ? _face->family_name : "";
}

} // namespace engine::gui
