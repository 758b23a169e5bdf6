/*
 * Decides from the characters around a position whether a line may wrap there, with rules tried in
 * a fixed order: spaces first, then punctuation that must stay attached, then hyphens and CJK.
 */
#include "engine/gui/text/LineBreaking.h"

namespace engine::gui {
namespace {

// Punctuation that must not start a line.
constexpr std::u32string_view Closing = U",.!?;:)]}%\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011"
                                        U"\u3015\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D";
// Punctuation that must not end a line.
constexpr std::u32string_view Opening = U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\uFF08\uFF3B\uFF5B";

// Everything from U+00C0 up counts as a letter, accented and CJK characters included.
bool IsLetterOrDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c >= 0x00C0;
}

} // namespace

bool IsCjkCharacter(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsWrapSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool CanBreakBefore(std::u32string_view text, std::size_t index) {
    if (index == 0 || index >= text.size()) {
        return false;
    }
    const char32_t before = text[index - 1];
    const char32_t after = text[index];
    // Refusing a break before a space keeps a run of spaces at the end of the line.
    if (IsWrapSpace(after)) {
        return false;
    }
    if (IsWrapSpace(before)) {
        return true;
    }
    if (Closing.find(after) != std::u32string_view::npos || Opening.find(before) != std::u32string_view::npos) {
        return false;
    }
    // "well-known" may break before the k, while " -5" stays whole because no letter or digit
    // precedes the hyphen.
    if (before == U'-' && index >= 2 && IsLetterOrDigit(text[index - 2]) && IsLetterOrDigit(after)) {
        return true;
    }
    return IsCjkCharacter(before) || IsCjkCharacter(after);
}

} // namespace engine::gui
