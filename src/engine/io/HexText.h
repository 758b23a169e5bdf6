#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// `bytes` as lowercase hexadecimal digits, two per byte. Internal to the io layer.
inline std::string LowerHex(std::span<const std::uint8_t> bytes) {
    constexpr char Digits[] = "0123456789abcdef";
    std::string hex(2 * bytes.size(), '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        hex[2 * i] = Digits[bytes[i] >> 4];
        hex[2 * i + 1] = Digits[bytes[i] & 0x0F];
    }
    return hex;
}

} // namespace engine
