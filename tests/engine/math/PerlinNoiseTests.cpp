/*
 * Checks the properties of the Perlin noise function rather than a table of outputs: its range and
 * spread, its value at whole coordinates, smoothness, repetition and handling of non-finite input.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

namespace Mathf = engine::Mathf;

TEST(PerlinNoise, StaysWithinZeroToOneAndSpreadsAroundTheMiddle) {
    // Both trackers start at the opposite end of the range, so the first sample replaces them or
    // equals them.
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0.0;
    int count = 0;
    for (int i = -150; i < 150; ++i) {
        for (int j = -150; j < 150; ++j) {
            // The fractional steps spread 90,000 samples over many positions inside the cells;
            // whole steps would give 0.5 each time.
            const float value = Mathf::PerlinNoise(i * 0.173f, j * 0.219f);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
            ++count;
        }
    }
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    EXPECT_NEAR(sum / count, 0.5, 0.02);
}

TEST(PerlinNoise, IsOneHalfAtIntegerCoordinates) {
    for (const float x : {-3.0f, 0.0f, 7.0f, 1000.0f}) {
        // Gradient noise vanishes at lattice points, because the offset to the corner is zero, and
        // zero maps to the middle of the range.
        EXPECT_EQ(Mathf::PerlinNoise(x, 2.0f), 0.5f) << x;
    }
}

TEST(PerlinNoise, IsSmoothAndRepeatsEvery256Units) {
    const float x = 12.34f;
    const float y = -5.67f;
    EXPECT_NEAR(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x + 1e-3f, y), 5e-3f);
    // Adding 256 costs the float some low bits, so the repeated value is compared with a
    // tolerance.
    EXPECT_NEAR(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x + 256.0f, y - 256.0f), 1e-4f);
    EXPECT_NE(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x + 0.5f, y));
}

TEST(PerlinNoise, AnswersOneHalfForNonFiniteInput) {
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.0f, INFINITY), 0.5f);
}

} // namespace
