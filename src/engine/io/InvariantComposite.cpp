/*
 * Expands composite format strings in one pass from left to right, copying literal text and
 * handing each item's pattern to the argument it names. `FormatList` resolves an item to an index
 * and an optional pattern, and `FormatArg::ToString` picks the number, date or text formatter from
 * the type the argument holds. Bad brace syntax and an index past the arguments both end in
 * std::invalid_argument, so the caller gets no partial text.
 */
#include "engine/io/InvariantFormat.h"

#include <stdexcept>

namespace engine::Invariant {
namespace {

[[noreturn]] void Malformed(std::string_view format) {
    throw std::invalid_argument("Invalid composite format string: \"" + std::string(format) + "\".");
}

} // namespace

std::string FormatArg::ToString(std::string_view pattern) const {
    return std::visit(
        [pattern](const auto& value) -> std::string {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string_view>) {
                return std::string(value);
            } else if constexpr (std::is_same_v<Value, std::int64_t>) {
                return FormatSigned(value, pattern);
            } else if constexpr (std::is_same_v<Value, std::uint64_t>) {
                return FormatUnsigned(value, pattern);
            } else {
                // The qualifier is needed: inside the member a plain `ToString` would find the
                // member itself, not the namespace's overloads.
                return Invariant::ToString(value, pattern);
            }
        },
        _value);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 >= format.size() || format[i + 1] != '}') {
                Malformed(format);
            }
            text += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            text += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            Malformed(format);
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        // The first colon alone splits the item, so "{0:HH:mm}" gives index 0 and pattern "HH:mm".
        const std::size_t colon = item.find(':');
        const std::string_view indexText = item.substr(0, colon);
        // At most six digits keep std::stoul far from overflow; signs, spaces and alignments such
        // as "{0,5}" fail the digit test.
        if (indexText.empty() || indexText.size() > 6 ||
            indexText.find_first_not_of("0123456789") != std::string_view::npos) {
            Malformed(format);
        }
        const std::size_t index = std::stoul(std::string(indexText));
        if (index >= args.size()) {
            throw std::invalid_argument("Format item {" + std::string(indexText) + "} has no argument.");
        }
        text += args[index].ToString(colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1));
        i = close;
    }
    return text;
}

} // namespace engine::Invariant
