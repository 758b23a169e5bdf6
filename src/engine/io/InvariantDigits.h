#pragma once

#include <cstdint>
#include <string>

namespace engine::InvariantDigits {

/// A decimal number as its significant digits: the value is 0.D1D2D3... × 10^Scale. Digits never start or end with
/// '0'; zero has no digits and scale 0. Internal to the invariant formatting.
struct DecimalNumber {
    bool Negative = false;
    std::string Digits;
    int Scale = 0;

    bool IsZero() const { return Digits.empty(); }
};

DecimalNumber FromInteger(bool negative, std::uint64_t magnitude);

/// `value` correctly rounded to `significantDigits` digits (exact ties to even).
DecimalNumber FromSignificant(double value, int significantDigits);

/// The exact `value` rounded to `decimals` places after the point (exact ties to even).
DecimalNumber FromFixed(double value, int decimals);

/// The fewest digits that read back as `value`.
DecimalNumber FromShortest(double value);
DecimalNumber FromShortest(float value);

/// Keeps the first `keep` significant digits (none when `keep` <= 0), rounding a dropped half away from zero.
void RoundHalfAwayFromZero(DecimalNumber& number, int keep);

} // namespace engine::InvariantDigits
