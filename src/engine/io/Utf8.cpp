// Small enough to keep here: the standard library has no UTF-8 decoder that follows the U+FFFD rules.
#include "engine/io/Utf8.h"

#include <cstdint>

namespace engine::Utf8 {
namespace {

struct Step {
    char32_t codePoint; // ReplacementCharacter for an ill-formed subsequence
    std::size_t length; // bytes consumed, at least 1
    bool valid;
};

// Decodes the sequence at `offset`. The second-byte ranges reject overlong forms, surrogates and values past
// U+10FFFF up front, so an ill-formed sequence ends at its first byte that cannot continue it.
Step Next(std::string_view text, std::size_t offset) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[offset + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {ReplacementCharacter, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (offset + i >= text.size()) {
            return {ReplacementCharacter, i, false};
        }
        const std::uint8_t continuation = byte(i);
        if (continuation < low || continuation > high) {
            return {ReplacementCharacter, i, false};
        }
        value = value << 6 | (continuation & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {value, length, true};
}

bool IsEncodable(char32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

} // namespace

std::u32string Decode(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const Step step = Next(text, offset);
        codePoints.push_back(step.codePoint);
        offset += step.length;
    }
    return codePoints;
}

std::string Encode(char32_t codePoint) {
    if (!IsEncodable(codePoint)) {
        codePoint = ReplacementCharacter;
    }
    std::string bytes;
    if (codePoint < 0x80) {
        bytes += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes += static_cast<char>(0xC0 | (codePoint >> 6));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes += static_cast<char>(0xE0 | (codePoint >> 12));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (codePoint >> 18));
        bytes += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

std::string Encode(std::u32string_view codePoints) {
    std::string bytes;
    bytes.reserve(ByteLength(codePoints));
    for (const char32_t codePoint : codePoints) {
        bytes += Encode(codePoint);
    }
    return bytes;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); ++count) {
        offset += Next(text, offset).length;
    }
    return count;
}

std::size_t ByteLength(std::u32string_view codePoints) {
    std::size_t length = 0;
    for (char32_t codePoint : codePoints) {
        if (!IsEncodable(codePoint)) {
            codePoint = ReplacementCharacter;
        }
        length += codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    }
    return length;
}

bool IsValid(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const Step step = Next(text, offset);
        if (!step.valid) {
            return false;
        }
        offset += step.length;
    }
    return true;
}

} // namespace engine::Utf8
