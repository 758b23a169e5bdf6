/*
 * Lays out UTF-8 text as positioned glyphs, lines and runs, and caches the result by text and
 * settings. Build decodes the text, strips markup, picks a face for each character, shapes
 * stretches of equal face and span, breaks lines from the resulting advances and then places the
 * glyphs line by line. Character indices tie the steps together: looks, advances and glyph
 * clusters refer to the same parsed string, so its length must not change after parsing. The font
 * in the settings must be set and hold at least one face.
 */
#include "engine/gui/text/TextLayout.h"

#include "engine/gui/text/Font.h"
#include "engine/gui/text/FontFace.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/LineBreaking.h"
#include "engine/gui/text/RichText.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <unordered_map>

namespace engine::gui {
namespace {

constexpr std::size_t CacheCapacity = 4096;
// Absorbs rounding when advances are summed, so text laid out in exactly its measured width
// doesn't wrap.
constexpr float WrapTolerance = 0.001f;

// A shaped glyph not yet given a line; cluster is the index of the character it came from.
struct Shaped {
    const FontFace* face;
    std::uint32_t glyph;
    std::size_t cluster;
    float advance;
    float offsetX;
    float offsetY;
    float size;
    bool bold;
    bool italic;
};

struct CharacterLook {
    const FontFace* face = nullptr;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    int span = 0;
};

std::unordered_map<std::string, std::shared_ptr<const TextLayout>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const TextLayout>> cache;
    return cache;
}

// The font's own faces first, then the fallbacks; a character no face has shows the font's missing-glyph box.
const FontFace* FaceFor(const Font& font, char32_t c) {
    for (const auto& face : font.Faces()) {
        if (face->GlyphIndex(c) != 0) {
            return face.get();
        }
    }
    for (std::size_t index = 0; index < Font::FallbackCount; ++index) {
        const std::shared_ptr<Font>& fallback = Font::Fallback(index);
        if (fallback == nullptr || fallback.get() == &font) {
            continue;
        }
        for (const auto& face : fallback->Faces()) {
            if (face->GlyphIndex(c) != 0) {
                return face.get();
            }
        }
    }
    return font.Faces().front().get();
}

bool IsLineFeed(char32_t c) {
    return c == U'\n';
}

// Shapes characters start to end with one face and look, appends the glyphs and adds each advance
// to the character its cluster names.
void ShapeSegment(const std::u32string& text, std::size_t start, std::size_t end, const CharacterLook& look,
                  std::vector<Shaped>& shaped, std::vector<float>& advances) {
    hb_buffer_t* buffer = hb_buffer_create();
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    // Passing the whole text with a range lets HarfBuzz see the neighbouring characters and makes
    // clusters index the whole text, not the segment.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(look.face->Shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = look.size / look.face->UnitsPerEm();
    const bool syntheticBold = look.bold && !look.face->IsBold();
    const float boldExtra = syntheticBold ? GlyphAtlas::BoldExtraAdvance(look.size) : 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        Shaped glyph{look.face,
                     infos[i].codepoint,
                     infos[i].cluster,
                     static_cast<float>(positions[i].x_advance) * scale + boldExtra,
                     static_cast<float>(positions[i].x_offset) * scale,
                     static_cast<float>(positions[i].y_offset) * scale,
                     look.size,
                     syntheticBold,
                     look.italic};
        // Characters merged into a ligature share a cluster, so the first holds the whole advance
        // and the rest stay at 0.
        advances[glyph.cluster] += glyph.advance;
        shaped.push_back(glyph);
    }
    hb_buffer_destroy(buffer);
}

struct LineRange {
    std::size_t start;
    std::size_t end;
    /// Ended by wrapping (not by a line feed or the end of the text): its trailing spaces take no room.
    bool wrapped;
};

// Greedy line breaking. With wrap width 50 and every advance 10, "aaa bbb" overflows at index 5
// (50 + 10); the last opportunity was index 4, so the lines are 0 to 4 and 4 to 7.
std::vector<LineRange> BreakLines(const std::u32string& text, const std::vector<float>& advances,
                                  const TextLayoutSettings& settings) {
    const bool wrap = settings.wordWrap && settings.wrapWidth > 0.0f;
    std::vector<LineRange> lines;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineFeed(text[i])) {
            lines.push_back({lineStart, i, false});
            lineStart = i + 1;
            lastBreak = lineStart;
            width = 0.0f;
            continue;
        }
        if (!wrap) {
            continue;
        }
        if (i > lineStart && CanBreakBefore(text, i)) {
            lastBreak = i;
        }
        // A space never causes a wrap, and testing i against lineStart gives a wrapped line at
        // least one character, so the loop progresses even at tiny widths.
        if (!IsWrapSpace(text[i]) && i > lineStart && width + advances[i] > settings.wrapWidth + WrapTolerance) {
            // Wrap at the last opportunity on the line; a word longer than the line breaks where it overflows.
            const std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
            lines.push_back({lineStart, breakAt, true});
            lineStart = breakAt;
            lastBreak = lineStart;
            width = 0.0f;
            for (std::size_t carried = breakAt; carried < i; ++carried) {
                width += advances[carried];
            }
        }
        width += advances[i];
    }
    // Runs even for empty text, giving one empty line; text ending in a line feed likewise gets an
    // empty last line.
    lines.push_back({lineStart, text.size(), false});
    return lines;
}

std::shared_ptr<TextLayout> Build(std::string_view utf8, const TextLayoutSettings& settings) {
    auto layout = std::make_shared<TextLayout>();
    std::u32string decoded = Utf8::Decode(utf8);
    std::erase(decoded, U'\r');
    RichText rich = ParseRichText(decoded, settings.richText);
    std::u32string& text = rich.characters;
    // Replaced one for one, so spanOfCharacter still lines up; a tab is as wide as a space.
    std::replace(text.begin(), text.end(), U'\t', U' ');
    const Font& font = *settings.font;

    std::vector<CharacterLook> looks(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const RichSpan& span = rich.spans[static_cast<std::size_t>(rich.spanOfCharacter[i])];
        looks[i] = CharacterLook{IsLineFeed(text[i]) ? nullptr : FaceFor(font, text[i]),
                                 span.size.value_or(settings.fontSize), IsBold(settings.fontStyle) || span.bold,
                                 IsItalic(settings.fontStyle) || span.italic, rich.spanOfCharacter[i]};
    }

    std::vector<Shaped> shaped;
    std::vector<float> advances(text.size(), 0.0f);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        if (looks[start].face != nullptr) {
            // An equal span also means equal size, bold and italic, since these come from the span
            // and the shared settings.
            while (end < text.size() && looks[end].face == looks[start].face && looks[end].span == looks[start].span) {
                ++end;
            }
            ShapeSegment(text, start, end, looks[start], shaped, advances);
        }
        start = end;
    }

    const std::vector<LineRange> ranges = BreakLines(text, advances, settings);
    std::size_t next = 0;
    float top = 0.0f;
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const LineRange& range = ranges[index];
        LaidLine line;
        line.top = top;
        float ascent = 0.0f;
        // Heights come from the requested font even for fallback glyphs, so a fallback character
        // doesn't change the line's height.
        for (std::size_t i = range.start; i < range.end; ++i) {
            line.height = std::max(line.height, font.LineHeight(looks[i].size));
            ascent = std::max(ascent, font.Ascent(looks[i].size));
        }
        // An empty line has no characters to measure and takes the style's size.
        if (range.start == range.end) {
            line.height = font.LineHeight(settings.fontSize);
            ascent = font.Ascent(settings.fontSize);
        }
        line.baseline = top + ascent;
        std::size_t visibleEnd = range.end;
        while (range.wrapped && visibleEnd > range.start && IsWrapSpace(text[visibleEnd - 1])) {
            --visibleEnd;
        }
        line.text = Utf8::Encode(std::u32string_view(text).substr(range.start, visibleEnd - range.start));
        line.firstGlyph = static_cast<int>(layout->glyphs.size());
        float pen = 0.0f;
        while (next < shaped.size() && shaped[next].cluster < range.end) {
            const Shaped& glyph = shaped[next++];
            if (glyph.cluster < range.start) {
                continue;
            }
            const RichSpan& span = rich.spans[static_cast<std::size_t>(looks[glyph.cluster].span)];
            // HarfBuzz offsets point up while layout y grows downward, hence the subtraction.
            layout->glyphs.push_back(LaidGlyph{glyph.face, glyph.glyph, pen + glyph.offsetX,
                                               line.baseline - glyph.offsetY, glyph.size, glyph.bold, glyph.italic,
                                               span.color});
            pen += glyph.advance;
            // Swallowed trailing spaces still get glyphs but don't widen the line.
            if (glyph.cluster < visibleEnd) {
                line.width = pen;
            }
        }
        line.glyphCount = static_cast<int>(layout->glyphs.size()) - line.firstGlyph;
        layout->width = std::max(layout->width, line.width);
        // Spacing applies between lines only: two lines of height 20 at 1.5 have tops 0 and 30 and
        // a total height of 50.
        top += index + 1 < ranges.size() ? line.height * settings.lineSpacing : line.height;
        layout->height = line.top + line.height;
        layout->lines.push_back(line);
    }

    for (std::size_t i = 0; i < text.size(); ++i) {
        const int spanIndex = rich.spanOfCharacter[i];
        if (layout->runs.empty() || i == 0 || rich.spanOfCharacter[i - 1] != spanIndex) {
            const RichSpan& span = rich.spans[static_cast<std::size_t>(spanIndex)];
            // A run carries the bold that was asked for; a glyph's flag is set only when its face
            // must be emboldened.
            layout->runs.push_back(LaidRun{{}, span.color, looks[i].size, looks[i].bold, looks[i].italic});
        }
        layout->runs.back().text += Utf8::Encode(text[i]);
    }
    layout->shownText = Utf8::Encode(text);
    return layout;
}

template <class T> void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Fills `key` (reusing its storage, so a cached text is found without allocating) with what a layout depends on.
void FillCacheKey(std::string& key, std::string_view text, const TextLayoutSettings& settings) {
    key.clear();
    // Serials aren't reused, so a new font at an old address can't hit a former font's entries.
    AppendBytes(key, settings.font->Faces().front()->Serial());
    AppendBytes(key, settings.fontSize);
    // The two flags share an int with the style, whose value must stay below 4 to keep them apart.
    AppendBytes(key, static_cast<int>(settings.fontStyle) | (settings.richText ? 4 : 0) | (settings.wordWrap ? 8 : 0));
    // Without wrapping the width has no effect, so all widths share an entry.
    AppendBytes(key, settings.wordWrap ? settings.wrapWidth : 0.0f);
    AppendBytes(key, settings.lineSpacing);
    // The text goes last, after fields of fixed size, so no separator is needed.
    key.append(text);
}

} // namespace

std::shared_ptr<const TextLayout> LayoutText(std::string_view text, const TextLayoutSettings& settings) {
    auto& cache = Cache();
    // Kept between calls for its storage. Build must not call LayoutText, as the key is still
    // needed for the emplace afterwards.
    static std::string key;
    FillCacheKey(key, text, settings);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    // Layouts handed out earlier outlive the clear through their shared pointers.
    if (cache.size() >= CacheCapacity) {
        cache.clear();
    }
    std::shared_ptr<const TextLayout> layout = Build(text, settings);
    cache.emplace(key, layout);
    return layout;
}

void ClearTextLayoutCache() {
    Cache().clear();
}

} // namespace engine::gui
