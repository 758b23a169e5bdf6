/*
 * Turns multipliers into percentage wording with a regex callback, then runs a fixed table of
 * phrase replacements over the result.
 */
#include "progression/PlainTooltip.h"

#include "progression/TextRewrite.h"

#include "engine/io/Regex.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

// The pattern guarantees digits in group 1, so parsing gets a number. "x0.75" gives (0.75 - 1) x
// 100 = -25, read as "decreases by 25%"; the verb carries the sign, hence the absolute value.
std::string DescribeMultiplier(const engine::RegexMatch& match) {
    const std::string& digits = match.Group(1).Value;
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const double percent = (value - 1.0) * 100.0;
    return (percent < 0.0 ? "decreases by " : "increases by ") + FormatNumber(std::abs(percent)) + "%";
}

} // namespace

std::string PlainTooltip(std::string_view text) {
    static const engine::Regex Multiplier(R"(\bx([0-9]+(?:\.[0-9]+)?))");
    // Order matters: longer phrases come before those they contain. With "coin limit" first, "coin
    // limits" would turn into "coins collecteds".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> Wording{{
        {"All tool reach", "All tools: reach"},
        {"pickup speed", "tool speed"},
        {"Pickup speed", "Tool speed"},
        {"coin limit per pickup", "coins collected per use"},
        {"coin limits per patch", "coins collected per patch"},
        {"coin limit per patch", "coins collected per patch"},
        {"coin limits", "coins collected"},
        {"coin limit", "coins collected"},
        {"intake radius", "deposit distance"},
        {"intake range", "deposit distance"},
        {"Deposit intake", "Deposit distance"},
        {" percentage points", "%"},
    }};
    std::string plain = Multiplier.Replace(text, DescribeMultiplier);
    for (const auto& [from, to] : Wording) {
        ReplaceInPlace(plain, from, to);
    }
    return plain;
}

} // namespace velmora
