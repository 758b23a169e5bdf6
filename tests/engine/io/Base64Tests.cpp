#include "engine/io/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

// A text long enough to decode in pieces side by side, and the same text with one piece of damage.
struct LongTextCase {
    const char* name;
    std::size_t bytes;       // length of the decoded content
    std::ptrdiff_t position; // where the damage goes, from the text's end when negative
    std::string_view damage; // written over the text there; empty for none
    bool decodes;
};

class Base64LongTextTests : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(Base64LongTextTests, DecodesOrIsRefusedWhereverTheDamageIs) {
    const LongTextCase& param = GetParam();
    std::vector<std::uint8_t> bytes(param.bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    std::string text = Base64::Encode(bytes);
    const std::string_view damage = param.damage;
    const std::size_t at = param.position >= 0 ? static_cast<std::size_t>(param.position)
                                               : text.size() - static_cast<std::size_t>(-param.position);
    text.replace(at, damage.size(), damage);
    const std::optional<std::vector<std::uint8_t>> decoded = Base64::Decode(text);
    ASSERT_EQ(decoded.has_value(), param.decodes);
    if (param.decodes) {
        EXPECT_EQ(*decoded, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Base64LongTextTests,
                         ::testing::Values(LongTextCase{"Whole", 600'000, 0, "", true},
                                           LongTextCase{"OnePadding", 600'002, 0, "", true},
                                           LongTextCase{"TwoPaddings", 600'001, 0, "", true},
                                           LongTextCase{"BadFirstCharacter", 600'000, 0, "*", false},
                                           LongTextCase{"BadCharacterBetweenPieces", 600'000, 131'072, "-", false},
                                           LongTextCase{"BadCharacterInTheLastPiece", 600'000, -5, "_", false},
                                           LongTextCase{"BadCharacterInThePaddedGroup", 600'001, -4, "\xC3", false},
                                           LongTextCase{"PaddingInTheMiddle", 600'000, 400'000, "=", false},
                                           LongTextCase{"ThreePaddings", 600'001, -3, "=", false},
                                           LongTextCase{"LineBreak", 600'000, 262'143, "\n", false},
                                           LongTextCase{"NulCharacter", 600'000, 5, std::string_view("\0", 1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Base64Tests, ALongTextOfALengthThatIsNotAMultipleOfFourIsRefused) {
    const std::string text = Base64::Encode(std::vector<std::uint8_t>(600'000, 0x5A));
    EXPECT_FALSE(Base64::Decode(std::string_view(text).substr(0, text.size() - 1)));
    EXPECT_FALSE(Base64::Decode(text + "A"));
}

} // namespace
} // namespace engine
