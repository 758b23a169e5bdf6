/*
 * Shared helpers for the math tests: a printer for glm vectors and two comparisons with tolerance.
 * The comparisons return an AssertionResult, so wrapping them in EXPECT_TRUE reports the actual
 * values or the angle on failure.
 */
#pragma once

#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable parameters and failure messages for glm vectors (found by argument-dependent lookup).
namespace glm {
// Functions here are inline because several test sources include this header, and plain
// definitions would clash at link time.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace glm

namespace velmora::test {

inline constexpr float VectorTolerance = 1e-5f;
inline constexpr float AngleToleranceDegrees = 1e-3f;

inline ::testing::AssertionResult VectorsNear(const engine::Vector3& actual, const engine::Vector3& expected,
                                              float tolerance = VectorTolerance) {
    // The tolerance bounds the length of the difference, not each component. A NaN component makes
    // the comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

/// Two quaternions describe the same rotation (q and -q included).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float toleranceDegrees = AngleToleranceDegrees) {
    // Comparing by angle avoids comparing components, which differ in sign between q and -q.
    const float angle = engine::Quat::Angle(actual, expected);
    if (angle <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

} // namespace velmora::test
