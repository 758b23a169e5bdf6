#include "presentation/text/TranslationCatalog.h"

#include "presentation/text/TranslationSlots.h"
#include "presentation/text/WhiteSpace.h"

#include "engine/io/Utf8.h"

#include <vector>

namespace velmora {

namespace {

// The closing marks of drop-down buttons: three spaces and a down or up triangle.
constexpr std::string_view DropDownMarks[] = {"   \u25BE", "   \u25B4"};
constexpr std::string_view ContinueArrow = " \u2192";

std::string Formatted(std::string text, const TranslationCatalog::Formatter& formatter) {
    return formatter ? formatter(text) : text;
}

bool TooLong(std::string_view text) {
    // Each character takes at least one byte, so only long byte strings need counting.
    return text.size() > TranslationCatalog::MaximumLength &&
           engine::Utf8::CodePointCount(text) > TranslationCatalog::MaximumLength;
}

// Splits `value` into the text before a trailing " →" (white space before the arrow included) and that ending;
// the ending is empty when the value does not end with the arrow.
std::pair<std::string_view, std::string_view> SplitArrow(std::string_view value) {
    if (!value.ends_with(ContinueArrow)) {
        return {value, {}};
    }
    const std::string_view stripped = WhiteSpace::Trim(value.substr(0, value.size() - ContinueArrow.size()));
    const std::size_t kept =
        stripped.empty() ? 0 : static_cast<std::size_t>(stripped.data() - value.data()) + stripped.size();
    return {value.substr(0, kept), value.substr(kept)};
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace

std::string TranslationCatalog::Translate(std::string_view english) {
    if (english.empty() || TooLong(english)) {
        return std::string(english);
    }
    if (const auto cached = _cache.find(english); cached != _cache.end()) {
        return cached->second;
    }
    std::string result = TranslateUncached(english, {});
    if (_cache.size() >= CacheCapacity) {
        _cache.clear();
    }
    _cache.emplace(english, result);
    return result;
}

std::string TranslationCatalog::Translate(std::string_view english, const Formatter& formatter) {
    if (!formatter) {
        return Translate(english);
    }
    if (english.empty() || TooLong(english)) {
        return std::string(english);
    }
    return TranslateUncached(english, formatter);
}

std::string TranslationCatalog::TranslateUncached(std::string_view text, const Formatter& formatter) {
    if (std::optional<std::string> whole = TryWhole(text, formatter)) {
        return std::move(*whole);
    }
    const std::string_view trimmed = WhiteSpace::Trim(text);
    if (!trimmed.empty() && trimmed.size() != text.size()) {
        if (std::optional<std::string> inner = TryWhole(trimmed, formatter)) {
            const std::size_t leading = static_cast<std::size_t>(trimmed.data() - text.data());
            return std::string(text.substr(0, leading)) + *inner + std::string(text.substr(leading + trimmed.size()));
        }
    }
    if (text.find('\n') == std::string_view::npos) {
        for (const std::string_view marks : DropDownMarks) {
            if (text.ends_with(marks)) {
                return TranslateUncached(text.substr(0, text.size() - marks.size()), formatter) + std::string(marks);
            }
        }
        return Formatted(std::string(text), formatter);
    }

    // Runs of lines, longest first from each line on, so a multi-line key wins over its single lines.
    const std::vector<std::string_view> lines = SplitLines(text);
    std::string output;
    for (std::size_t line = 0; line < lines.size();) {
        if (line > 0) {
            output += '\n';
        }
        std::size_t taken = 0;
        for (std::size_t count = lines.size() - line; count > 0 && taken == 0; --count) {
            const char* first = lines[line].data();
            const std::string_view run(first, static_cast<std::size_t>(lines[line + count - 1].data() - first) +
                                                  lines[line + count - 1].size());
            if (std::optional<std::string> piece = TryWhole(run, formatter)) {
                output += *piece;
                taken = count;
            }
        }
        if (taken == 0) {
            output += TranslateUncached(lines[line], formatter);
            taken = 1;
        }
        line += taken;
    }
    return output;
}

const std::string* TranslationCatalog::FindExact(std::string_view english) const {
    const auto found = _exact.find(english);
    return found != _exact.end() ? &found->second : nullptr;
}

std::optional<std::string> TranslationCatalog::TryWhole(std::string_view text, const Formatter& formatter) {
    const std::string* exact = FindExact(text);
    if (exact != nullptr && !formatter) {
        return *exact;
    }
    for (const Rule& rule : _templates) {
        if (text.starts_with(rule.Prefix)) {
            if (std::optional<std::string> filled = TryTemplate(rule, text, formatter)) {
                return filled;
            }
        }
    }
    if (exact != nullptr) {
        return Formatted(*exact, formatter);
    }
    if (text.find('\n') == std::string_view::npos) {
        for (const Rule& rule : _prefixes) {
            if (text.starts_with(rule.English)) {
                return Formatted(rule.German + std::string(text.substr(rule.English.size())), formatter);
            }
        }
    }
    if (_additional) {
        return _additional->TryWhole(text, formatter);
    }
    return std::nullopt;
}

std::optional<std::string> TranslationCatalog::TryTemplate(const Rule& rule, std::string_view text,
                                                           const Formatter& formatter) {
    // Reaching the match limit reads as no match, so the next rule is tried and the answer never depends on how
    // fast the machine is.
    const engine::RegexMatch match = rule.Pattern->Match(text);
    if (!match.Success) {
        return std::nullopt;
    }
    const std::string translation = Formatted(rule.German, formatter);
    return TranslationSlots::Slots().Replace(translation, [&](const engine::RegexMatch& token) {
        const engine::RegexGroup& group = match.Group(TranslationSlots::GroupName(token.Value));
        return Formatted(SlotValue(rule, group.Value, text), formatter);
    });
}

std::string TranslationCatalog::SlotValue(const Rule& rule, std::string value, std::string_view whole) {
    if (const std::string* own = FindExact(value)) {
        return *own;
    }
    if (_primaryExact != nullptr) {
        if (const auto primary = _primaryExact->find(value); primary != _primaryExact->end()) {
            return primary->second;
        }
        const auto [stripped, ending] = SplitArrow(value);
        if (!ending.empty()) {
            if (const std::string* own = FindExact(stripped)) {
                return *own + std::string(ending);
            }
            if (const auto primary = _primaryExact->find(stripped); primary != _primaryExact->end()) {
                return primary->second + std::string(ending);
            }
            return value;
        }
    }
    if (rule.Names && value.size() < whole.size()) {
        const auto [stripped, ending] = SplitArrow(value);
        return Translate(stripped) + std::string(ending);
    }
    return value;
}

} // namespace velmora
