#include "engine/io/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> PileLikeBytes(std::size_t count) {
    std::mt19937 random(1234);
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; i += 4) {
        bytes[i] = static_cast<std::uint8_t>(random() % 40);
    }
    return bytes;
}

// zlib's own gzip writer, to show the streams are ordinary gzip.
std::vector<std::uint8_t> ZlibGzip(const std::vector<std::uint8_t>& data) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<std::uint8_t> ZlibGunzip(const std::vector<std::uint8_t>& data, std::size_t size) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    std::vector<std::uint8_t> out(size + 1);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

class GzipRoundTripTests : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GzipRoundTripTests, CompressedBytesDecompressToTheOriginal) {
    const std::vector<std::uint8_t> data = PileLikeBytes(GetParam());
    const std::vector<std::uint8_t> stream = Gzip::Compress(data);
    ASSERT_GE(stream.size(), 18u);
    EXPECT_EQ(stream[0], 0x1F);
    EXPECT_EQ(stream[1], 0x8B);
    EXPECT_EQ(Gzip::Decompress(stream), data);
    EXPECT_EQ(ZlibGunzip(stream, data.size()), data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GzipRoundTripTests, ::testing::Values(0u, 1u, 4095u, 1u << 20));

TEST(GzipTests, StreamsWrittenByZlibDecompress) {
    const std::vector<std::uint8_t> data = PileLikeBytes(100000);
    EXPECT_EQ(Gzip::Decompress(ZlibGzip(data)), data);
}

TEST(GzipTests, MembersOfAMultiMemberStreamAreJoined) {
    // The last member's trailer claims only 10 bytes, so the output must grow past that first guess.
    const std::vector<std::uint8_t> first = PileLikeBytes(300000);
    const std::vector<std::uint8_t> second(10, 7);
    std::vector<std::uint8_t> stream = Gzip::Compress(first);
    const std::vector<std::uint8_t> tail = Gzip::Compress(second);
    stream.insert(stream.end(), tail.begin(), tail.end());

    std::vector<std::uint8_t> joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_EQ(Gzip::Decompress(stream), joined);
}

// Several members, each of its own piece, as the pile string writes them; the last piece the shortest.
std::vector<std::vector<std::uint8_t>> Pieces() {
    return {PileLikeBytes(200000), PileLikeBytes(150000), std::vector<std::uint8_t>(120000, 3),
            std::vector<std::uint8_t>(10, 7)};
}

std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& parts) {
    std::vector<std::uint8_t> joined;
    for (const std::vector<std::uint8_t>& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Members inflate side by side only when their guessed bounds hold; these streams test every way they may not.
struct MembersCase {
    std::string name;
    /// Changes the compressed members before they are joined.
    std::function<void(std::vector<std::vector<std::uint8_t>>& pieces, std::vector<std::vector<std::uint8_t>>& members)>
        change;
    bool intact;
};

class GzipMembersTests : public ::testing::TestWithParam<MembersCase> {};

TEST_P(GzipMembersTests, StreamsOfSeveralMembersInflateWholeOrNotAtAll) {
    std::vector<std::vector<std::uint8_t>> pieces = Pieces();
    std::vector<std::vector<std::uint8_t>> members;
    for (const std::vector<std::uint8_t>& piece : pieces) {
        members.push_back(Gzip::Compress(piece));
    }
    GetParam().change(pieces, members);
    const std::optional<std::vector<std::uint8_t>> inflated = Gzip::Decompress(Joined(members));
    if (GetParam().intact) {
        EXPECT_EQ(inflated, Joined(pieces));
    } else {
        EXPECT_FALSE(inflated);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GzipMembersTests,
    ::testing::Values(
        MembersCase{"Intact", [](auto&, auto&) {}, true},
        // Stored as it is, this content carries a member's header bytes that start no member.
        MembersCase{"ContentHoldingAHeader",
                    [](auto& pieces, auto& members) {
                        std::mt19937 random(99);
                        std::vector<std::uint8_t> noise(70000);
                        for (std::uint8_t& byte : noise) {
                            byte = static_cast<std::uint8_t>(random());
                        }
                        std::copy(members[0].begin(), members[0].begin() + 10, noise.begin() + 30000);
                        pieces[1] = noise;
                        members[1] = Gzip::Compress(noise);
                    },
                    true},
        MembersCase{"EmptyMember",
                    [](auto& pieces, auto& members) {
                        pieces[2].clear();
                        members[2] = Gzip::Compress({});
                    },
                    true},
        MembersCase{"SecondMemberDamaged", [](auto&, auto& members) { members[1][members[1].size() / 2] ^= 0x40; },
                    false},
        MembersCase{"SecondMembersSizeWrong", [](auto&, auto& members) { members[1][members[1].size() - 4] ^= 0x01; },
                    false},
        MembersCase{"ThirdMemberCut", [](auto&, auto& members) { members[2].resize(members[2].size() - 5); }, false},
        MembersCase{"ByteBetweenMembers", [](auto&, auto& members) { members[1].push_back(0); }, false}),
    [](const auto& info) { return info.param.name; });

TEST(GzipTests, CorruptStreamsAreRefused) {
    const std::vector<std::uint8_t> good = Gzip::Compress(PileLikeBytes(50000));
    std::vector<std::vector<std::uint8_t>> corrupt;
    corrupt.emplace_back();
    corrupt.emplace_back(good.begin(), good.begin() + 10);
    corrupt.emplace_back(good.begin(), good.end() - 1);
    corrupt.push_back(good);
    corrupt.back()[good.size() / 2] ^= 0x40;
    corrupt.push_back(good);
    corrupt.back()[good.size() - 6] ^= 0x01; // CRC
    corrupt.push_back(good);
    corrupt.back()[good.size() - 2] ^= 0x01; // ISIZE
    corrupt.push_back(good);
    corrupt.back().push_back(0);
    corrupt.push_back(std::vector<std::uint8_t>(64, 'x'));
    for (std::size_t i = 0; i < corrupt.size(); ++i) {
        EXPECT_FALSE(Gzip::Decompress(corrupt[i])) << "case " << i;
    }
}

TEST(GzipTests, OutputPastTheCapIsRefused) {
    // Members of 1 MiB of zeros each; together they expand past the cap.
    const std::vector<std::uint8_t> member = Gzip::Compress(std::vector<std::uint8_t>(1u << 20, 0));
    std::vector<std::uint8_t> stream;
    for (std::size_t i = 0; i <= Gzip::MaxDecompressedBytes >> 20; ++i) {
        stream.insert(stream.end(), member.begin(), member.end());
    }
    EXPECT_FALSE(Gzip::Decompress(stream));
}

TEST(GzipTests, CallersBoundIsInclusiveAndStopsInflatingPastIt) {
    const std::vector<std::uint8_t> stream = Gzip::Compress(std::vector<std::uint8_t>(10000, 7));
    ASSERT_TRUE(Gzip::Decompress(stream, 10000));
    EXPECT_EQ(Gzip::Decompress(stream, 10000)->size(), 10000u);
    EXPECT_FALSE(Gzip::Decompress(stream, 9999));
}

} // namespace
} // namespace engine
