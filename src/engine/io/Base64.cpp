// Written here because OpenSSL's block decoder is lenient (it skips white space and reports padding as zero bytes)
// while saves must be refused when their text is damaged.
#include "engine/io/Base64.h"

#include "engine/core/Log.h"

#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <atomic>

namespace engine::Base64 {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// No character's sextet sets this bit, so a group of four holds it when any of its characters is outside the
// alphabet.
constexpr std::uint32_t Outside = 0x80000000u;

// The sextet of every character already shifted to its place in a group of four (18 for the first character down
// to 0 for the last), or Outside, so a group decodes with four look-ups and one test.
constexpr std::array<std::uint32_t, 256> MakeDecodeTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    table.fill(Outside);
    for (std::size_t i = 0; i < Alphabet.size(); ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint32_t>(i) << shift;
    }
    return table;
}

constexpr std::array<std::array<std::uint32_t, 256>, 4> DecodeTables = {MakeDecodeTable(18), MakeDecodeTable(12),
                                                                        MakeDecodeTable(6), MakeDecodeTable(0)};

// Texts longer than this many groups of four decode in pieces of this size side by side.
constexpr std::size_t PieceGroups = std::size_t{1} << 15;

std::uint32_t Sextets(const char* group, int characters) {
    std::uint32_t bits = 0;
    for (int i = 0; i < characters; ++i) {
        bits |= DecodeTables[static_cast<std::size_t>(i)][static_cast<unsigned char>(group[i])];
    }
    return bits;
}

// Decodes `groups` unpadded groups of four characters from `text` into three bytes each at `out`; false when any
// character is outside the alphabet (what was written then is of no use).
bool DecodeGroups(const char* text, std::size_t groups, std::uint8_t* out) {
    std::uint32_t outside = 0;
    for (std::size_t g = 0; g < groups; ++g, text += 4, out += 3) {
        const std::uint32_t bits = Sextets(text, 4);
        outside |= bits;
        out[0] = static_cast<std::uint8_t>(bits >> 16);
        out[1] = static_cast<std::uint8_t>(bits >> 8);
        out[2] = static_cast<std::uint8_t>(bits);
    }
    return (outside & Outside) == 0;
}

std::optional<std::vector<std::uint8_t>> Refuse(const char* reason) {
    Log::Warning(std::string("Cannot decode Base64 text: ") + reason + ".");
    return std::nullopt;
}

} // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.resize((bytes.size() + 2) / 3 * 4);
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        *out++ = Alphabet[group >> 18];
        *out++ = Alphabet[(group >> 12) & 0x3F];
        *out++ = Alphabet[(group >> 6) & 0x3F];
        *out++ = Alphabet[group & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        *out++ = Alphabet[group >> 18];
        *out++ = Alphabet[(group >> 12) & 0x3F];
        *out++ = rest == 2 ? Alphabet[(group >> 6) & 0x3F] : '=';
        *out++ = '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Refuse("its length is not a multiple of four");
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 - padding);
    // The padded last group is decoded on its own; '=' anywhere else is outside the alphabet.
    const std::size_t groups = text.size() / 4 - (padding > 0 ? 1 : 0);
    bool inside = true;
    if (groups > PieceGroups) {
        std::atomic<bool> intact = true;
        tbb::parallel_for(std::size_t{0}, (groups + PieceGroups - 1) / PieceGroups, [&](std::size_t piece) {
            const std::size_t first = piece * PieceGroups;
            if (!DecodeGroups(text.data() + first * 4, std::min(PieceGroups, groups - first),
                              bytes.data() + first * 3)) {
                intact = false;
            }
        });
        inside = intact;
    } else {
        inside = DecodeGroups(text.data(), groups, bytes.data());
    }
    if (padding > 0) {
        const std::uint32_t bits = Sextets(text.data() + groups * 4, 4 - static_cast<int>(padding));
        inside = inside && (bits & Outside) == 0;
        std::uint8_t* out = bytes.data() + groups * 3;
        out[0] = static_cast<std::uint8_t>(bits >> 16);
        if (padding == 1) {
            out[1] = static_cast<std::uint8_t>(bits >> 8);
        }
    }
    if (!inside) {
        return Refuse("it holds a character outside the Base64 alphabet");
    }
    return bytes;
}

} // namespace engine::Base64
