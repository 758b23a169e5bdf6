#include "engine/io/RegexReplacement.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

RegexReplacement::RegexReplacement(std::string_view replacement, std::size_t captureCount,
                                   const std::vector<std::pair<std::string, std::size_t>>& groupNames) {
    std::string literal;
    const auto addGroup = [&](std::size_t number) {
        if (!literal.empty()) {
            _parts.emplace_back(std::move(literal));
            literal.clear();
        }
        _parts.emplace_back(number);
    };
    const auto groupNumber = [&](std::string_view name) -> std::optional<std::size_t> {
        if (!name.empty() && std::all_of(name.begin(), name.end(), IsDigit)) {
            std::size_t number = 0;
            for (const char digit : name) {
                number = number * 10 + static_cast<std::size_t>(digit - '0');
                if (number > captureCount) {
                    return std::nullopt;
                }
            }
            return number;
        }
        for (const auto& [groupName, number] : groupNames) {
            if (groupName == name) {
                return number;
            }
        }
        return std::nullopt;
    };

    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '$' || i + 1 >= replacement.size()) {
            literal += c;
            continue;
        }
        const char next = replacement[i + 1];
        if (next == '$') {
            literal += '$';
            ++i;
        } else if (next == '&') {
            addGroup(0);
            ++i;
        } else if (next == '{') {
            const std::size_t close = replacement.find('}', i + 2);
            const std::optional<std::size_t> number =
                close == std::string_view::npos ? std::nullopt : groupNumber(replacement.substr(i + 2, close - i - 2));
            if (number) {
                addGroup(*number);
                i = close;
            } else {
                literal += c;
            }
        } else if (IsDigit(next) && static_cast<std::size_t>(next - '0') <= captureCount) {
            // The longest run of digits that still names a group, so "$10" is group 10 only when it exists.
            std::size_t number = static_cast<std::size_t>(next - '0');
            std::size_t end = i + 2;
            while (end < replacement.size() && IsDigit(replacement[end]) &&
                   number * 10 + static_cast<std::size_t>(replacement[end] - '0') <= captureCount) {
                number = number * 10 + static_cast<std::size_t>(replacement[end] - '0');
                ++end;
            }
            addGroup(number);
            i = end - 1;
        } else {
            literal += c;
        }
    }
    if (!literal.empty()) {
        _parts.emplace_back(std::move(literal));
    }
}

void RegexReplacement::AppendTo(std::string& output, const RegexMatch& match) const {
    for (const auto& part : _parts) {
        if (const std::string* text = std::get_if<std::string>(&part)) {
            output += *text;
        } else {
            output += match.Group(std::get<std::size_t>(part)).Value;
        }
    }
}

} // namespace engine
