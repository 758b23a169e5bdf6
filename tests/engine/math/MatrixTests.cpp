#include "MathExpectations.h"

#include "engine/math/Matrix.h"

#include <stdexcept>

namespace {

using engine::Matrix4x4;
using engine::Vector3;
namespace Mat4 = engine::Mat4;
namespace Quat = engine::Quat;
namespace Vec3 = engine::Vec3;
using velmora::test::VectorsNear;

TEST(Matrix, TrsScalesThenRotatesThenTranslates) {
    const Matrix4x4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    // (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves to (3, 2, 3).
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(m, Vec3::Forward), {3, 2, 3}));
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyVector(m, Vec3::Forward), {2, 0, 0}));
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(Mat4::Inverse(m), {3, 2, 3}), Vec3::Forward));
}

TEST(Matrix, LookAtViewPutsTheCameraAtTheOriginLookingAlongPlusZ) {
    const Matrix4x4 view = Mat4::LookAtView({5, 0, 0}, Quat::Euler(0, -90, 0));
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(view, {5, 0, 0}), Vec3::Zero));
    // The camera faces -X, so a point 3 m further along -X lies 3 m ahead.
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(view, {2, 0, 0}), {0, 0, 3}));
    // Its right is the world's +Z.
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(view, {5, 0, 1}), {1, 0, 0}));
}

TEST(Matrix, PerspectiveMapsNearAndFarToTheOpenGlDepthRange) {
    const Matrix4x4 projection = Mat4::Perspective(90, 2, 1, 100);
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(projection, {0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(projection, {0, 0, 100}), {0, 0, 1}, 1e-4f));
    // With a 90 degree vertical view the top edge at depth 10 is y = 10; the right edge, twice as wide, x = 20.
    EXPECT_TRUE(VectorsNear(Mat4::MultiplyPoint(projection, {20, 10, 10}), {1, 1, 0.8181818f}));
}

TEST(Matrix, PerspectiveRejectsImpossibleCameras) {
    EXPECT_THROW(Mat4::Perspective(0, 1, 1, 100), std::invalid_argument);
    EXPECT_THROW(Mat4::Perspective(180, 1, 1, 100), std::invalid_argument);
    EXPECT_THROW(Mat4::Perspective(60, 0, 1, 100), std::invalid_argument);
    EXPECT_THROW(Mat4::Perspective(60, 1, 0, 100), std::invalid_argument);
    EXPECT_THROW(Mat4::Perspective(60, 1, 10, 10), std::invalid_argument);
}

} // namespace
