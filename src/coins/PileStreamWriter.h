#pragma once

#include "coins/StoredPileCoin.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

/// Appends 32-bit values in little-endian byte order to a byte buffer, as the save strings store them: ints in
/// two's complement, floats as their IEEE bits. A column's coin ids go in as one block.
class PileStreamWriter {
public:
    /// Starts an empty buffer with room for `capacity` bytes.
    explicit PileStreamWriter(std::size_t capacity) { _bytes.reserve(capacity); }

    void WriteInt(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                       static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
        _bytes.insert(_bytes.end(), bytes, bytes + 4);
    }
    void WriteFloat(float value) { WriteInt(std::bit_cast<std::int32_t>(value)); }
    /// Writes the id of every coin in order, as `WriteInt` of each would.
    void WriteIds(std::span<const StoredPileCoin> coins) {
        static_assert(sizeof(StoredPileCoin) == sizeof(std::int32_t) && std::is_trivially_copyable_v<StoredPileCoin>);
        if constexpr (std::endian::native == std::endian::little) {
            const std::size_t at = _bytes.size();
            _bytes.resize(at + coins.size_bytes());
            if (!coins.empty()) {
                std::memcpy(_bytes.data() + at, coins.data(), coins.size_bytes());
            }
        } else {
            for (const StoredPileCoin& coin : coins) {
                WriteInt(coin.Id);
            }
        }
    }

    /// The bytes written so far.
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    /// Hands over the bytes written; the writer is left empty.
    std::vector<std::uint8_t> TakeBytes() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace velmora
