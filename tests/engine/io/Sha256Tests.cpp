/*
 * Checks the SHA-256 code against known message and digest pairs in hexadecimal, then checks that
 * the raw byte form of one digest agrees with its hex form.
 */
#include "engine/io/Sha256.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DigestCase {
    // Held as std::string because one case builds a message of a million characters at run time,
    // far longer than a single hash block.
    std::string message;
    const char* digest;
};

class Sha256Tests : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Tests, MatchesThePublishedVectors) {
    EXPECT_EQ(Sha256::Hex(GetParam().message), GetParam().digest);
}

TEST(Sha256DigestTests, IsTheRawFormOfTheHexDigest) {
    const auto digest = Sha256::Digest("abc");
    // The hex digest of "abc" starts with ba78 and ends with 15ad. Checking both ends of the 32
    // bytes fixes the byte order as well as the values.
    EXPECT_EQ(digest[0], 0xBA);
    EXPECT_EQ(digest[1], 0x78);
    EXPECT_EQ(digest[30], 0x15);
    EXPECT_EQ(digest[31], 0xAD);
}

// FIPS 180-2 examples and the empty message.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Tests,
    ::testing::Values(DigestCase{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                      DigestCase{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
                      DigestCase{std::string(1000000, 'a'),
                                 "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

} // namespace
} // namespace engine
