/*
 * Tests colour conversions and arithmetic. Tables drive the rounding of float channels to bytes
 * and the conversion between HSV and RGB, the latter run both ways from the same row. Plain tests
 * cover the way back from bytes, the sRGB transfer curve, interpolation and per-channel operators.
 * Results that go through inexact float steps are compared with a tolerance, the others exactly.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::Color;
using engine::Color32;

struct ChannelCase {
    float value;
    int expected;
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.value;
}

class Color32Rounding : public ::testing::TestWithParam<ChannelCase> {};

// Clamping comes before scaling, so 2.0 gives 255 and -0.5 gives 0. Near the bottom, 0.001 * 255 =
// 0.255 rounds to 0 and 0.003 * 255 = 0.765 rounds to 1.
TEST_P(Color32Rounding, ClampsScalesBy255AndRoundsHalfToEven) {
    const ChannelCase& c = GetParam();
    const Color32 converted = Color32::FromColor({c.value, 0, 0, 1});
    EXPECT_EQ(converted.r, c.expected) << c.value;
}

// 0.5 * 255 = 127.5 and 0.25 * 255 = 63.75 are exact in binary; the other cases are far from a half.
INSTANTIATE_TEST_SUITE_P(Channels, Color32Rounding,
                         ::testing::Values(ChannelCase{0, 0}, ChannelCase{1, 255}, ChannelCase{0.5f, 128},
                                           ChannelCase{0.25f, 64}, ChannelCase{0.2f, 51}, ChannelCase{-0.5f, 0},
                                           ChannelCase{2.0f, 255}, ChannelCase{0.001f, 0}, ChannelCase{0.003f, 1}));

TEST(Color32, ConvertsBackByDividingBy255) {
    const Color back = Color32{255, 51, 0, 102}.ToColor();
    EXPECT_FLOAT_EQ(back.r, 1.0f);
    EXPECT_FLOAT_EQ(back.g, 0.2f);
    EXPECT_FLOAT_EQ(back.b, 0.0f);
    EXPECT_FLOAT_EQ(back.a, 0.4f);
}

TEST(Color, ConvertsBetweenGammaAndLinearWithTheSrgbCurve) {
    EXPECT_NEAR(Color::GammaToLinear(0.5f), 0.2140411f, 1e-6f);
    EXPECT_NEAR(Color::LinearToGamma(0.2140411f), 0.5f, 1e-6f);
    // Close to black the sRGB curve is a straight line with slope 1/12.92; 0.04 lies just below
    // the point where the power curve takes over.
    EXPECT_NEAR(Color::GammaToLinear(0.04f), 0.04f / 12.92f, 1e-7f);
    EXPECT_NEAR(Color::GammaToLinear(1.0f), 1.0f, 1e-6f);
    const Color linear = Color{0.5f, 0, 1, 0.3f}.Linear();
    // Alpha is not a light intensity and passes through the curve untouched, hence the exact
    // comparison.
    EXPECT_EQ(linear.a, 0.3f);
    EXPECT_NEAR(linear.Gamma().r, 0.5f, 1e-6f);
}

struct HsvCase {
    // Hue is a fraction of a full turn, not degrees: 1/3 is green and 5/6 is magenta.
    float h, s, v;
    Color rgb;
};

void PrintTo(const HsvCase& c, std::ostream* os) {
    *os << "hsv " << c.h << " " << c.s << " " << c.v;
}

class HsvConversion : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvConversion, ConvertsBothWays) {
    const HsvCase& c = GetParam();
    const Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f);
    EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f);
    EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f);
    // Set outside the valid range so that an output left unwritten fails the checks below.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
}

// Greys and black have no hue, and black has no defined saturation either; both are expected as 0.
// In the last row the largest channel is 0.8 and the smallest 0.8 * (1 - 0.5) = 0.4. Hue 1/12 is
// halfway through the first sixth of the circle, which puts green midway at 0.6.
INSTANTIATE_TEST_SUITE_P(Colours, HsvConversion,
                         ::testing::Values(HsvCase{0, 1, 1, Color::Red}, HsvCase{1.0f / 3, 1, 1, Color::Green},
                                           HsvCase{0.5f, 1, 1, Color::Cyan}, HsvCase{5.0f / 6, 1, 1, Color::Magenta},
                                           HsvCase{0, 0, 0.5f, Color::Gray}, HsvCase{0, 0, 0, Color::Black},
                                           HsvCase{1.0f / 12, 0.5f, 0.8f, Color{0.8f, 0.6f, 0.4f, 1}}));

TEST(Color, LerpClampsAndArithmeticIsPerChannel) {
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 2.0f), Color::White);
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear, Color{1, 1, 1, 1}, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // Addition covers alpha too and does not clamp, so two opaque colours add up to alpha 2.
    EXPECT_EQ(Color::Red + Color::Blue, (Color{1, 0, 1, 2}));
    EXPECT_EQ(Color::White * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // Hue 1 is a whole turn and wraps to the same red as hue 0.
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::Red);
}

} // namespace
