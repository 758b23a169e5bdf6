#include "engine/io/InvariantFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

struct FloatCase {
    float value;
    const char* pattern;
    const char* expected;
};

class InvariantFloatPatternTests : public ::testing::TestWithParam<FloatCase> {};

TEST_P(InvariantFloatPatternTests, FormatsSinglePrecision) {
    EXPECT_EQ(Invariant::ToString(GetParam().value, GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, InvariantFloatPatternTests,
    ::testing::Values(
        // The design's worked numbers for "0.##".
        FloatCase{0.125f, "0.##", "0.13"}, FloatCase{0.0375f, "0.##", "0.04"}, FloatCase{0.0033f, "0.##", "0"},
        FloatCase{2.0f, "0.##", "2"}, FloatCase{80.0f, "0.##", "80"}, FloatCase{1.5f, "0.##", "1.5"},
        // Seven significant digits first: 1.005f is 1.00499999523 but shows as 1.005000, whose half rounds up.
        FloatCase{1.005f, "0.##", "1.01"}, FloatCase{-1.005f, "0.##", "-1.01"}, FloatCase{-0.001f, "0.##", "0"},
        FloatCase{0.5f, "0", "1"}, FloatCase{1.5f, "0", "2"}, FloatCase{2.5f, "0", "3"}, FloatCase{-2.5f, "0", "-3"},
        FloatCase{0.49f, "0", "0"}, FloatCase{-0.0f, "0", "0"}, FloatCase{5.0f, "00", "05"},
        FloatCase{123.0f, "00", "123"}, FloatCase{0.0f, "00", "00"}, FloatCase{2.25f, "0.#", "2.3"},
        FloatCase{0.05f, "0.#", "0.1"}, FloatCase{1.94f, "0.#", "1.9"}, FloatCase{1.95f, "0.#", "2"},
        FloatCase{1.0005f, "0.###", "1.001"}, FloatCase{0.0625f, "0.###", "0.063"}, FloatCase{0.25f, "0.0", "0.3"},
        FloatCase{3.0f, "0.0", "3.0"}, FloatCase{1.0f, "0.00", "1.00"}, FloatCase{999.5f, "#,0", "1,000"},
        FloatCase{1234.56f, "#,0.#", "1,234.6"}, FloatCase{1234567.0f, "#,0.##", "1,234,567"},
        FloatCase{12345678.0f, "#,0", "12,345,680"}, FloatCase{0.5f, "#.##", ".5"}, FloatCase{0.0f, "#", ""},
        FloatCase{0.256f, "0%", "26%"}, FloatCase{1500000.0f, "0,,.#", "1.5"}, FloatCase{7.0f, "'x'0\\#", "x7#"},
        // Standard patterns round the exact value, halves to even.
        FloatCase{0.125f, "F2", "0.12"}, FloatCase{0.375f, "F2", "0.38"}, FloatCase{2.5f, "F0", "2"},
        FloatCase{0.1f, "F10", "0.1000000015"}, FloatCase{1234.5f, "N1", "1,234.5"}, FloatCase{-0.001f, "F2", "0.00"},
        FloatCase{0.25f, "P0", "25 %"}, FloatCase{-0.125f, "P0", "-12 %"}, FloatCase{0.5f, "P1", "50.0 %"}));

struct DoubleCase {
    double value;
    const char* pattern;
    const char* expected;
};

class InvariantDoublePatternTests : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(InvariantDoublePatternTests, FormatsDoublePrecision) {
    EXPECT_EQ(Invariant::ToString(GetParam().value, GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, InvariantDoublePatternTests,
                         ::testing::Values(DoubleCase{0.125, "0.##", "0.13"}, DoubleCase{2.0, "0.##", "2"},
                                           // Fifteen significant digits of 1.00499999999999989 are 1.00500000000000.
                                           DoubleCase{1.005, "0.00", "1.01"}, DoubleCase{1.005, "F2", "1.00"},
                                           DoubleCase{1234567.891, "#,0.##", "1,234,567.89"},
                                           DoubleCase{1234567.5, "N0", "1,234,568"}, DoubleCase{2.5, "N0", "2"},
                                           DoubleCase{3.5, "N0", "4"}, DoubleCase{-0.4, "N0", "0"},
                                           DoubleCase{-1234.5678, "N2", "-1,234.57"}, DoubleCase{0.35, "F1", "0.3"},
                                           DoubleCase{2.0, "F2", "2.00"},
                                           DoubleCase{1e21, "N0", "1,000,000,000,000,000,000,000"},
                                           DoubleCase{12.345, "0.0", "12.3"}, DoubleCase{0.5, "0", "1"},
                                           DoubleCase{std::numeric_limits<double>::quiet_NaN(), "0.##", "NaN"},
                                           DoubleCase{-std::numeric_limits<double>::infinity(), "N0", "-Infinity"}));

struct IntegerCase {
    std::int64_t value;
    const char* pattern;
    const char* expected;
};

class InvariantIntegerPatternTests : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(InvariantIntegerPatternTests, FormatsIntegersExactly) {
    EXPECT_EQ(Invariant::ToString(GetParam().value, GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, InvariantIntegerPatternTests,
    ::testing::Values(IntegerCase{1000000, "N0", "1,000,000"}, IntegerCase{-1234, "N0", "-1,234"},
                      IntegerCase{0, "N0", "0"}, IntegerCase{7, "00", "07"}, IntegerCase{5, "000", "005"},
                      IntegerCase{5, "0.0", "5.0"}, IntegerCase{1234567, "#,0", "1,234,567"},
                      IntegerCase{999, "#,0", "999"}, IntegerCase{42, "0.##", "42"}, IntegerCase{7, "D3", "007"},
                      IntegerCase{12, "N2", "12.00"}, IntegerCase{1500, "0,", "2"},
                      IntegerCase{std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
                      IntegerCase{std::numeric_limits<std::int64_t>::max(), "", "9223372036854775807"}));

TEST(InvariantNumberFormatTests, UnsignedAndNarrowIntegersUseTheSameRules) {
    EXPECT_EQ(Invariant::ToString(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(Invariant::ToString(static_cast<short>(-3), "00"), "-03");
    EXPECT_EQ(Invariant::ToString(42), "42");
}

struct ShortestCase {
    double value;
    const char* expected;
};

class InvariantShortestDoubleTests : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(InvariantShortestDoubleTests, WritesTheShortestRoundTripText) {
    EXPECT_EQ(Invariant::ToString(GetParam().value), GetParam().expected);
}

// Exponent form once the integer digits exceed 17 (or the digit count) and below 0.0001, as .NET Core does.
INSTANTIATE_TEST_SUITE_P(
    Values, InvariantShortestDoubleTests,
    ::testing::Values(ShortestCase{0.1, "0.1"}, ShortestCase{1.0, "1"}, ShortestCase{-60.0, "-60"},
                      ShortestCase{100.25, "100.25"}, ShortestCase{1e15, "1000000000000000"},
                      ShortestCase{1e17, "1E+17"}, ShortestCase{1.2345678901234567e16, "12345678901234568"},
                      ShortestCase{1.5e300, "1.5E+300"}, ShortestCase{0.0001, "0.0001"}, ShortestCase{0.00001, "1E-05"},
                      ShortestCase{-1.5e-7, "-1.5E-07"}, ShortestCase{-0.0, "0"},
                      ShortestCase{0.1 + 0.2, "0.30000000000000004"},
                      ShortestCase{std::numeric_limits<double>::max(), "1.7976931348623157E+308"}));

TEST(InvariantNumberFormatTests, ShortestFloatTextUsesSinglePrecisionDigits) {
    EXPECT_EQ(Invariant::ToString(0.1f), "0.1");
    EXPECT_EQ(Invariant::ToString(16777216.0f), "16777216");
    EXPECT_EQ(Invariant::ToString(123456789.0f), "123456790");
    EXPECT_EQ(Invariant::ToString(1e9f), "1E+09");
    EXPECT_EQ(Invariant::ToString(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(InvariantNumberFormatTests, UnsupportedPatternsAreMisuse) {
    EXPECT_THROW(Invariant::ToString(1.0, "0;(0)"), std::invalid_argument);
    EXPECT_THROW(Invariant::ToString(1.0, "0.0E+00"), std::invalid_argument);
    EXPECT_THROW(Invariant::ToString(1.0, "X4"), std::invalid_argument);
    EXPECT_THROW(Invariant::ToString(1.0, "D2"), std::invalid_argument);
}

} // namespace
} // namespace engine
