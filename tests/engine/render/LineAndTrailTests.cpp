/*
 * Checks the camera-facing strips behind lines and trails: the mesh built from a row of points,
 * the width curve of a line, and how a trail gains and loses points as frames run. The ribbon
 * tests call the mesh builder directly with a fixed camera position. The trail test moves an
 * object between frames of 0.05 seconds, so its counts depend on the order of moves and frames.
 */
#include "RenderTestFixture.h"

#include "engine/core/PlayerLoop.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RibbonMesh.h"
#include "engine/render/TrailRenderer.h"

#include <glm/geometric.hpp>

namespace velmora::test {
namespace {

using namespace engine;

using LineAndTrailTest = RenderTest;

TEST_F(LineAndTrailTest, ARibbonHasTwoVerticesPerPointAcrossItsWidthFacingTheCamera) {
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    const float along[] = {0.0f, 0.5f, 1.0f};
    const AnimationCurve width = AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.6f);
    RibbonStyle style;
    // The style refers to the curve by pointer, so the curve has to live until the ribbon is
    // built.
    style.width = &width;
    Mesh mesh;
    BuildRibbon(points, along, style, Vector3{1.0f, 0.0f, -10.0f}, mesh);
    ASSERT_EQ(mesh.VertexCount(), 6);
    // Three points make two segments, each with two triangles of three indices.
    EXPECT_EQ(mesh.GetTriangles(0).size(), 12u);
    EXPECT_NEAR(Vec3::Distance(mesh.Vertices()[0], mesh.Vertices()[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(Vec3::Distance(mesh.Vertices()[4], mesh.Vertices()[5]), 0.6f, 1e-5f);
    const auto indices = mesh.GetTriangles(0);
    const auto& v = mesh.Vertices();
    const Vector3 face = glm::cross(v[indices[1]] - v[indices[0]], v[indices[2]] - v[indices[0]]);
    EXPECT_LT(face.z, 0.0f) << "the front face points back at the camera";
}

TEST_F(LineAndTrailTest, CapsAddTheirVerticesAndLoopsCloseTheStrip) {
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    const float along[] = {0.0f, 0.5f, 1.0f};
    RibbonStyle style;
    style.capVertices = 3;
    Mesh capped;
    BuildRibbon(points, along, style, Vector3{0.0f, 0.0f, -5.0f}, capped);
    // Each of the two ends adds one vertex more than capVertices: 6 + 2 * 4 = 14.
    EXPECT_EQ(capped.VertexCount(), 6 + 2 * (1 + 3));
    style.loop = true;
    Mesh loop;
    BuildRibbon(points, along, style, Vector3{0.0f, 0.0f, -5.0f}, loop);
    // Closing the strip adds a third segment, from the last point to the first. The style still
    // asks for caps, but a loop has no ends, so 18 indices are all there are.
    EXPECT_EQ(loop.GetTriangles(0).size(), 3u * 2u * 3u);
}

TEST_F(LineAndTrailTest, StartAndEndWidthsMakeAStraightWidthCurve) {
    LineRenderer& line = Object("Line").AddComponent<LineRenderer>();
    line.SetWidths(0.025f, 0.055f);
    // Halfway between 0.025 and 0.055.
    EXPECT_FLOAT_EQ(line.WidthCurve().Evaluate(0.5f), 0.04f);
    EXPECT_THROW(line.SetPosition(2, Vec3::Zero), std::out_of_range);
}

TEST_F(LineAndTrailTest, ATrailRecordsMovesLongerThanItsMinimumAndForgetsOldPoints) {
    GameObject& comet = Object("Comet");
    TrailRenderer& trail = comet.AddComponent<TrailRenderer>();
    trail.SetTime(0.18f);
    trail.SetMinVertexDistance(0.1f);
    // The first frame records the starting point, which later moves are measured from.
    PlayerLoop::RunFrame(0.05);
    comet.GetTransform().SetPosition(Vector3{0.05f, 0.0f, 0.0f});
    PlayerLoop::RunFrame(0.05);
    EXPECT_EQ(trail.PositionCount(), 1) << "a move of 5 cm is below the minimum";
    comet.GetTransform().SetPosition(Vector3{0.5f, 0.0f, 0.0f});
    PlayerLoop::RunFrame(0.05);
    EXPECT_EQ(trail.PositionCount(), 2);
    trail.SetEmitting(false);
    // Four frames add 0.2 seconds, more than the lifetime of 0.18, so even the newest point
    // expires. Emission is off so that no point replaces it.
    PlayerLoop::RunFrames(4, 0.05);
    EXPECT_EQ(trail.PositionCount(), 0) << "points live 0.18 s";
    // Points added by hand are accepted while emission is off, which gives Clear something to
    // remove.
    trail.AddPosition(Vec3::One);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
}

} // namespace
} // namespace velmora::test
