/*
 * Formats integers and floating-point numbers by first deciding whether the pattern is a standard
 * one or a custom one. `FormatFloating` and `FormatInteger` make that choice, and both work on a
 * `DecimalNumber`, so sign, grouping and padding are shared. Rounding happens while the digits are
 * made, or in `FormatCustom` for custom patterns; the text builders here only place digits. The
 * order matters: a number must be rounded to its final decimals before `StandardFixed` or
 * `FixedText` sees it.
 */
#include "engine/io/InvariantCustomPattern.h"
#include "engine/io/InvariantDigits.h"
#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace engine::Invariant {
namespace {

using InvariantDigits::DecimalNumber;

// .NET's custom patterns see this many significant digits of a float and of a double.
constexpr int FloatCustomDigits = 7;
// Fifteen digits hide binary noise: 2.675 is stored slightly lower, yet reads as 2.675 here, so
// "0.00" gives "2.68" while "F2" rounds the stored value to "2.67".
constexpr int DoubleCustomDigits = 15;
// Shortest texts switch to exponent form past this many integer digits (or the digit count, when larger).
constexpr int FloatRoundTripDigits = 9;
constexpr int DoubleRoundTripDigits = 17;
constexpr int DefaultDecimals = 2; // the invariant culture's decimals for "N", "F" and "P"

// A standard pattern: one letter and an optional precision of up to two digits.
struct StandardPattern {
    // Upper case, whichever case the pattern used.
    char letter;
    // Empty when the pattern has no digits, which differs from zero: "N" writes two decimals and
    // "N0" none.
    std::optional<int> precision;
};

// An empty result means the pattern is to be read as a custom one, not that it is invalid. "n2"
// gives 'N' with 2; "0.##" fails the letter test and "N100" the length test.
std::optional<StandardPattern> ParseStandard(std::string_view pattern) {
    if (pattern.empty()) {
        return StandardPattern{'G', std::nullopt};
    }
    const char letter = static_cast<char>(pattern[0] & ~0x20); // upper case
    if (letter < 'A' || letter > 'Z') {
        return std::nullopt;
    }
    const std::string_view digits = pattern.substr(1);
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::optional<int> precision;
    if (!digits.empty()) {
        precision = std::stoi(std::string(digits));
    }
    return StandardPattern{letter, precision};
}

[[noreturn]] void Unsupported(std::string_view pattern) {
    throw std::invalid_argument("Unsupported number format pattern: \"" + std::string(pattern) + "\".");
}

// A negative value that rounded to nothing, such as -0.001 with "F2", still has `Negative` set,
// hence the zero test.
std::string Sign(const DecimalNumber& number) {
    return number.Negative && !number.IsZero() ? "-" : "";
}

// The integer part with optional thousands separators, a point and exactly `decimals` digits.
std::string FixedText(const DecimalNumber& number, int decimals, bool groupThousands) {
    // An empty integer part reads "0".
    std::string integer(number.Scale > 0 ? 0 : 1, '0');
    // Places past the stored digits are zeros that normalizing removed: "12" with scale 4 reads
    // 1200.
    for (int i = 0; i < number.Scale; ++i) {
        integer += i < static_cast<int>(number.Digits.size()) ? number.Digits[static_cast<std::size_t>(i)] : '0';
    }
    std::string text;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        text += integer[i];
        // Counts the digits still to come, so 12345 gets its comma after the 2, where three
        // remain.
        const std::size_t remaining = integer.size() - 1 - i;
        if (groupThousands && remaining > 0 && remaining % 3 == 0) {
            text += ',';
        }
    }
    if (decimals > 0) {
        text += '.';
        for (int place = 0; place < decimals; ++place) {
            // A negative index is a zero between the point and the first digit: 0.05 has scale -1,
            // so its places map to indexes -1 and 0 and read "05". Digits beyond `decimals` are
            // cut, not rounded.
            const int index = number.Scale + place;
            text += index >= 0 && index < static_cast<int>(number.Digits.size())
                        ? number.Digits[static_cast<std::size_t>(index)]
                        : '0';
        }
    }
    return text;
}

// "G": plain digits, or "d.dddE+XX" when the integer digits exceed `maxDigits` or the value is below 0.0001.
std::string GeneralText(const DecimalNumber& number, int maxDigits) {
    if (number.IsZero()) {
        return "0";
    }
    const std::string& digits = number.Digits;
    const int length = static_cast<int>(digits.size());
    std::string text = Sign(number);
    // With a limit of 17, 1e16 has scale 17 and stays plain, while 1e17 has scale 18 and becomes
    // "1E+17". At the low end 0.0001 has scale -3 and stays plain; 0.00001 becomes "1E-05".
    if (number.Scale > maxDigits || number.Scale < -3) {
        text += digits[0];
        if (length > 1) {
            text += '.';
            text += digits.substr(1);
        }
        const int exponent = number.Scale - 1;
        text += exponent < 0 ? "E-" : "E+";
        const std::string exponentDigits = std::to_string(std::abs(exponent));
        // The exponent has at least two digits; one of three digits is kept whole.
        text += (exponentDigits.size() < 2 ? "0" : "") + exponentDigits;
    } else if (number.Scale > 0) {
        for (int i = 0; i < number.Scale; ++i) {
            text += i < length ? digits[static_cast<std::size_t>(i)] : '0';
        }
        if (length > number.Scale) {
            text += '.';
            text += digits.substr(static_cast<std::size_t>(number.Scale));
        }
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-number.Scale), '0');
        text += digits;
    }
    return text;
}

// "N", "F" and "P" of a number already rounded to its decimals (P: rounded to two more, not yet scaled).
std::string StandardFixed(DecimalNumber number, char letter, int decimals) {
    if (letter == 'P') {
        // Moving the scale multiplies by 100 without touching the digits: 0.1234 goes from scale 0
        // to 2 and reads "12.34 %". Zero keeps scale 0, as its form requires.
        number.Scale += number.IsZero() ? 0 : 2;
        return Sign(number) + FixedText(number, decimals, true) + " %";
    }
    return Sign(number) + FixedText(number, decimals, letter == 'N');
}

bool IsFixedLetter(char letter) {
    return letter == 'N' || letter == 'F' || letter == 'P';
}

template <class Floating>
std::string FormatFloating(Floating value, std::string_view pattern, int customDigits, int roundTripDigits) {
    // NaN and infinities must leave before the digit routines, which expect text made of digits
    // and an exponent.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    const std::optional<StandardPattern> standard = ParseStandard(pattern);
    if (!standard) {
        return InvariantDigits::FormatCustom(InvariantDigits::FromSignificant(value, customDigits), pattern);
    }
    const char letter = standard->letter;
    if (IsFixedLetter(letter)) {
        const int decimals = standard->precision.value_or(DefaultDecimals);
        // A percentage needs two more places here because the later scaling moves two of them in
        // front of the point.
        return StandardFixed(InvariantDigits::FromFixed(value, decimals + (letter == 'P' ? 2 : 0)), letter, decimals);
    }
    // "G0" asks for the shortest text just as "G" does, so the branch below gets a precision of at
    // least 1.
    if (letter == 'R' || (letter == 'G' && standard->precision.value_or(0) == 0)) {
        const DecimalNumber shortest = InvariantDigits::FromShortest(value);
        return GeneralText(shortest, std::max(static_cast<int>(shortest.Digits.size()), roundTripDigits));
    }
    if (letter == 'G') {
        // The precision is also the limit for plain digits: 1234.5 with "G3" rounds to 123 with
        // scale 4 and reads "1.23E+03".
        return GeneralText(InvariantDigits::FromSignificant(value, *standard->precision), *standard->precision);
    }
    // The remaining letters end here, 'D' among them, since it is for integers alone.
    Unsupported(pattern);
}

std::string FormatInteger(const DecimalNumber& number, std::string_view pattern) {
    const std::optional<StandardPattern> standard = ParseStandard(pattern);
    if (!standard) {
        return InvariantDigits::FormatCustom(number, pattern);
    }
    const char letter = standard->letter;
    if (IsFixedLetter(letter)) {
        // No rounding step is needed, because an integer has no digits after the point.
        return StandardFixed(number, letter, standard->precision.value_or(DefaultDecimals));
    }
    if (letter == 'D' || (letter == 'G' && !standard->precision)) {
        std::string digits = FixedText(number, 0, false);
        const auto minimum = static_cast<std::size_t>(standard->precision.value_or(0));
        if (digits.size() < minimum) {
            // Zeros go in before the sign is added, so -42 with "D5" reads "-00042" and the sign
            // doesn't count towards the width.
            digits.insert(0, minimum - digits.size(), '0');
        }
        return Sign(number) + digits;
    }
    // Integers refuse 'R' and any 'G' with a precision, even "G0", unlike floating-point values.
    Unsupported(pattern);
}

} // namespace

std::string ToString(double value) {
    return ToString(value, {});
}
std::string ToString(float value) {
    return ToString(value, {});
}

std::string ToString(double value, std::string_view pattern) {
    return FormatFloating(value, pattern, DoubleCustomDigits, DoubleRoundTripDigits);
}

std::string ToString(float value, std::string_view pattern) {
    return FormatFloating(value, pattern, FloatCustomDigits, FloatRoundTripDigits);
}

std::string FormatSigned(std::int64_t value, std::string_view pattern) {
    // The magnitude of the most negative value only fits the unsigned type.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Unsigned subtraction wraps, so -5 gives magnitude 5 and the lowest value gives 2^63 without
    // signed overflow.
    return FormatInteger(InvariantDigits::FromInteger(value < 0, magnitude), pattern);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view pattern) {
    return FormatInteger(InvariantDigits::FromInteger(false, value), pattern);
}

} // namespace engine::Invariant
