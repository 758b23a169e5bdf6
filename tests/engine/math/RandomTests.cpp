/*
 * Checks the seeded generator against known outputs, then its repeatability, range bounds and
 * geometric samples, and finally the shared static source. Fixed seeds make the draws repeat from
 * run to run, so the loops over many samples give the same result each time.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;
using engine::SeededRandom;

// First outputs of xorshift128 (Marsaglia's shifts 11, 19, 8) with the state words x = seed and each next word
// 1812433253 * previous + 1, computed independently of this code.
TEST(SeededRandom, ProducesTheDocumentedXorshiftSequence) {
    SeededRandom fortyTwo(42);
    EXPECT_EQ(fortyTwo.NextUInt(), 4076870683u);
    EXPECT_EQ(fortyTwo.NextUInt(), 2922739962u);
    EXPECT_EQ(fortyTwo.NextUInt(), 1700172395u);
    // A negative seed is taken as its unsigned 32-bit pattern, so the first state word here is
    // 4294967295.
    SeededRandom minusOne(-1);
    EXPECT_EQ(minusOne.NextUInt(), 110471304u);
}

TEST(SeededRandom, SameSeedRepeatsAndInitStateRestarts) {
    SeededRandom a(7919);
    SeededRandom b(7919);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.Value());
        // Drawing from both in turn also shows that the two generators share no state.
        EXPECT_EQ(first.back(), b.Value());
    }
    a.InitState(7919);
    for (const float value : first) {
        EXPECT_EQ(a.Value(), value);
    }
    SeededRandom other(7920);
    EXPECT_NE(other.Value(), first[0]);
}

TEST(SeededRandom, RangesStayWithinTheirBounds) {
    SeededRandom random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        const float ranged = random.Range(-2.5f, 4.0f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 4.0f);
        const int whole = random.Range(-3, 3);
        ASSERT_GE(whole, -3);
        ASSERT_LT(whole, 3);
        seen.insert(whole);
    }
    // The upper bound is exclusive for integers, so -3 to 3 yields six values, and all of them
    // must turn up.
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
    // An empty range returns its start instead of dividing by a width of zero.
    EXPECT_EQ(random.Range(5, 5), 5);
    for (int i = 0; i < 50; ++i) {
        // With reversed bounds the first stays inclusive and the second exclusive, so 5 to 2 gives
        // 3, 4 or 5.
        const int reversed = random.Range(5, 2);
        ASSERT_GT(reversed, 2);
        ASSERT_LE(reversed, 5);
    }
}

TEST(SeededRandom, IntegerRangeSpanningTheWholeIntTypeDoesNotOverflow) {
    SeededRandom random(11);
    for (int i = 0; i < 100; ++i) {
        // The width, 4294967295, does not fit in an int, so subtracting the bounds as ints would
        // overflow.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
}

TEST(SeededRandom, GeometricSamplesLieWhereTheirNamesSay) {
    SeededRandom random(99);
    engine::Vector3 sum{0.0f};
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-6f);
        const engine::Vector3 onSphere = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(onSphere), 1.0f, 1e-5f);
        sum += onSphere;
        ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(random.RotationUniform()), 1.0f, 1e-5f);
    }
    // A uniform sphere has its mean at the centre: 1000 samples put it within a few 1/sqrt(3000).
    EXPECT_LT(glm::length(sum / 1000.0f), 0.1f);
}

TEST(Random, TheSharedSourceRepeatsAfterInitState) {
    Random::InitState(1234);
    const float first = Random::Value();
    const int second = Random::Range(0, 1000);
    Random::InitState(1234);
    // The replay must make the same calls in the same order, since each draw advances the one
    // shared state.
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
    Random::Reset();
    const float value = Random::Range(1.0f, 2.0f);
    EXPECT_GE(value, 1.0f);
    EXPECT_LE(value, 2.0f);
}

} // namespace
