/*
 * Replaces text by plain substring search and formats numbers with a fixed pattern.
 */
#include "progression/TextRewrite.h"

#include "engine/io/InvariantFormat.h"

namespace velmora {

std::string ReplaceOrdinal(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match without moving `start`, and the loop would never end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        // Resumes after the match, so inserted text is not searched again: "aaa" with "aa" to "b"
        // gives "ba".
        start = found + from.size();
    }
    result.append(text, start, std::string_view::npos);
    return result;
}

void ReplaceInPlace(std::string& text, std::string_view from, std::string_view to) {
    if (!from.empty() && text.find(from) != std::string::npos) {
        text = ReplaceOrdinal(text, from, to);
    }
}

std::string FormatNumber(float value) {
    return engine::Invariant::ToString(value, "0.##");
}

std::string FormatNumber(double value) {
    return engine::Invariant::ToString(value, "0.##");
}

} // namespace velmora
