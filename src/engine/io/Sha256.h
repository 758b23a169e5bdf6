#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::Sha256 {

/// The raw 32-byte SHA-256 digest of `bytes` (UTF-8 text or raw bytes).
std::array<std::uint8_t, 32> Digest(std::string_view bytes);

/// The SHA-256 digest of `bytes` (UTF-8 text or raw bytes) as 64 lowercase hexadecimal digits.
std::string Hex(std::string_view bytes);

} // namespace engine::Sha256
