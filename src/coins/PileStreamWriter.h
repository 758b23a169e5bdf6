#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace velmora {

/// Appends 32-bit values in little-endian byte order to a byte buffer, as the save strings store them: ints in
/// two's complement, floats as their IEEE bits.
class PileStreamWriter {
public:
    /// Starts an empty buffer with room for `capacity` bytes.
    explicit PileStreamWriter(std::size_t capacity) { _bytes.reserve(capacity); }

    void WriteInt(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        _bytes.push_back(static_cast<std::uint8_t>(bits));
        _bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
        _bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
        _bytes.push_back(static_cast<std::uint8_t>(bits >> 24));
    }
    void WriteFloat(float value) { WriteInt(std::bit_cast<std::int32_t>(value)); }

    /// The bytes written so far.
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace velmora
