#pragma once

#include "engine/io/InvariantDigits.h"

#include <string>
#include <string_view>

namespace engine::InvariantDigits {

/// `number` written with a .NET custom numeric pattern such as "#,0.##": rounded half away from zero to the
/// pattern's decimals, without a sign when that leaves zero. Throws std::invalid_argument for patterns with
/// sections (';') or exponents. Internal to the invariant formatting.
std::string FormatCustom(DecimalNumber number, std::string_view pattern);

} // namespace engine::InvariantDigits
