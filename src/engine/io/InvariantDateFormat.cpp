/*
 * Writes a time point as local date and time text by walking the pattern run by run. The time is
 * first split into whole seconds, which become calendar fields, and a nanosecond remainder that
 * serves 'f'. Quoted text, escapes and non-letters are copied, while a run of one repeated letter
 * selects a field and the run's length sets its width. A letter or run length with no case here
 * throws std::invalid_argument.
 */
#include "engine/io/InvariantFormat.h"

#include <ctime>
#include <stdexcept>

namespace engine::Invariant {
namespace {

constexpr std::string_view DefaultDatePattern = "MM/dd/yyyy HH:mm:ss";

[[noreturn]] void Unsupported(std::string_view pattern) {
    throw std::invalid_argument("Unsupported date format pattern: \"" + std::string(pattern) + "\".");
}

// `width` is a minimum: 7 at width 2 gives "07", and a longer value is kept whole.
std::string Padded(long long value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string ToString(std::chrono::system_clock::time_point time, std::string_view pattern) {
    if (pattern.empty()) {
        pattern = DefaultDatePattern;
    } else if (pattern.size() == 1) {
        // A single letter is one of .NET's standard date patterns, which the game does not use.
        Unsupported(pattern);
    }
    // Flooring, unlike a truncating cast, keeps the remainder non-negative for times before the
    // epoch, so the fraction digits stay valid.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(time - seconds).count();
    const std::time_t wholeSeconds = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&wholeSeconds, &local);

    std::string text;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text; `i` then passes the
            // end and the loop stops.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            text += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < pattern.size()) {
                text += pattern[i + 1];
            }
            i += 2;
            continue;
        }
        if (!IsLetter(c)) {
            text += c;
            ++i;
            continue;
        }
        std::size_t count = 1;
        while (i + count < pattern.size() && pattern[i + count] == c) {
            ++count;
        }
        // Only years and fractions come in runs longer than two; "ddd" and "MMM" (names) are not supported.
        if (count > 2 && c != 'y' && c != 'f') {
            Unsupported(pattern);
        }
        // Hours 0 and 12 both read 12, and 13 reads 1.
        const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        switch (c) {
        case 'y':
            // One or two letters keep the last two digits of the year: 2005 gives "5" for "y" and
            // "05" for "yy".
            text += count <= 2 ? Padded((local.tm_year + 1900) % 100, count) : Padded(local.tm_year + 1900, count);
            break;
        case 'M':
            text += Padded(local.tm_mon + 1, count);
            break;
        case 'd':
            text += Padded(local.tm_mday, count);
            break;
        case 'H':
            text += Padded(local.tm_hour, count);
            break;
        case 'h':
            text += Padded(hour12, count);
            break;
        case 'm':
            text += Padded(local.tm_min, count);
            break;
        case 's':
            text += Padded(local.tm_sec, count);
            break;
        case 't':
            text += std::string(local.tm_hour < 12 ? "AM" : "PM").substr(0, count);
            break;
        case 'f':
            if (count > 7) {
                Unsupported(pattern);
            }
            // Fractions are cut, not rounded, so they can't carry into the seconds already
            // written: 50 ms is "050000000", and "fff" takes "050".
            text += Padded(nanoseconds, 9).substr(0, count);
            break;
        default:
            Unsupported(pattern);
        }
        i += count;
    }
    return text;
}

} // namespace engine::Invariant
