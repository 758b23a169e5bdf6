/*
 * Exercises UTF-8 conversion in both directions. A table of byte strings goes through decoding,
 * counting and validation together, so the three functions must agree on the same input. Encoding
 * is then checked against literal bytes, by a round trip and by its measured length. Malformed
 * input and code points that cannot be encoded become U+FFFD instead of stopping the conversion.
 */
#include "engine/io/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct DecodeCase {
    std::string bytes;
    std::u32string codePoints;
    bool valid;
};

class Utf8DecodeTests : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTests, DecodesAndCountsCodePoints) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(Utf8::Decode(c.bytes), c.codePoints);
    // The count includes replacement characters, so it must equal the length of the decoded text
    // even for malformed bytes.
    EXPECT_EQ(Utf8::CodePointCount(c.bytes), c.codePoints.size());
    EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid);
}

// One U+FFFD stands for the longest prefix that could still have begun a valid sequence. E9 87 is
// such a prefix and gives one. C0 can never start a sequence, ED cannot be followed by A0, nor F4
// by 90, so there each byte is replaced separately.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8DecodeTests,
    ::testing::Values(DecodeCase{"", U"", true}, DecodeCase{"gold", U"gold", true},
                      DecodeCase{"\xC3\xA9", U"\u00E9", true}, DecodeCase{"\xE9\x87\x91", U"\u91D1", true},
                      DecodeCase{"\xF0\x9F\xAA\x99", U"\U0001FA99", true}, DecodeCase{"a\xFF", U"a\uFFFD", false},
                      DecodeCase{"\xE9\x87", U"\uFFFD", false},                           // truncated
                      DecodeCase{"\xC0\xAF", U"\uFFFD\uFFFD", false},                     // overlong
                      DecodeCase{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},           // surrogate
                      DecodeCase{"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false}, // past U+10FFFF
                      // The Unicode standard's example of maximal subparts (table 3-8).
                      DecodeCase{"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                                 U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", false}));

TEST(Utf8Tests, EncodingRoundTripsAndMeasuresBytes) {
    // One character of each encoded width: 1 + 2 + 3 + 4 = 10 bytes.
    const std::u32string text = U"A\u00E9\u91D1\U0001FA99";
    EXPECT_EQ(Utf8::Encode(text), "A\xC3\xA9\xE9\x87\x91\xF0\x9F\xAA\x99");
    EXPECT_EQ(Utf8::ByteLength(text), 10u);
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
}

TEST(Utf8Tests, CodePointsThatCannotBeEncodedBecomeReplacementCharacters) {
    // A surrogate and the first value past U+10FFFF both encode as EF BF BD, the bytes of U+FFFD;
    // ByteLength must count the same three bytes.
    EXPECT_EQ(Utf8::Encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Encode(char32_t{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::ByteLength(std::u32string(1, char32_t{0xDFFF})), 3u);
}

} // namespace
} // namespace engine
