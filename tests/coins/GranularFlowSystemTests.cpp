#include "coins/GranularFlowSystem.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace velmora {
namespace {

TEST(GranularFlowSystem, RotationOfCoinZeroMatchesItsHash) {
    // h = 0x51D9B3A0: yaw 4.40873, tilt x 0.098275, tilt z -0.051059.
    const engine::Quaternion q = GranularFlowSystem::Rotation(0);
    EXPECT_NEAR(q.x, -0.04962f, 1e-5f);
    EXPECT_NEAR(q.y, 0.80543f, 1e-5f);
    EXPECT_NEAR(q.z, -0.02448f, 1e-5f);
    EXPECT_NEAR(q.w, -0.59011f, 1e-5f);
}

TEST(GranularFlowSystem, RotationsAreUnitQuaternionsAcrossTheIdRange) {
    for (const int id : {1, 2, 77, 4096, 500000, 999999}) {
        EXPECT_NEAR(glm::length(GranularFlowSystem::Rotation(id)), 1.0f, 1e-5f) << id;
    }
}

TEST(GranularFlowSystem, RotationDependsOnTheIdAlone) {
    EXPECT_EQ(GranularFlowSystem::Rotation(123456), GranularFlowSystem::Rotation(123456));
    EXPECT_NE(GranularFlowSystem::Rotation(123456), GranularFlowSystem::Rotation(123457));
}

TEST(GranularFlowSystem, RestPositionOfCoinZeroInTheFirstColumn) {
    const engine::Vector3 rest = GranularFlowSystem::RestPosition(0, 0, 1, 56, 0.245f, 0.055f, 0.0f);
    EXPECT_NEAR(rest.x, -6.79081f, 1e-5f);
    EXPECT_NEAR(rest.y, 0.03184f, 1e-5f);
    EXPECT_NEAR(rest.z, -5.85789f, 1e-5f);
}

TEST(GranularFlowSystem, RestPositionRisesOneCoinPerLevelAboveItsSupport) {
    const engine::Vector3 low = GranularFlowSystem::RestPosition(42, 100, 3, 56, 0.245f, 0.055f, 1.0f);
    const engine::Vector3 high = GranularFlowSystem::RestPosition(42, 100, 7, 56, 0.245f, 0.055f, 1.0f);
    EXPECT_NEAR(high.y - low.y, 4 * 0.055f, 1e-5f);
    EXPECT_EQ(high.x, low.x);
    EXPECT_EQ(high.z, low.z);
}

TEST(GranularFlowSystem, RestPositionNeverSinksBelowATenthOfARise) {
    // With a rise of 0.001 the bottom coin sits at most 0.00055 above the support, less than the jitter of
    // 0.009 can pull down: the floor of a tenth of a rise holds for every id.
    for (int id = 0; id < 64; ++id) {
        EXPECT_GE(GranularFlowSystem::RestPosition(id, 0, 1, 8, 0.245f, 0.001f, 2.0f).y, 2.0f + 0.0001f) << id;
    }
}

} // namespace
} // namespace velmora
