#include "engine/io/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

struct Base64Case {
    const char* plain;
    const char* encoded;
};

class Base64VectorTests : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64VectorTests, MatchesThePublishedVectorsBothWays) {
    EXPECT_EQ(Base64::Encode(Bytes(GetParam().plain)), GetParam().encoded);
    EXPECT_EQ(Base64::Decode(GetParam().encoded), Bytes(GetParam().plain));
}

// RFC 4648, section 10.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64VectorTests,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"}));

TEST(Base64Tests, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256 * 3 + 1; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(255 - i % 256));
    }
    const std::string text = Base64::Encode(bytes);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64::Decode(text), bytes);
}

class Base64CorruptTests : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64CorruptTests, IsRefused) {
    EXPECT_FALSE(Base64::Decode(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Texts, Base64CorruptTests,
                         ::testing::Values("Zm9", "Zm9vY", "Zm9v\n", "Zm 9v", "Zm=v", "=Zm9",
                                           "Z===", "====", "Zm9v!A==", "Zm9-", "Zm9_", "Zg\xC3\xA9"));

} // namespace
} // namespace engine
