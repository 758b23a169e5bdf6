#include "presentation/text/TranslationSlots.h"

#include <set>

namespace velmora::TranslationSlots {

namespace {

// A literal character of a pattern: letters, digits and non-ASCII characters stand for themselves, ASCII
// punctuation and spaces are escaped with a backslash, control characters are written by code.
void AppendLiteral(std::string& pattern, std::string_view literal) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (const char c : literal) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            pattern += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            pattern += "\\x{";
            pattern += Hex[byte >> 4];
            pattern += Hex[byte & 0xF];
            pattern += '}';
        } else {
            pattern += '\\';
            pattern += c;
        }
    }
}

} // namespace

const engine::Regex& Slots() {
    static const engine::Regex slots("\\{[0-9]+\\}");
    return slots;
}

std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    for (const engine::RegexMatch& match : Slots().Matches(text)) {
        tokens.push_back(match.Value);
    }
    return tokens;
}

bool HasSlot(std::string_view text) {
    return Slots().IsMatch(text);
}

std::string TextBeforeFirstSlot(std::string_view text) {
    const engine::RegexMatch first = Slots().Match(text);
    return std::string(first.Success ? text.substr(0, first.Index) : text);
}

std::string GroupName(std::string_view token) {
    std::string_view digits = token.substr(1, token.size() - 2);
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return "s" + std::string(digits);
}

engine::Regex CompileTemplate(std::string_view english, bool numbers) {
    static constexpr std::string_view FreeText = "[^\\r\\n]+?";
    static constexpr std::string_view Number = "[+\\-\\x{2212}]?[0-9]+(?:[., \\x{A0}\\x{202F}][0-9]+)*";
    std::string pattern = "\\A";
    std::set<std::string> captured;
    std::size_t literalStart = 0;
    for (const engine::RegexMatch& slot : Slots().Matches(english)) {
        AppendLiteral(pattern, english.substr(literalStart, slot.Index - literalStart));
        literalStart = slot.Index + slot.Length;
        const std::string name = GroupName(slot.Value);
        if (captured.insert(name).second) {
            pattern += "(?<" + name + ">";
            pattern += numbers ? Number : FreeText;
            pattern += ')';
        } else {
            pattern += "\\k<" + name + ">";
        }
    }
    AppendLiteral(pattern, english.substr(literalStart));
    pattern += "\\z";
    return engine::Regex(pattern);
}

} // namespace velmora::TranslationSlots
