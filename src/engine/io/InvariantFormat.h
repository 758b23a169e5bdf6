#pragma once

#include <array>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// Culture-invariant number and date text with the .NET format patterns the game's texts are written in.
///
/// Number patterns: custom patterns built from '0' (digit or zero), '#' (digit if significant), '.', ',' (thousands
/// separators between placeholders, or division by 1000 right before the point), '%' (times 100), quoted or
/// backslash-escaped literals and any other character as a literal, such as "0", "00", "0.#", "0.##", "#,0.##";
/// and the standard patterns "N<n>" (grouped, n decimals), "F<n>" (n decimals), "P<n>" (times 100, "n %"), "D<n>"
/// (integers: at least n digits) and "G"/"R"/"" (shortest round-trip text).
/// Custom patterns first take a float to 7 significant digits (a double to 15) and then round halves away from zero,
/// so 0.125f with "0.##" is "0.13"; standard patterns round the exact binary value, halves to even. A result that
/// rounds to zero never carries a minus sign. NaN and infinities print "NaN", "Infinity" and "-Infinity".
/// Unsupported patterns (sections with ';', exponents) are misuse and throw std::invalid_argument.
namespace engine::Invariant {

/// Shortest text that reads back as the same value, as .NET writes it: "0.1", "100", "1E+17", "1E-05".
std::string ToString(double value);
std::string ToString(float value);

/// A number written with `pattern`; the empty pattern gives the shortest text for floats and plain digits for
/// integers. Throws std::invalid_argument for an unsupported pattern.
std::string ToString(double value, std::string_view pattern);
std::string ToString(float value, std::string_view pattern);

/// An integer written with `pattern`, exactly (no precision is lost before rounding).
std::string FormatSigned(std::int64_t value, std::string_view pattern);
std::string FormatUnsigned(std::uint64_t value, std::string_view pattern);

/// Any integer type except bool and the character types.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

/// An integer of any width written with `pattern` (plain digits when empty).
template <Integer T> std::string ToString(T value, std::string_view pattern = {}) {
    if constexpr (std::is_signed_v<T>) {
        return FormatSigned(static_cast<std::int64_t>(value), pattern);
    } else {
        return FormatUnsigned(static_cast<std::uint64_t>(value), pattern);
    }
}

/// A local date and time with .NET custom date patterns: "yyyy", "yy", "MM", "M", "dd", "d", "HH", "H", "hh", "h",
/// "mm", "m", "ss", "s", "f" to "fffffff" (fractions of a second), "tt" (AM/PM), quoted and escaped literals; any
/// other non-letter is a literal. The empty pattern is "MM/dd/yyyy HH:mm:ss".
std::string ToString(std::chrono::system_clock::time_point time, std::string_view pattern);

/// One argument of `Format`.
class FormatArg {
public:
    template <Integer T> FormatArg(T value) { // NOLINT(google-explicit-constructor): arguments convert implicitly
        if constexpr (std::is_signed_v<T>) {
            _value = static_cast<std::int64_t>(value);
        } else {
            _value = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(std::string_view text) : _value(text) {}
    FormatArg(const std::string& text) : _value(std::string_view(text)) {}
    FormatArg(const char* text) : _value(std::string_view(text)) {}
    FormatArg(std::chrono::system_clock::time_point time) : _value(time) {}
    FormatArg(bool) = delete;

    /// The argument formatted with `pattern` (empty for the default text); text ignores the pattern.
    std::string ToString(std::string_view pattern) const;

private:
    std::variant<std::int64_t, std::uint64_t, float, double, std::string_view, std::chrono::system_clock::time_point>
        _value;
};

/// Composite formatting: `format` with each item "{index}" or "{index:pattern}" replaced by that argument, and "{{"
/// and "}}" standing for braces. Throws std::invalid_argument for a malformed item or an index past the arguments.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

/// Composite formatting of the arguments given, e.g. Format("{0:N0} coins · {1:0.#}s", 1234567, 2.25f).
template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(format, list);
}

} // namespace engine::Invariant
