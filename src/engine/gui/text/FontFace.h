#pragma once

// Engine-internal: one FreeType face with its HarfBuzz shaper. Public GUI headers only forward-declare it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine::gui {

/// A face of a font file (TTF, OTF, WOFF, WOFF2 or one face of a collection). Shaping uses unhinted design
/// metrics, so text measured at one size scales exactly to any other; rasterising (GlyphAtlas) sets the size.
class FontFace {
public:
    /// Opens face `faceIndex` of `file`; nullptr (and a warning) when FreeType cannot read it.
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, long faceIndex);
    /// The family name of every face of `file` (one for a plain font file, several for a collection).
    static std::vector<std::string> FamilyNames(const std::filesystem::path& file);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Unique in the process; glyph caches key on it, never on the address.
    std::uint64_t Serial() const { return _serial; }
    FT_Face Face() const { return _face; }
    hb_font_t* Shaper() const { return _shaper; }

    /// The glyph of `codePoint`, or 0 when the face has none.
    std::uint32_t GlyphIndex(char32_t codePoint) const;
    /// Font design units per em; HarfBuzz positions come in these units.
    float UnitsPerEm() const { return _unitsPerEm; }
    /// Distance from the baseline up to the top of the tallest glyphs, in ems.
    float AscentEm() const;
    /// Distance from one baseline to the next, in ems.
    float LineHeightEm() const;
    /// True when the face itself is a bold design (no synthetic emboldening needed).
    bool IsBold() const;
    std::string FamilyName() const;

private:
    FontFace(FT_Face face, hb_font_t* shaper);

    FT_Face _face;
    hb_font_t* _shaper;
    float _unitsPerEm;
    std::uint64_t _serial;
};

/// The process's FreeType library, made on first use; main thread only.
FT_Library FreeTypeLibrary();

} // namespace engine::gui
