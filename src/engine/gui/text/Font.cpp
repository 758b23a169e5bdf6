/*
 * Loads a font file and its subset files as one Font with a single glyph atlas, and keeps the
 * shared default and fallback fonts. LoadFromFile puts the main face first and the subsets after
 * it; line metrics come from that first face, while HasCharacter asks them all. Default and
 * Fallback load on first use through Resources, which RegisterResourceLoader connects to
 * LoadFromFile, so registration belongs before them. ResetDefaults forgets those fonts, and the
 * next request loads them again.
 */
#include "engine/gui/text/Font.h"

#include "engine/core/Log.h"
#include "engine/gui/text/FontFace.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/TextLayout.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace engine::gui {
namespace {

const std::vector<std::string>& FontExtensions() {
    static const std::vector<std::string> extensions{".ttf", ".otf", ".ttc", ".woff2", ".woff"};
    return extensions;
}

// The match is exact, including case: ".ttf" counts, ".TTF" does not.
bool IsFontFile(const std::filesystem::path& file) {
    const auto& extensions = FontExtensions();
    return std::find(extensions.begin(), extensions.end(), file.extension().string()) != extensions.end();
}

// Lower-case letters and digits only, without the word "cjk": "Noto Sans CJK SC" and "NotoSansSC" both give
// "notosanssc".
std::string NormalisedFamily(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    // The search restarts from the front after each removal, so a "cjk" formed by joining the
    // remains goes too.
    for (std::size_t at = folded.find("cjk"); at != std::string::npos; at = folded.find("cjk")) {
        folded.erase(at, 3);
    }
    return folded;
}

long FaceIndexFor(const std::filesystem::path& file) {
    const std::vector<std::string> families = FontFace::FamilyNames(file);
    // With one family or none there is nothing to choose, and face 0 is used.
    if (families.size() <= 1) {
        return 0;
    }
    const std::string stem = file.stem().string();
    // The style after the first hyphen is dropped: "NotoSansSC-Regular" is looked up as
    // "notosanssc". The first matching family wins, and without a match face 0 is kept.
    const std::string wanted = NormalisedFamily(stem.substr(0, stem.find('-')));
    for (std::size_t index = 0; index < families.size(); ++index) {
        if (NormalisedFamily(families[index]) == wanted) {
            return static_cast<long>(index);
        }
    }
    return 0;
}

// "Name+subset.ext" files beside "Name.ext", sorted by name.
std::vector<std::filesystem::path> SubsetFiles(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> subsets;
    // The plus sign keeps out the main file and longer names: for "DejaVuSans", "DejaVuSans+a.ttf"
    // matches but "DejaVuSansBold.ttf" does not.
    const std::string prefix = file.stem().string() + "+";
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        if (entry.is_regular_file() && IsFontFile(entry.path()) && entry.path().stem().string().starts_with(prefix)) {
            subsets.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the faces the same order on each load.
    std::sort(subsets.begin(), subsets.end());
    return subsets;
}

constexpr std::array<const char*, Font::FallbackCount> FallbackPaths{"UI/Fonts/DejaVuSans",
                                                                     "UI/Fonts/NotoSansSC-Regular"};

// An empty optional means not yet requested; one holding null means the load was tried and found
// nothing, so it is not repeated.
struct DefaultFonts {
    std::optional<std::shared_ptr<Font>> primary;
    std::array<std::optional<std::shared_ptr<Font>>, Font::FallbackCount> fallbacks;
};

DefaultFonts& Defaults() {
    static DefaultFonts defaults;
    return defaults;
}

} // namespace

std::shared_ptr<Font> Font::LoadFromFile(const std::filesystem::path& file) {
    // The first face answers how many the file holds; only a collection's family names are read to choose one,
    // so a plain font file (a WOFF2 one unpacked each time) is opened once.
    std::unique_ptr<FontFace> face = FontFace::Open(file, 0);
    if (face != nullptr && face->Face()->num_faces > 1) {
        if (const long index = FaceIndexFor(file); index != 0) {
            face = FontFace::Open(file, index);
        }
    }
    // Catches both a file that did not open and a collection whose chosen face did not.
    if (face == nullptr) {
        return nullptr;
    }
    std::vector<std::unique_ptr<FontFace>> faces;
    faces.push_back(std::move(face));
    for (const std::filesystem::path& subset : SubsetFiles(file)) {
        // A subset that does not open is left out, and the font still loads. The main face is
        // already in the list, so _faces.front() is valid in the metrics below.
        if (auto face = FontFace::Open(subset, 0)) {
            faces.push_back(std::move(face));
        }
    }
    return std::shared_ptr<Font>(new Font(file.stem().string(), std::move(faces)));
}

// The subscription reads _atlas, so _atlas must be declared before _textureReplaced in the class.
// Its callback captures this, so the Font must stay at one address; it passes the atlas's event on
// to the one shared by all fonts.
Font::Font(std::string name, std::vector<std::unique_ptr<FontFace>> faces)
    : _name(std::move(name)), _faces(std::move(faces)), _atlas(std::make_unique<GlyphAtlas>()),
      _textureReplaced(_atlas->TextureReplaced().Subscribe([this] { AnyTextureReplaced().Raise(*this); })) {}

// Defined here, where FontFace and GlyphAtlas are complete types, as destroying their unique_ptrs
// requires.
Font::~Font() = default;

bool Font::HasCharacter(char32_t codePoint) const {
    // Glyph index 0 is the font convention for a missing character.
    return std::any_of(_faces.begin(), _faces.end(),
                       [codePoint](const auto& face) { return face->GlyphIndex(codePoint) != 0; });
}

float Font::LineHeight(float size) const {
    // Em metrics are multiples of the size: 1.2 em at size 20 is 24. Subset faces do not affect
    // line spacing.
    return _faces.front()->LineHeightEm() * size;
}

float Font::Ascent(float size) const {
    return _faces.front()->AscentEm() * size;
}

const std::shared_ptr<Texture2D>& Font::Texture() const {
    return _atlas->Texture();
}

engine::Event<>& Font::TextureRebuilt() {
    return _atlas->Rebuilt();
}

engine::Event<>& Font::TextureReplaced() {
    return _atlas->TextureReplaced();
}

engine::Event<const Font&>& Font::AnyTextureReplaced() {
    static engine::Event<const Font&> replaced;
    return replaced;
}

std::shared_ptr<Font> Font::Default() {
    DefaultFonts& defaults = Defaults();
    // Tests the optional, not the pointer, so a missing font is looked up and warned about once;
    // later calls return null quietly.
    if (!defaults.primary) {
        defaults.primary = Resources::Load<Font>("UI/Fonts/DejaVuSans");
        if (*defaults.primary == nullptr) {
            Log::Warning("The default font UI/Fonts/DejaVuSans is missing (run scripts/setup); unstyled text is not "
                         "drawn");
        }
    }
    return *defaults.primary;
}

const std::shared_ptr<Font>& Font::Fallback(std::size_t index) {
    // at() throws std::out_of_range for a bad index, which also guards the unchecked FallbackPaths
    // access below. The returned reference points into this slot, so ResetDefaults changes what it
    // refers to.
    std::optional<std::shared_ptr<Font>>& fallback = Defaults().fallbacks.at(index);
    if (!fallback) {
        fallback = Resources::Load<Font>(FallbackPaths[index]);
    }
    return *fallback;
}

void Font::ResetDefaults() {
    // Cached layouts point at the fallback faces.
    ClearTextLayoutCache();
    // Comes after the cache is cleared, because this may release the last reference to a font.
    // Fonts still held elsewhere live on.
    Defaults() = DefaultFonts{};
}

void Font::RegisterResourceLoader() {
    Resources::RegisterLoader<Font>(FontExtensions(),
                                    [](const std::filesystem::path& file) { return LoadFromFile(file); });
}

} // namespace engine::gui
