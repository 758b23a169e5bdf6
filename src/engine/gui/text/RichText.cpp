/*
 * Turns marked-up text into plain characters, a list of looks, and for each character an index
 * into that list. ParseRichText scans once and keeps a stack of open tags; an accepted tag changes
 * the stack, and SpanOf folds the stack into the look of what follows. ParseTag and the value
 * parsers return nothing for whatever they don't accept, and the scan then leaves the text as
 * written.
 */
#include "engine/gui/text/RichText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine::gui {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

// An entry in the stack of open tags; color and size matter only for the matching kind.
struct OpenTag {
    TagKind kind;
    Color color;
    float size = 0.0f;
};

struct NamedColor {
    std::u32string_view name;
    Color color;
};

// The colour names rich text has always accepted.
constexpr std::array<NamedColor, 22> ColorNames{{
    {U"aqua", {0.0f, 1.0f, 1.0f, 1.0f}},         {U"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {U"blue", {0.0f, 0.0f, 1.0f, 1.0f}},         {U"brown", {0.647f, 0.165f, 0.165f, 1.0f}},
    {U"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},         {U"darkblue", {0.0f, 0.0f, 0.627f, 1.0f}},
    {U"fuchsia", {1.0f, 0.0f, 1.0f, 1.0f}},      {U"green", {0.0f, 0.502f, 0.0f, 1.0f}},
    {U"grey", {0.502f, 0.502f, 0.502f, 1.0f}},   {U"lightblue", {0.678f, 0.847f, 0.902f, 1.0f}},
    {U"lime", {0.0f, 1.0f, 0.0f, 1.0f}},         {U"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {U"maroon", {0.502f, 0.0f, 0.0f, 1.0f}},     {U"navy", {0.0f, 0.0f, 0.502f, 1.0f}},
    {U"olive", {0.502f, 0.502f, 0.0f, 1.0f}},    {U"orange", {1.0f, 0.647f, 0.0f, 1.0f}},
    {U"purple", {0.502f, 0.0f, 0.502f, 1.0f}},   {U"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {U"silver", {0.753f, 0.753f, 0.753f, 1.0f}}, {U"teal", {0.0f, 0.502f, 0.502f, 1.0f}},
    {U"white", {1.0f, 1.0f, 1.0f, 1.0f}},        {U"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
}};

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    return -1;
}

// Strips one pair of quotes only when both ends match; a lone quote stays and makes the value fail
// to parse.
std::u32string_view Unquoted(std::u32string_view value) {
    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<Color> ParseColor(std::u32string_view value) {
    value = Unquoted(value);
    // The length check keeps the pair reads below in range: 7 characters give three channels and 9
    // give four, and alpha stays 1 when left out.
    if (!value.empty() && value.front() == U'#' && (value.size() == 7 || value.size() == 9)) {
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            const int high = HexDigit(value[i + 1]);
            const int low = HexDigit(value[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // For "#ff8000", i = 2 reads "80" as 8 * 16 + 0 = 128, so green becomes 128 / 255,
            // about 0.502.
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    for (const NamedColor& named : ColorNames) {
        // The match is exact, so "Red" is not a colour name.
        if (named.name == value) {
            return named.color;
        }
    }
    return std::nullopt;
}

std::optional<float> ParseSize(std::u32string_view value) {
    value = Unquoted(value);
    std::string ascii;
    for (char32_t c : value) {
        // Refusing signs, letters and units leaves a tag with size "12px" as text; it also means
        // the cast below loses nothing.
        if ((c < U'0' || c > U'9') && c != U'.') {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty()) {
        return std::nullopt;
    }
    return std::strtof(ascii.c_str(), nullptr);
}

// Reads the tag between '<' and '>' (exclusive). Returns the tag to open, or for a closing tag its kind with
// `closing` set; nothing when the tag is not one of ours.
std::optional<OpenTag> ParseTag(std::u32string_view body, bool& closing) {
    closing = !body.empty() && body.front() == U'/';
    if (closing) {
        body.remove_prefix(1);
        if (body == U"b") {
            return OpenTag{TagKind::Bold, {}};
        }
        if (body == U"i") {
            return OpenTag{TagKind::Italic, {}};
        }
        if (body == U"color") {
            return OpenTag{TagKind::Color, {}};
        }
        if (body == U"size") {
            return OpenTag{TagKind::Size, {}};
        }
        return std::nullopt;
    }
    if (body == U"b") {
        return OpenTag{TagKind::Bold, {}};
    }
    if (body == U"i") {
        return OpenTag{TagKind::Italic, {}};
    }
    if (body.starts_with(U"color=")) {
        if (std::optional<Color> color = ParseColor(body.substr(6))) {
            return OpenTag{TagKind::Color, *color};
        }
        return std::nullopt;
    }
    if (body.starts_with(U"size=")) {
        if (std::optional<float> size = ParseSize(body.substr(5))) {
            return OpenTag{TagKind::Size, {}, *size};
        }
    }
    return std::nullopt;
}

// Later tags overwrite earlier ones, so the innermost colour or size wins and the outer one
// returns when the inner is closed.
RichSpan SpanOf(const std::vector<OpenTag>& open) {
    RichSpan span;
    for (const OpenTag& tag : open) {
        switch (tag.kind) {
        case TagKind::Bold:
            span.bold = true;
            break;
        case TagKind::Italic:
            span.italic = true;
            break;
        case TagKind::Color:
            span.color = tag.color;
            break;
        case TagKind::Size:
            span.size = tag.size;
            break;
        }
    }
    return span;
}

} // namespace

RichText ParseRichText(std::u32string_view text, bool markup) {
    RichText result;
    // Span 0 is the plain look, so index 0 is valid before any tag is read.
    result.spans.push_back(RichSpan{});
    std::vector<OpenTag> open;
    int current = 0;
    auto append = [&](char32_t c) {
        result.characters.push_back(c);
        result.spanOfCharacter.push_back(current);
    };
    // Reuses an equal look if there is one: bold text followed by plain text returns to span 0
    // instead of adding another.
    auto changeSpan = [&] {
        RichSpan span = SpanOf(open);
        for (std::size_t i = 0; i < result.spans.size(); ++i) {
            if (result.spans[i] == span) {
                current = static_cast<int>(i);
                return;
            }
        }
        result.spans.push_back(span);
        current = static_cast<int>(result.spans.size()) - 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = markup && text[i] == U'<' ? text.find(U'>', i + 1) : std::u32string_view::npos;
        if (close == std::u32string_view::npos) {
            append(text[i]);
            continue;
        }
        bool closing = false;
        std::optional<OpenTag> tag = ParseTag(text.substr(i + 1, close - i - 1), closing);
        // Only the opening bracket is copied, and the scan goes on at the next character, so a
        // real tag further inside the rejected stretch is still found.
        if (!tag) {
            append(text[i]);
            continue;
        }
        if (closing) {
            // Searching from the top of the stack closes the most recently opened tag of that
            // kind, even under tags of other kinds.
            auto match = std::find_if(open.rbegin(), open.rend(),
                                      [&](const OpenTag& candidate) { return candidate.kind == tag->kind; });
            if (match == open.rend()) {
                append(text[i]);
                continue;
            }
            // A reverse iterator's base lies one element past it, so next is needed to erase the
            // match itself. With bold then italic open, closing bold removes the first entry and
            // leaves italic open.
            open.erase(std::next(match).base());
        } else {
            open.push_back(*tag);
        }
        changeSpan();
        // The loop's own increment then steps past the closing bracket.
        i = close;
    }
    return result;
}

} // namespace engine::gui
