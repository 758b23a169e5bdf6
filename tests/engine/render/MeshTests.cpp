/*
 * Checks the mesh container and the built-in shapes made with it. The mesh tests start from one
 * small triangle and look at bounds, sub-mesh layout, refused input, normals, change tracking and
 * blend shapes. The shape tests check size, winding and facing, since a triangle's vertices must
 * run clockwise as seen from its front. One test also loads a generated mesh through the resource
 * system.
 */
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/resources/Resources.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace engine;

// Sets vertices before triangles, because indices are checked against the vertex count. Without a
// sub-mesh argument the triangles go to sub-mesh 0.
Mesh Triangle() {
    Mesh mesh("Triangle");
    mesh.SetVertices({{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    const std::uint32_t indices[] = {0, 1, 2};
    mesh.SetTriangles(indices);
    return mesh;
}

TEST(MeshTest, TrianglesSetTheBoundsAndTheIndexBuffer) {
    Mesh mesh = Triangle();
    // No explicit recalculation is needed: the bounds already fit the vertices, with no thickness
    // along z.
    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 3);
}

TEST(MeshTest, SubMeshesFollowEachOtherInTheIndexBuffer) {
    Mesh mesh = Triangle();
    // The count is raised before sub-mesh 1 is filled; an index outside the count is refused.
    mesh.SetSubMeshCount(2);
    const std::uint32_t second[] = {2, 1, 0};
    mesh.SetTriangles(second, 1);
    // Sub-mesh 0 holds three indices, so the next one starts at 3 in the shared index buffer.
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, 3);
    EXPECT_EQ(mesh.Indices().size(), 6u);
    EXPECT_EQ(mesh.GetTriangles(1)[0], 2u);
}

TEST(MeshTest, BadTrianglesAreRefused) {
    Mesh mesh = Triangle();
    const std::uint32_t pair[] = {0, 1};
    const std::uint32_t outside[] = {0, 1, 3};
    EXPECT_THROW(mesh.SetTriangles(pair), std::invalid_argument);
    // Three vertices allow indices 0 to 2, so 3 is out of range.
    EXPECT_THROW(mesh.SetTriangles(outside), std::invalid_argument);
    // The pair is also an invalid triangle list, but the sub-mesh index is checked first and
    // decides the exception type.
    EXPECT_THROW(mesh.SetTriangles(pair, 4), std::out_of_range);
    // One normal for three vertices: per-vertex data must match the vertex count.
    EXPECT_THROW(mesh.SetNormals({Vec3::Up}), std::invalid_argument);
}

TEST(MeshTest, RecalculatedNormalsPointOutOfClockwiseFrontFaces) {
    // Seen from -z (a camera looking along +z), 0 -> (0, 1) -> (1, 0) turns clockwise: the front faces -z.
    Mesh mesh = Triangle();
    mesh.RecalculateNormals();
    for (const Vector3& normal : mesh.Normals()) {
        // The edges are (0, 1, 0) and (1, 0, 0), and their cross product has z = 0 * 0 - 1 * 1 =
        // -1.
        EXPECT_NEAR(normal.z, -1.0f, 1e-6f);
    }
}

TEST(MeshTest, ChangesRaiseTheRevisionAndCopiesHaveTheirOwnIdentity) {
    Mesh mesh = Triangle();
    const std::uint64_t before = mesh.Revision();
    mesh.SetColors({Color::Red, Color::Green, Color::Blue});
    EXPECT_GT(mesh.Revision(), before);
    const Mesh copy(mesh);
    // A copy takes over the contents but not the id, so the two meshes can be told apart after
    // either one changes.
    EXPECT_NE(copy.GpuId(), mesh.GpuId());
    EXPECT_EQ(copy.Colors(), mesh.Colors());
}

TEST(MeshTest, BlendShapesAreFoundByName) {
    Mesh mesh = Triangle();
    mesh.AddBlendShapeFrame("Open", {Vec3::Up, Vec3::Up, Vec3::Up}, {});
    EXPECT_EQ(mesh.GetBlendShapeIndex("Open"), 0);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Closed"), -1);
    // A second frame under an existing name is refused, as is a delta list that is not as long as
    // the vertices. The empty last list is accepted.
    EXPECT_THROW(mesh.AddBlendShapeFrame("Open", {Vec3::Up, Vec3::Up, Vec3::Up}, {}), std::invalid_argument);
    EXPECT_THROW(mesh.AddBlendShapeFrame("Short", {Vec3::Up}, {}), std::invalid_argument);
}

// A shape and the full size its bounds should have, not half of it.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
};

TEST(PrimitivesTest, PrimitivesHaveTheirUsualSizes) {
    const PrimitiveCase cases[] = {
        {PrimitiveType::Cube, {1.0f, 1.0f, 1.0f}},     {PrimitiveType::Sphere, {1.0f, 1.0f, 1.0f}},
        {PrimitiveType::Cylinder, {1.0f, 2.0f, 1.0f}}, {PrimitiveType::Capsule, {1.0f, 2.0f, 1.0f}},
        {PrimitiveType::Plane, {10.0f, 0.0f, 10.0f}},  {PrimitiveType::Quad, {1.0f, 1.0f, 0.0f}}};
    for (const PrimitiveCase& entry : cases) {
        const std::shared_ptr<Mesh> mesh = Primitives::CreateMesh(entry.type);
        const Vector3 size = mesh->GetBounds().Size();
        EXPECT_NEAR(size.x, entry.size.x, 1e-4f) << static_cast<int>(entry.type);
        EXPECT_NEAR(size.y, entry.size.y, 1e-4f) << static_cast<int>(entry.type);
        EXPECT_NEAR(size.z, entry.size.z, 1e-4f) << static_cast<int>(entry.type);
        // The shapes are centred on the origin, so a cylinder of height 2 spans y from -1 to 1.
        EXPECT_NEAR(Vec3::Magnitude(mesh->GetBounds().center), 0.0f, 1e-4f);
    }
}

TEST(PrimitivesTest, EveryTriangleFacesTheWayItsNormalsPoint) {
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                               PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad}) {
        const std::shared_ptr<Mesh> mesh = Primitives::CreateMesh(type);
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto indices = mesh->GetTriangles(0);
        int wrong = 0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // The cross product follows the index order, so it points out of the front of the
            // triangle; its length is twice the area.
            const Vector3 face = glm::cross(v[indices[i + 1]] - v[indices[i]], v[indices[i + 2]] - v[indices[i]]);
            const Vector3 normal = n[indices[i]] + n[indices[i + 1]] + n[indices[i + 2]];
            // Counts triangles whose winding disagrees with the summed vertex normals. Those with
            // almost no area are left out, since their cross product has no reliable direction:
            // the limit applies to the squared length, so a length below 1e-6 is ignored.
            wrong += glm::dot(face, face) > 1e-12f && glm::dot(face, normal) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << static_cast<int>(type);
    }
}

TEST(MeshTest, AProceduralMeshRegisteredByPathLoadsLikeAPackagedOne) {
    Resources::RegisterGenerator<Mesh>("Tests/Meshes/Coin",
                                       [] { return Primitives::CreateMesh(PrimitiveType::Cylinder); });
    const std::shared_ptr<Mesh> coin = Resources::Load<Mesh>("Tests/Meshes/Coin");
    ASSERT_NE(coin, nullptr);
    // Loading by path does not rename the mesh; it keeps the name its creator gave it.
    EXPECT_EQ(coin->Name(), "Cylinder");
    EXPECT_EQ(Resources::Load<Mesh>("Tests/Meshes/Coin"), coin) << "loaded once and shared";
}

TEST(PrimitivesTest, TheQuadFacesACameraLookingAlongPlusZ) {
    const std::shared_ptr<Mesh> quad = Primitives::CreateMesh(PrimitiveType::Quad);
    // The normal points along -z, towards a viewer who looks along +z.
    EXPECT_EQ(quad->Normals().front(), Vec3::Back);
}

} // namespace
} // namespace velmora::test
