/*
 * Checks the glove's generated mesh, its two closing blend shapes and its surface material, then
 * the component that animates them. Each test starts with the resources registered and a freshly
 * built mesh. Poses are made by adding a shape's deltas to the open vertices, and the farthest z
 * and highest y of the result measure how far the hand has closed. The last test holds the
 * component's drawn mesh to the same measures, so the bare mesh and the animated glove are checked
 * against each other.
 */
#include "tools/GhostGloveVisual.h"
#include "tools/visuals/GhostGloveModel.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace velmora::test {
namespace {

/// The palm's far edge, metres along +z from the wrist: every finger starts beyond it or at its side.
constexpr float PalmLength = 0.13f;

class GhostGlove : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Resources::Reset();
        // Must run before a test loads the glove or its surface by path, since those loads go
        // through what is registered here.
        GhostGloveModel::Register();
        mesh = GhostGloveModel::BuildMesh();
    }
    void TearDown() override {
        // The generators are held behind static calls and do not go away with the fixture, so they
        // are cleared before the base class tears down.
        engine::Resources::ClearGenerators();
        CoreTest::TearDown();
    }

    /// The vertices with blend shape `name` at full weight.
    std::vector<engine::Vector3> Posed(const char* name) const {
        // A copy, so the mesh itself keeps its open pose for later comparisons.
        std::vector<engine::Vector3> points = mesh->Vertices();
        // The index is used unchecked, so `name` must be a shape the mesh has.
        const engine::BlendShape& shape = mesh->GetBlendShape(mesh->GetBlendShapeIndex(name));
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] += shape.deltaVertices[i];
        }
        return points;
    }
    static float Farthest(const std::vector<engine::Vector3>& points) {
        // Starts at the wrist, so vertices behind it, with negative z, never count.
        float reach = 0.0f;
        for (const engine::Vector3& point : points) {
            reach = std::max(reach, point.z);
        }
        return reach;
    }
    static float Highest(const std::vector<engine::Vector3>& points) {
        // Starts a metre below the origin rather than at zero, so a hand lying wholly under y = 0
        // still gives its true top.
        float top = -1.0f;
        for (const engine::Vector3& point : points) {
            top = std::max(top, point.y);
        }
        return top;
    }

    std::shared_ptr<engine::Mesh> mesh;
};

TEST_F(GhostGlove, TheHandCarriesAHalfClosedAndAClosedShape) {
    EXPECT_EQ(mesh->BlendShapeCount(), 2);
    EXPECT_GE(mesh->GetBlendShapeIndex("HalfGrab"), 0);
    EXPECT_GE(mesh->GetBlendShapeIndex("Grab"), 0);
}

TEST_F(GhostGlove, ClosingCurlsTheFingersTowardThePalmWhileThePalmStaysPut) {
    const std::vector<engine::Vector3>& open = mesh->Vertices();
    const std::vector<engine::Vector3> half = Posed("HalfGrab");
    const std::vector<engine::Vector3> closed = Posed("Grab");
    // The palm is the first box: its 24 corners never move.
    for (std::size_t i = 0; i < 24; ++i) {
        // Exact equality, not a tolerance: the palm's deltas have to be zero, or the palm would
        // creep as the weights change.
        EXPECT_EQ(half[i], open[i]);
        EXPECT_EQ(closed[i], open[i]);
    }
    // Half closed, the fingertips draw back and lift to the palm's side; closed, further still.
    EXPECT_LT(Farthest(half), Farthest(open) - 0.03f);
    // Together with the line above, the closed hand ends more than 5 cm short of the open one. The
    // next line also caps it at 0.13 + 0.06 = 0.19 m from the wrist.
    EXPECT_LT(Farthest(closed), Farthest(half) - 0.02f);
    EXPECT_LT(Farthest(closed), PalmLength + 0.06f);
    EXPECT_GT(Highest(half), Highest(open) + 0.03f);
    // Height is compared with the open hand, not the half-closed one, because fingers curling
    // further inward need not rise any higher.
    EXPECT_GT(Highest(closed), Highest(open) + 0.03f);
}

TEST_F(GhostGlove, EveryTriangleFacesOutwardInEveryPose) {
    for (const char* pose : {"", "HalfGrab", "Grab"}) {
        SCOPED_TRACE(pose);
        // The open hand has no shape to look up, so its vertices are taken as they are. Its
        // normals are likewise left without deltas.
        const std::vector<engine::Vector3> points = *pose == '\0' ? mesh->Vertices() : Posed(pose);
        std::vector<engine::Vector3> normals = mesh->Normals();
        if (*pose != '\0') {
            const engine::BlendShape& shape = mesh->GetBlendShape(mesh->GetBlendShapeIndex(pose));
            for (std::size_t i = 0; i < normals.size(); ++i) {
                // The sums are not normalised again, as only the sign of the dot product below
                // matters.
                normals[i] += shape.deltaNormals[i];
            }
        }
        const auto triangles = mesh->GetTriangles();
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const engine::Vector3& a = points[triangles[t]];
            // The cross product follows the triangle's winding, so a positive dot with the first
            // corner's normal means winding and shading agree. A triangle squashed to no area
            // gives zero and fails too.
            const engine::Vector3 face = glm::cross(points[triangles[t + 1]] - a, points[triangles[t + 2]] - a);
            ASSERT_GT(glm::dot(face, normals[triangles[t]]), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST_F(GhostGlove, TheSurfaceIsTranslucentOnBothFacesWithItsOpacityInTheBaseColour) {
    const auto surface = engine::Resources::Load<engine::Material>(GhostGloveModel::SurfacePath);
    ASSERT_NE(surface, nullptr);
    const engine::MaterialRenderState state = surface->ResolveRenderState();
    EXPECT_TRUE(state.IsTransparent());
    EXPECT_EQ(state.sourceBlend, engine::BlendFactor::SrcAlpha);
    // With these factors a surface of opacity 0.25 shows a quarter of its own colour over three
    // quarters of what lies behind.
    EXPECT_EQ(state.destinationBlend, engine::BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(state.depthWrite);
    EXPECT_EQ(state.cull, engine::CullMode::Off);
    EXPECT_TRUE(surface->HasProperty("_BaseColor"));
}

TEST_F(GhostGlove, ASentGloveBuildsFromTheTemplateAndClosesOverItsSwoop) {
    engine::GameObject& object = engine::GameObject::Create("Ghost grab 1");
    auto& glove = object.AddComponent<GhostGloveVisual>();
    glove.Build(GhostGloveModel::GlovePath);
    auto* skin = object.GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->SharedMaterials().size(), 1u);
    EXPECT_TRUE(skin->SharedMaterial()->ResolveRenderState().IsTransparent());

    const float reach = Farthest(mesh->Vertices());
    // The last argument is the start time: Pose takes the same clock, so 10.2 below is 0.2 s into
    // the swoop.
    glove.Appear({0.0f, 0.0f, 2.0f}, engine::Vec3::Forward, 0, 10.0f);
    EXPECT_NEAR(Farthest(skin->DrawnMesh()->Vertices()), reach, 1e-5f);
    // At 0.2 s the grip is half way (the half-closed shape nearly full); from 0.28 s the hand is closed.
    glove.Pose(10.2f);
    // A grip of 0.5 measured against 0.52 gives a weight of about 96.2 out of 100.
    EXPECT_NEAR(skin->GetBlendShapeWeight(mesh->GetBlendShapeIndex("HalfGrab")), 100.0f * 0.5f / 0.52f, 0.01f);
    // The same 3 cm as the bare half-closed shape must clear, here met at slightly less than full
    // weight.
    EXPECT_LT(Farthest(skin->DrawnMesh()->Vertices()), reach - 0.03f);
    glove.Pose(10.3f);
    EXPECT_NEAR(skin->GetBlendShapeWeight(mesh->GetBlendShapeIndex("Grab")), 100.0f, 0.01f);
    EXPECT_LT(Farthest(skin->DrawnMesh()->Vertices()), PalmLength + 0.06f);
}

} // namespace
} // namespace velmora::test
