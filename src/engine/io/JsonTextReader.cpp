#include "engine/io/JsonTextReader.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine::JsonFields {
namespace {

// Bytes a string copies as they stand: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> MakePlainTable() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}

constexpr std::array<bool, 256> Plain = MakePlainTable();

// True when any of the eight bytes in `word` is not plain: below 0x20, a quote, a backslash or above 0x7F. Exact
// for the word as a whole (the borrow tricks only blur which byte it is), so long runs are scanned eight at a time.
bool HasUnplainByte(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    const auto zeroByte = [](std::uint64_t value) { return (value - Ones) & ~value & Highs; };
    const std::uint64_t below = (word - Ones * 0x20) & ~word & Highs;
    return ((zeroByte(word ^ (Ones * '"')) | zeroByte(word ^ (Ones * '\\')) | below | word) & Highs) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

class Reader {
public:
    Reader(std::string_view text, JsonDocumentBuilder& builder)
        : _at(text.data()), _end(text.data() + text.size()), _builder(builder) {}

    bool Document();

private:
    enum class Container : bool { Array, Object };

    bool AtEnd() const { return _at == _end; }
    bool Next(char c) const { return _at != _end && *_at == c; }
    bool Take(char c) {
        if (!Next(c)) {
            return false;
        }
        ++_at;
        return true;
    }
    // Every token starts after this. The library takes a NUL byte where a token may start as the end of the text,
    // whatever follows it.
    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\t' || *_at == '\n' || *_at == '\r')) {
            ++_at;
        }
        if (_at != _end && *_at == '\0') {
            _end = _at;
        }
    }
    bool SkipByteOrderMark();
    bool Key();
    bool Scalar();
    bool Literal(std::string_view word);
    bool String(std::string& out);
    bool Escape(std::string& out);
    bool CodeUnit(std::uint32_t& unit);
    bool Utf8Sequence(std::string& out);
    bool Number();

    const char* _at;
    const char* _end;
    JsonDocumentBuilder& _builder;
    std::string _text;
    std::string _number;
};

// The containers are kept on a list rather than the call stack, so no text can nest this reader into an overflow.
bool Reader::Document() {
    if (!SkipByteOrderMark()) {
        return false;
    }
    std::vector<Container> open;
    while (true) {
        SkipSpace();
        bool closed = false;
        if (Take('{')) {
            if (!_builder.start_object()) {
                return false;
            }
            SkipSpace();
            if (Take('}')) {
                if (!_builder.end_object()) {
                    return false;
                }
                closed = true;
            } else {
                if (!Key()) {
                    return false;
                }
                open.push_back(Container::Object);
            }
        } else if (Take('[')) {
            if (!_builder.start_array()) {
                return false;
            }
            SkipSpace();
            if (Take(']')) {
                if (!_builder.end_array()) {
                    return false;
                }
                closed = true;
            } else {
                open.push_back(Container::Array);
            }
        } else {
            if (!Scalar()) {
                return false;
            }
            closed = true;
        }
        // After a complete value: close what ends here, until a comma asks for the next value.
        while (closed) {
            SkipSpace();
            if (open.empty()) {
                return AtEnd();
            }
            const Container container = open.back();
            if (Take(',')) {
                SkipSpace();
                if (container == Container::Object && !Key()) {
                    return false;
                }
                closed = false;
            } else if (Take(container == Container::Object ? '}' : ']')) {
                open.pop_back();
                if (!(container == Container::Object ? _builder.end_object() : _builder.end_array())) {
                    return false;
                }
            } else {
                return false;
            }
        }
    }
}

bool Reader::SkipByteOrderMark() {
    if (!Take('\xEF')) {
        return true;
    }
    return Take('\xBB') && Take('\xBF');
}

// A member's name and its colon.
bool Reader::Key() {
    if (!Take('"') || !String(_text) || !_builder.key(_text)) {
        return false;
    }
    SkipSpace();
    return Take(':');
}

bool Reader::Scalar() {
    if (AtEnd()) {
        return false;
    }
    switch (*_at) {
    case '"':
        ++_at;
        return String(_text) && _builder.string(_text);
    case 't':
        return Literal("true") && _builder.boolean(true);
    case 'f':
        return Literal("false") && _builder.boolean(false);
    case 'n':
        return Literal("null") && _builder.null();
    default:
        return Number();
    }
}

bool Reader::Literal(std::string_view word) {
    if (static_cast<std::size_t>(_end - _at) < word.size() || std::memcmp(_at, word.data(), word.size()) != 0) {
        return false;
    }
    _at += word.size();
    return true;
}

// The rest of a string after its opening quote, unescaped into `out`.
bool Reader::String(std::string& out) {
    out.clear();
    while (true) {
        const char* run = _at;
        for (std::uint64_t word = 0; _end - _at >= 8; _at += 8) {
            std::memcpy(&word, _at, sizeof word);
            if (HasUnplainByte(word)) {
                break;
            }
        }
        while (_at != _end && Plain[static_cast<unsigned char>(*_at)]) {
            ++_at;
        }
        out.append(run, _at);
        if (AtEnd()) {
            return false;
        }
        const auto c = static_cast<unsigned char>(*_at);
        if (c == '"') {
            ++_at;
            return true;
        }
        if (c < 0x20) {
            return false; // control characters must be escaped
        }
        if (!(c == '\\' ? Escape(out) : Utf8Sequence(out))) {
            return false;
        }
    }
}

bool Reader::Escape(std::string& out) {
    ++_at;
    if (AtEnd()) {
        return false;
    }
    switch (*_at++) {
    case '"':
        out += '"';
        return true;
    case '\\':
        out += '\\';
        return true;
    case '/':
        out += '/';
        return true;
    case 'b':
        out += '\b';
        return true;
    case 'f':
        out += '\f';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 'r':
        out += '\r';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'u':
        break;
    default:
        return false;
    }
    std::uint32_t unit = 0;
    if (!CodeUnit(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) {
        return false;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high surrogate must be followed by an escaped low one.
        std::uint32_t low = 0;
        if (!Take('\\') || !Take('u') || !CodeUnit(low) || low < 0xDC00 || low > 0xDFFF) {
            return false;
        }
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, unit);
    return true;
}

// The four hex digits of a \u escape.
bool Reader::CodeUnit(std::uint32_t& unit) {
    if (_end - _at < 4) {
        return false;
    }
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(*_at++);
        if (digit < 0) {
            return false;
        }
        unit = unit << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// One multi-byte UTF-8 character, well-formed: no overlong form, surrogate or value above U+10FFFF.
bool Reader::Utf8Sequence(std::string& out) {
    const auto lead = static_cast<unsigned char>(*_at);
    std::ptrdiff_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    if (_end - _at < length) {
        return false;
    }
    for (std::ptrdiff_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(_at[i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
            return false;
        }
    }
    out.append(_at, static_cast<std::size_t>(length));
    _at += length;
    return true;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, converted as the library converts it: an integer by strtoull or
// strtoll when it fits, anything else by strtod in the C library's current locale, refused when not finite.
bool Reader::Number() {
    const char* start = _at;
    const bool negative = Take('-');
    const auto digits = [this] {
        if (AtEnd() || !IsDigit(*_at)) {
            return false;
        }
        while (!AtEnd() && IsDigit(*_at)) {
            ++_at;
        }
        return true;
    };
    // After a leading zero digits() is not asked, so "01" ends the number at its zero.
    if (!Take('0') && !digits()) {
        return false;
    }
    bool integer = true;
    if (Take('.')) {
        integer = false;
        if (!digits()) {
            return false;
        }
    }
    if (Take('e') || Take('E')) {
        integer = false;
        if (!Take('+')) {
            Take('-');
        }
        if (!digits()) {
            return false;
        }
    }
    _number.assign(start, _at);
    char* end = nullptr;
    if (integer) {
        errno = 0;
        if (negative) {
            const long long value = std::strtoll(_number.c_str(), &end, 10);
            if (errno == 0) {
                return _builder.number_integer(value);
            }
        } else {
            const unsigned long long value = std::strtoull(_number.c_str(), &end, 10);
            if (errno == 0) {
                return _builder.number_unsigned(value);
            }
        }
    }
    if (const char point = *std::localeconv()->decimal_point; point != '.') {
        for (char& c : _number) {
            c = c == '.' ? point : c;
        }
    }
    const double value = std::strtod(_number.c_str(), &end);
    return std::isfinite(value) && _builder.number_float(value);
}

} // namespace

bool JsonTextReader::Read(std::string_view text, JsonDocumentBuilder& builder) {
    return Reader(text, builder).Document();
}

} // namespace engine::JsonFields
