#pragma once

// An independent writer and reader of the pile string's byte layout (Base64 of a gzip stream of little-endian
// 32-bit ints and floats), so tests can build strings of every version and look inside the ones the model writes.

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

inline constexpr std::int32_t PileMagic1 = 0x47504331;
inline constexpr std::int32_t PileMagic2 = 0x47504332;
inline constexpr std::int32_t PileMagic3 = 0x47504333;

struct LayerRecord {
    float base = 0.0f;
    float ceiling = 0.0f;
    std::int32_t coins = 0;
};

struct ColumnRecord {
    std::vector<std::int32_t> ids;
    /// Written and read for version 3 only.
    std::vector<LayerRecord> layers;
    /// Written in place of the number of ids when set (to make the count disagree with the ids).
    std::optional<std::int32_t> countOverride;
    /// Written in place of the number of layers when set.
    std::optional<std::int32_t> layerCountOverride;
};

struct PileStringContent {
    std::int32_t magic = PileMagic3;
    std::int32_t size = 0;
    float pitch = 0.0f;
    float rise = 0.0f;
    std::int32_t initialCoins = 0;
    std::int32_t firstId = 0;
    std::int32_t remaining = 0;
    std::vector<ColumnRecord> columns;
    /// Bytes written after the last column.
    std::vector<std::uint8_t> trailing;
};

class ByteWriter {
public:
    void Int(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    void Float(float value) { Int(std::bit_cast<std::int32_t>(value)); }

    std::vector<std::uint8_t> bytes;
};

/// The decompressed bytes of `content`, laid out for its magic's version.
inline std::vector<std::uint8_t> PayloadOf(const PileStringContent& content) {
    ByteWriter out;
    out.Int(content.magic);
    out.Int(content.size);
    out.Float(content.pitch);
    out.Float(content.rise);
    if (content.magic != PileMagic1) {
        out.Int(content.initialCoins);
        out.Int(content.firstId);
    }
    out.Int(content.remaining);
    for (const ColumnRecord& column : content.columns) {
        out.Int(column.countOverride.value_or(static_cast<std::int32_t>(column.ids.size())));
        for (const std::int32_t id : column.ids) {
            out.Int(id);
        }
        if (content.magic == PileMagic3) {
            out.Int(column.layerCountOverride.value_or(static_cast<std::int32_t>(column.layers.size())));
            for (const LayerRecord& layer : column.layers) {
                out.Float(layer.base);
                out.Float(layer.ceiling);
                out.Int(layer.coins);
            }
        }
    }
    out.bytes.insert(out.bytes.end(), content.trailing.begin(), content.trailing.end());
    return out.bytes;
}

/// Base64 of the gzip of `payload`.
inline std::string EncodePayload(const std::vector<std::uint8_t>& payload) {
    return engine::Base64::Encode(engine::Gzip::Compress(payload));
}

inline std::string Encode(const PileStringContent& content) {
    return EncodePayload(PayloadOf(content));
}

/// The decompressed bytes of a pile string; fails the test when it does not decode.
inline std::vector<std::uint8_t> PayloadOf(const std::string& encoded) {
    const auto compressed = engine::Base64::Decode(encoded);
    EXPECT_TRUE(compressed.has_value());
    if (!compressed) {
        return {};
    }
    const auto payload = engine::Gzip::Decompress(*compressed);
    EXPECT_TRUE(payload.has_value());
    return payload.value_or(std::vector<std::uint8_t>{});
}

/// Reads a version 3 string; fails the test when the layout does not parse to the end.
inline PileStringContent Decode(const std::string& encoded) {
    const std::vector<std::uint8_t> bytes = PayloadOf(encoded);
    std::size_t at = 0;
    bool ok = true;
    const auto next = [&]() {
        std::uint32_t bits = 0;
        if (at + 4 > bytes.size()) {
            ok = false;
            return std::int32_t{0};
        }
        for (int k = 0; k < 4; ++k) {
            bits |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(k)]) << (8 * k);
        }
        at += 4;
        return static_cast<std::int32_t>(bits);
    };
    const auto nextFloat = [&]() { return std::bit_cast<float>(next()); };
    const auto nextLength = [&](std::size_t recordBytes) {
        const std::int32_t length = next();
        if (length < 0 || static_cast<std::size_t>(length) * recordBytes > bytes.size() - at) {
            ok = false;
            return std::size_t{0};
        }
        return static_cast<std::size_t>(length);
    };
    PileStringContent content;
    content.magic = next();
    content.size = next();
    content.pitch = nextFloat();
    content.rise = nextFloat();
    content.initialCoins = next();
    content.firstId = next();
    content.remaining = next();
    for (int c = 0; ok && c < content.size * content.size; ++c) {
        ColumnRecord column;
        column.ids.resize(nextLength(4));
        for (std::int32_t& id : column.ids) {
            id = next();
        }
        column.layers.resize(nextLength(12));
        for (LayerRecord& layer : column.layers) {
            layer.base = nextFloat();
            layer.ceiling = nextFloat();
            layer.coins = next();
        }
        content.columns.push_back(std::move(column));
    }
    EXPECT_TRUE(ok) << "pile string ends early";
    EXPECT_EQ(at, bytes.size()) << "pile string has bytes after the last column";
    return content;
}

} // namespace velmora::test
