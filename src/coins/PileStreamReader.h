#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

/// Reads 32-bit little-endian values (ints in two's complement, floats as their IEEE bits) from a byte span, as the
/// save strings store them. A read that would run past the end fails and consumes nothing.
class PileStreamReader {
public:
    explicit PileStreamReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    /// The int at byte `offset` of `bytes`; the caller guarantees four bytes are there.
    static std::int32_t IntAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
        const std::uint8_t* at = bytes.data() + offset;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                         static_cast<std::uint32_t>(at[2]) << 16 |
                                         static_cast<std::uint32_t>(at[3]) << 24);
    }

    bool ReadInt(std::int32_t& value) {
        if (_bytes.size() - _position < 4) {
            return false;
        }
        value = IntAt(_bytes, _position);
        _position += 4;
        return true;
    }
    bool ReadFloat(float& value) {
        std::int32_t bits = 0;
        if (!ReadInt(bits)) {
            return false;
        }
        value = std::bit_cast<float>(bits);
        return true;
    }
    /// Skips `count` ints; false (and nothing skipped) when fewer remain.
    bool SkipInts(std::size_t count) {
        if ((_bytes.size() - _position) / 4 < count) {
            return false;
        }
        _position += count * 4;
        return true;
    }

    /// Byte offset of the next read.
    std::size_t Position() const { return _position; }
    /// True when every byte has been read.
    bool AtEnd() const { return _position == _bytes.size(); }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

} // namespace velmora
