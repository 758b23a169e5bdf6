/*
 * Turns integers and floating-point values into `DecimalNumber`, the digits-and-scale form that
 * the number patterns work on. Floating-point values go through printed text, from snprintf when a
 * digit count is asked for and from std::to_chars for the shortest form, and that text is then
 * parsed back into digits. Each path ends in `Normalize`, which keeps the rule that digits neither
 * start nor end with '0'. `Negative` survives even when the digits vanish, so code that writes a
 * sign must test for zero too.
 */
#include "engine/io/InvariantDigits.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine::InvariantDigits {
namespace {

// Drops leading zeros (adjusting the scale) and trailing zeros; zero becomes empty with scale 0.
void Normalize(DecimalNumber& number) {
    // For example "00120" with scale 3 (1.20) loses two leading zeros and one trailing zero,
    // leaving "12" with scale 1.
    const std::size_t first = number.Digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number.Digits.clear();
        number.Scale = 0;
        return;
    }
    number.Digits.erase(0, first);
    number.Scale -= static_cast<int>(first);
    number.Digits.erase(number.Digits.find_last_not_of('0') + 1);
}

// Reads scientific text such as "-1.2345e+02" into digits and scale.
DecimalNumber FromScientificText(std::string_view text) {
    DecimalNumber number;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        number.Negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] != '.') {
            number.Digits += text[i];
        }
    }
    int exponent = 0;
    if (i < text.size()) {
        std::string_view exponentText = text.substr(i + 1);
        // std::from_chars accepts a minus sign but not a plus, so the plus must go first.
        if (!exponentText.empty() && exponentText.front() == '+') {
            exponentText.remove_prefix(1);
        }
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    }
    // The text has one digit before its point, the scale counts from in front of it: 123.45 prints
    // as "1.2345e+02" and gets scale 3.
    number.Scale = exponent + 1;
    Normalize(number);
    return number;
}

// The first snprintf call only measures; the extra byte in the buffer holds the terminator, which
// the returned string leaves out.
template <class... Args> std::string Printed(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The shortest round-trip digits of a float or a double, as the standard library finds them.
template <class Floating> DecimalNumber FromShortestText(Floating value) {
    // Staying in the value's own type matters: 0.1f widened to double would need many more digits
    // than "1".
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific);
    return FromScientificText(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

} // namespace

DecimalNumber FromInteger(bool negative, std::uint64_t magnitude) {
    DecimalNumber number;
    number.Negative = negative;
    number.Digits = std::to_string(magnitude);
    number.Scale = static_cast<int>(number.Digits.size());
    Normalize(number);
    return number;
}

// Needs at least one significant digit, because a negative precision makes printf fall back to its
// default.
DecimalNumber FromSignificant(double value, int significantDigits) {
    // glibc prints the exact binary value and rounds it in the current (nearest, ties to even) mode.
    return FromScientificText(Printed("%.*e", significantDigits - 1, value));
}

DecimalNumber FromFixed(double value, int decimals) {
    const std::string text = Printed("%.*f", decimals, value);
    DecimalNumber number;
    std::size_t i = 0;
    if (text[0] == '-') {
        number.Negative = true;
        i = 1;
    }
    const std::size_t point = text.find('.');
    const std::size_t integerEnd = point == std::string::npos ? text.size() : point;
    // Leading zeros may be gathered here: 0.05 at two decimals gives "005" with scale 1, which
    // normalizes to "5" with scale -1.
    number.Digits = text.substr(i, integerEnd - i);
    number.Scale = static_cast<int>(number.Digits.size());
    if (point != std::string::npos) {
        number.Digits += text.substr(point + 1);
    }
    Normalize(number);
    return number;
}

DecimalNumber FromShortest(double value) {
    return FromShortestText(value);
}

DecimalNumber FromShortest(float value) {
    return FromShortestText(value);
}

void RoundHalfAwayFromZero(DecimalNumber& number, int keep) {
    if (keep >= static_cast<int>(number.Digits.size())) {
        return;
    }
    // The value is below a tenth of the last kept place, so it can't round up and becomes zero.
    if (keep < 0) {
        number.Digits.clear();
        number.Scale = 0;
        return;
    }
    const bool roundUp = number.Digits[static_cast<std::size_t>(keep)] >= '5';
    number.Digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        // The carry removes trailing nines: "1996" kept to 3 becomes "199", then "2" with the
        // scale unchanged.
        std::size_t i = number.Digits.size();
        while (i > 0 && number.Digits[i - 1] == '9') {
            --i;
        }
        // All kept digits were nines, or none were kept, so the carry opens a new place: 996 kept
        // to 2 becomes "1" with scale 4, which is 1000.
        if (i == 0) {
            number.Digits.assign(1, '1');
            ++number.Scale;
        } else {
            number.Digits.resize(i);
            ++number.Digits[i - 1];
        }
    }
    // Rounding down can expose zeros, as when "1004" kept to 3 leaves "100", or leave no digits at
    // all.
    Normalize(number);
}

} // namespace engine::InvariantDigits
