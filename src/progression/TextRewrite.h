#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// `text` with every occurrence of `from` (ordinal, case-sensitive, left to right, not overlapping) replaced by
/// `to`. An empty `from` leaves the text unchanged.
std::string ReplaceOrdinal(std::string_view text, std::string_view from, std::string_view to);

/// `ReplaceOrdinal` in place; the text is left untouched (and nothing allocated) when `from` does not occur.
void ReplaceInPlace(std::string& text, std::string_view from, std::string_view to);

/// `value` written with the invariant pattern "0.##" (at most two decimals, no trailing zeros).
std::string FormatNumber(float value);
/// `value` written with the invariant pattern "0.##".
std::string FormatNumber(double value);

} // namespace velmora
