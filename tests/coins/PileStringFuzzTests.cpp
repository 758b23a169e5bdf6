// Damaged, cut-off and oversized save strings must be refused without crashing and without touching the stock.
// Run under AddressSanitizer as well: every read of a damaged stream must stay inside it.
#include "coins/CoinHeightfield.h"
#include "coins/GranularPileModel.h"

#include "coins/PileStringFixture.h"
#include "coins/PileTestSupport.h"

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A full pile: every id of its range is present, so no single flipped bit of an id can name another free coin.
class PileStringFuzz : public ::testing::Test {
protected:
    PileStringFuzz() : _saved(_pile.Capture()), _payload(test::PayloadOf(_saved)), _revision(_pile.Revision()) {}

    void ExpectRefused(const std::string& encoded, const std::string& what) {
        EXPECT_FALSE(_pile.Restore(encoded, 384)) << what;
        EXPECT_EQ(_pile.Revision(), _revision) << what;
    }
    void ExpectUnchanged() {
        EXPECT_EQ(_pile.Capture(), _saved);
        EXPECT_EQ(_pile.Remaining(), 384);
    }

    GranularPileModel _pile = test::SmallPile(8, 6);
    const std::string _saved;
    const std::vector<std::uint8_t> _payload;
    const int _revision;
};

TEST_F(PileStringFuzz, EveryTruncatedStreamIsRefused) {
    for (std::size_t length = 0; length < _payload.size(); ++length) {
        ExpectRefused(test::EncodePayload({_payload.begin(), _payload.begin() + static_cast<std::ptrdiff_t>(length)}),
                      "payload cut to " + std::to_string(length));
    }
    const auto compressed = engine::Base64::Decode(_saved);
    ASSERT_TRUE(compressed.has_value());
    for (std::size_t length = 0; length < compressed->size(); ++length) {
        ExpectRefused(engine::Base64::Encode({compressed->data(), length}),
                      "gzip stream cut to " + std::to_string(length));
    }
    for (std::size_t length = 0; length < _saved.size(); ++length) {
        ExpectRefused(_saved.substr(0, length), "text cut to " + std::to_string(length));
    }
    ExpectUnchanged();
}

TEST_F(PileStringFuzz, EveryBitFlipInTheGzipStreamIsRefused) {
    const auto compressed = engine::Base64::Decode(_saved);
    ASSERT_TRUE(compressed.has_value());
    // The deflate data's last byte, just before the 8-byte trailer, may end in padding bits that no reader looks at.
    const std::size_t lastDeflateByte = compressed->size() - 9;
    for (std::size_t byte = 0; byte < compressed->size(); ++byte) {
        // Gzip readers ignore the header's text flag (bit 0 of byte 3), time stamp, extra flags and system byte.
        if (byte >= 4 && byte <= 9) {
            continue;
        }
        for (int bit = byte == 3 ? 1 : 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> damaged = *compressed;
            damaged[byte] ^= static_cast<std::uint8_t>(1u << bit);
            const std::string what = "byte " + std::to_string(byte) + " bit " + std::to_string(bit);
            if (byte == lastDeflateByte) {
                GranularPileModel pile = test::SmallPile(8, 6);
                pile.Restore(engine::Base64::Encode(damaged), 384);
                EXPECT_EQ(pile.Capture(), _saved) << what;
            } else {
                ExpectRefused(engine::Base64::Encode(damaged), what);
            }
        }
    }
    ExpectUnchanged();
}

TEST_F(PileStringFuzz, EveryBitFlipInTheContentIsRefusedUnlessItOnlyMovesAFloor) {
    // Byte offsets of the air-space bases: a flipped base can still describe a valid air space, which the restore
    // then fills from the bottom like any moved slab.
    std::vector<bool> isBase(_payload.size(), false);
    const test::PileStringContent content = test::Decode(_saved);
    std::size_t at = 28;
    for (const test::ColumnRecord& column : content.columns) {
        at += 4 + 4 * column.ids.size() + 4;
        for (std::size_t k = 0; k < column.layers.size(); ++k, at += 12) {
            std::fill(isBase.begin() + static_cast<std::ptrdiff_t>(at),
                      isBase.begin() + static_cast<std::ptrdiff_t>(at + 4), true);
        }
    }
    ASSERT_EQ(at, _payload.size());

    for (std::size_t byte = 0; byte < _payload.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> damaged = _payload;
            damaged[byte] ^= static_cast<std::uint8_t>(1u << bit);
            const std::string what = "byte " + std::to_string(byte) + " bit " + std::to_string(bit);
            const int revision = _pile.Revision();
            if (!_pile.Restore(test::EncodePayload(damaged), 384)) {
                ASSERT_EQ(_pile.Revision(), revision) << what;
                continue;
            }
            EXPECT_TRUE(isBase[byte]) << what << " was accepted";
            EXPECT_NO_THROW(_pile.ValidateInventory()) << what;
            const test::PileStringContent restored = test::Decode(_pile.Capture());
            for (std::size_t c = 0; c < content.columns.size(); ++c) {
                EXPECT_EQ(restored.columns[c].ids, content.columns[c].ids) << what;
            }
            ASSERT_TRUE(_pile.Restore(_saved, 384));
        }
    }
    ExpectUnchanged();
}

TEST_F(PileStringFuzz, OversizedStringsAreRefused) {
    std::vector<std::uint8_t> padded = _payload;
    padded.resize(padded.size() + 4, 0);
    ExpectRefused(test::EncodePayload(padded), "four bytes more");
    // Far more than any pile of 64 columns and 384 coins can hold, yet small once compressed.
    padded.resize(4u << 20, 0);
    ExpectRefused(test::EncodePayload(padded), "four mebibytes");
    ExpectRefused(std::string(8u << 20, 'A'), "eight million characters");
    ExpectUnchanged();
}

class DensityStringFuzz : public ::testing::Test {
protected:
    DensityStringFuzz() {
        _field.SetUp();
        _field.RemoveSingleCoin(3, 4);
        _saved = _field.EncodeDensity();
        _revision = _field.SurfaceRevision();
    }

    void ExpectRefused(const std::string& encoded, const std::string& what) {
        EXPECT_FALSE(_field.TryDecodeDensity(encoded, 1)) << what;
        EXPECT_EQ(_field.SurfaceRevision(), _revision) << what;
    }

    CoinHeightfield _field;
    std::string _saved;
    int _revision = 0;
};

TEST_F(DensityStringFuzz, TruncatedFlippedAndOversizedStringsAreRefused) {
    const auto bytes = engine::Base64::Decode(_saved);
    ASSERT_TRUE(bytes.has_value());
    for (std::size_t length = 0; length < _saved.size(); length += 3) {
        ExpectRefused(_saved.substr(0, length), "text cut to " + std::to_string(length));
    }
    for (std::size_t length = 0; length < bytes->size(); length += 4) {
        ExpectRefused(engine::Base64::Encode({bytes->data(), length}), "counts cut to " + std::to_string(length));
    }
    // Any flipped bit changes one count by a power of two, so the total no longer matches the collected coins. A
    // stride of 3 bytes reaches every byte position of the 4-byte counts.
    for (std::size_t byte = 0; byte < bytes->size(); byte += 3) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> damaged = *bytes;
            damaged[byte] ^= static_cast<std::uint8_t>(1u << bit);
            ExpectRefused(engine::Base64::Encode(damaged),
                          "byte " + std::to_string(byte) + " bit " + std::to_string(bit));
        }
    }
    std::vector<std::uint8_t> longer = *bytes;
    longer.resize(longer.size() + 4, 0);
    ExpectRefused(engine::Base64::Encode(longer), "one cell more");
    ExpectRefused(std::string(8u << 20, 'A'), "eight million characters");
    ExpectRefused("   ", "blank");

    EXPECT_EQ(_field.EncodeDensity(), _saved);
    EXPECT_EQ(_field.TotalRemaining(), 999'999);
}

} // namespace
} // namespace velmora
