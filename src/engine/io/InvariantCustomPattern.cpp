#include "engine/io/InvariantCustomPattern.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

namespace engine::InvariantDigits {
namespace {

enum class TokenKind { DigitPlaceholder, DecimalPoint, Literal };

struct Token {
    TokenKind kind;
    std::string text; // the literal's text
};

// A custom pattern read the way .NET reads one: placeholders counted on both sides of the first point, the span of
// '0's fixing the digits that always show, and commas that either group thousands or divide by 1000.
struct CustomPattern {
    std::vector<Token> tokens;
    int digitCount = 0;       // placeholders in the whole pattern
    int decimalPosition = -1; // placeholders before the point
    int firstZero = INT_MAX;  // placeholders before the first '0'
    int lastZero = 0;         // placeholders up to and including the last '0'
    bool groupThousands = false;
    int scaleAdjust = 0; // powers of ten from '%' and dividing commas
};

[[noreturn]] void Unsupported(std::string_view what) {
    throw std::invalid_argument("Unsupported number format pattern: " + std::string(what) + ".");
}

bool StartsExponent(std::string_view pattern, std::size_t next) {
    if (next < pattern.size() && pattern[next] == '0') {
        return true;
    }
    return next + 1 < pattern.size() && (pattern[next] == '+' || pattern[next] == '-') && pattern[next + 1] == '0';
}

CustomPattern Parse(std::string_view pattern) {
    CustomPattern parsed;
    int commaPosition = -1;
    int commaCount = 0;
    const auto literal = [&parsed](std::string text) {
        parsed.tokens.push_back({TokenKind::Literal, std::move(text)});
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
        case '0':
            parsed.firstZero = parsed.firstZero == INT_MAX ? parsed.digitCount : parsed.firstZero;
            parsed.lastZero = parsed.digitCount + 1;
            [[fallthrough]];
        case '#':
            ++parsed.digitCount;
            parsed.tokens.push_back({TokenKind::DigitPlaceholder, {}});
            break;
        case '.':
            // Only the first point counts; later ones are dropped, as .NET does.
            if (parsed.decimalPosition < 0) {
                parsed.decimalPosition = parsed.digitCount;
                parsed.tokens.push_back({TokenKind::DecimalPoint, {}});
            }
            break;
        case ',':
            if (parsed.digitCount > 0 && parsed.decimalPosition < 0) {
                if (commaPosition == parsed.digitCount) {
                    ++commaCount;
                } else {
                    parsed.groupThousands = parsed.groupThousands || commaPosition >= 0;
                    commaPosition = parsed.digitCount;
                    commaCount = 1;
                }
            }
            break;
        case '%':
            parsed.scaleAdjust += 2;
            literal("%");
            break;
        case '\'':
        case '"': {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            literal(std::string(pattern.substr(i + 1, end - i - 1)));
            i = end;
            break;
        }
        case '\\':
            if (i + 1 < pattern.size()) {
                literal(std::string(1, pattern[++i]));
            }
            break;
        case ';':
            Unsupported("sections");
        case 'E':
        case 'e':
            if (StartsExponent(pattern, i + 1)) {
                Unsupported("exponents");
            }
            literal(std::string(1, c));
            break;
        default:
            literal(std::string(1, c));
            break;
        }
    }
    if (parsed.decimalPosition < 0) {
        parsed.decimalPosition = parsed.digitCount;
    }
    if (commaPosition >= 0) {
        // Commas right before the point (or the end) divide by 1000 each; any other comma groups thousands.
        if (commaPosition == parsed.decimalPosition) {
            parsed.scaleAdjust -= 3 * commaCount;
        } else {
            parsed.groupThousands = true;
        }
    }
    return parsed;
}

} // namespace

std::string FormatCustom(DecimalNumber number, std::string_view pattern) {
    const CustomPattern parsed = Parse(pattern);
    if (!number.IsZero()) {
        number.Scale += parsed.scaleAdjust;
        RoundHalfAwayFromZero(number, number.Scale + parsed.digitCount - parsed.decimalPosition);
    }

    // The integer digits, padded to the digits the '0's demand, and the fraction digits likewise.
    std::string integer;
    for (int i = 0; i < number.Scale; ++i) {
        integer += i < static_cast<int>(number.Digits.size()) ? number.Digits[static_cast<std::size_t>(i)] : '0';
    }
    const int minimumInteger =
        parsed.firstZero < parsed.decimalPosition ? parsed.decimalPosition - parsed.firstZero : 0;
    if (static_cast<int>(integer.size()) < minimumInteger) {
        integer.insert(0, static_cast<std::size_t>(minimumInteger) - integer.size(), '0');
    }
    std::string fraction;
    for (int i = std::min(number.Scale, 0); i < 0; ++i) {
        fraction += '0';
    }
    if (number.Scale < static_cast<int>(number.Digits.size())) {
        fraction += number.Digits.substr(static_cast<std::size_t>(std::max(number.Scale, 0)));
    }
    const int minimumFraction = parsed.lastZero > parsed.decimalPosition ? parsed.lastZero - parsed.decimalPosition : 0;
    if (static_cast<int>(fraction.size()) < minimumFraction) {
        fraction.append(static_cast<std::size_t>(minimumFraction) - fraction.size(), '0');
    }

    std::string text = number.Negative && !number.IsZero() ? "-" : "";
    const int integerLength = static_cast<int>(integer.size());
    const auto appendIntegerDigit = [&](int index) {
        text += integer[static_cast<std::size_t>(index)];
        const int position = integerLength - 1 - index; // 0 for the units
        if (parsed.groupThousands && position > 0 && position % 3 == 0) {
            text += ',';
        }
    };
    int placeholder = 0; // placeholders passed so far
    bool integerWritten = false;
    const auto writeOverflow = [&] {
        // Digits beyond the pattern's integer placeholders all go where the first of them stands.
        for (int index = 0; index < integerLength - parsed.decimalPosition; ++index) {
            appendIntegerDigit(index);
        }
        integerWritten = true;
    };
    for (const Token& token : parsed.tokens) {
        switch (token.kind) {
        case TokenKind::DigitPlaceholder:
            if (placeholder < parsed.decimalPosition) {
                if (!integerWritten) {
                    writeOverflow();
                }
                const int index = integerLength - (parsed.decimalPosition - placeholder);
                if (index >= 0) {
                    appendIntegerDigit(index);
                }
            } else if (const int index = placeholder - parsed.decimalPosition;
                       index < static_cast<int>(fraction.size())) {
                text += fraction[static_cast<std::size_t>(index)];
            }
            ++placeholder;
            break;
        case TokenKind::DecimalPoint:
            if (!integerWritten) {
                writeOverflow();
            }
            if (!fraction.empty()) {
                text += '.';
            }
            break;
        case TokenKind::Literal:
            text += token.text;
            break;
        }
    }
    return text;
}

} // namespace engine::InvariantDigits
