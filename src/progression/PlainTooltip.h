#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// The plain wording that every skill description is shown in: multipliers such as "x1.8" become "increases by
/// 80%" (or "decreases by" below 1), and the technical terms of the generated texts become the player's words
/// ("pickup speed" reads "tool speed", "coin limit" reads "coins collected", ...). Pure: it never touches a
/// catalog, so node construction inside a catalog build can use it.
std::string PlainTooltip(std::string_view text);

} // namespace velmora
