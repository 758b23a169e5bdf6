#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8 helpers. Ill-formed input never fails: each maximal ill-formed subsequence reads as one U+FFFD, as the
/// Unicode standard recommends, so counts and decodes agree with what the text shows.
namespace engine::Utf8 {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

/// The code points of `text`.
std::u32string Decode(std::string_view text);

/// The UTF-8 bytes of `codePoints`; surrogates and values above U+10FFFF are written as U+FFFD.
std::string Encode(std::u32string_view codePoints);

/// The UTF-8 bytes of one code point (U+FFFD for one that cannot be encoded).
std::string Encode(char32_t codePoint);

/// The number of code points `Decode` would give, without building them.
std::size_t CodePointCount(std::string_view text);

/// The number of bytes `Encode` would give for `codePoints`.
std::size_t ByteLength(std::u32string_view codePoints);

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValid(std::string_view text);

} // namespace engine::Utf8
