#pragma once

#include <string>
#include <string_view>

namespace engine::Sha256 {

/// The SHA-256 digest of `bytes` (UTF-8 text or raw bytes) as 64 lowercase hexadecimal digits.
std::string Hex(std::string_view bytes);

} // namespace engine::Sha256
