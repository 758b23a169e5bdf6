/*
 * Checks mesh colliders by casting against them and comparing the hits with geometry computed
 * independently. Surface generates a wavy triangulated sheet and can give its height at a point or
 * its nearest hit by brute force, which serves as the reference for large meshes. A small
 * upward-facing square covers facing, scale, closest points, rejected input and leaving or
 * entering the scene. Further tests cover convex hulls and meshes prepared ahead of time, on
 * another thread or for another scale, then handed to SetMesh by move.
 */
#include "PhysicsTestFixture.h"

#include "engine/core/Log.h"
#include "engine/math/SeededRandom.h"
#include "engine/physics/MeshCollider.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using engine::MeshCollider;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;
using velmora::test::ExpectVectorNear;

/// A rolling surface over a grid of quads, two clockwise (seen from above) triangles per quad.
struct Surface {
    int columns = 0;
    int rows = 0;
    float spacing = 0.25f;
    float phase = 0.0f;
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;

    // Takes grid steps rather than metres; the result stays between 0.5 and 3.5, so rays starting
    // at 6 or 10 begin above the sheet. The phase changes the shape but not the topology.
    float Height(int x, int z) const { return 2.0f + 1.5f * std::sin(0.3f * x + phase) * std::cos(0.2f * z - phase); }
    // Each row holds columns + 1 vertices, one more than its quads: with 65 columns, vertex (0, 1)
    // has index 66.
    std::uint32_t Index(int x, int z) const { return static_cast<std::uint32_t>(x + (columns + 1) * z); }

    static Surface Make(int columns, int rows, float phase) {
        Surface surface{columns, rows, 0.25f, phase, {}, {}};
        for (int z = 0; z <= rows; ++z) {
            for (int x = 0; x <= columns; ++x) {
                surface.vertices.push_back({x * surface.spacing, surface.Height(x, z), z * surface.spacing});
            }
        }
        for (int z = 0; z < rows; ++z) {
            for (int x = 0; x < columns; ++x) {
                const std::uint32_t v00 = surface.Index(x, z);
                const std::uint32_t v10 = surface.Index(x + 1, z);
                const std::uint32_t v01 = surface.Index(x, z + 1);
                const std::uint32_t v11 = surface.Index(x + 1, z + 1);
                // Both triangles share the diagonal from v01 to v10, and their order makes
                // cross(second - first, third - first) point up. HeightAt relies on this same
                // diagonal.
                surface.indices.insert(surface.indices.end(), {v00, v01, v10, v10, v01, v11});
            }
        }
        return surface;
    }

    /// Height of the triangulated surface under (px, pz), from the two triangles of the quad it falls in.
    float HeightAt(float px, float pz) const {
        const int x = static_cast<int>(std::floor(px / spacing));
        const int z = static_cast<int>(std::floor(pz / spacing));
        // u and w are the position inside the quad, from 0 to 1: with a spacing of 0.25, px = 0.3
        // falls in column 1 at u = 0.2. The point must lie over the grid, as nothing here checks
        // it.
        const float u = px / spacing - x;
        const float w = pz / spacing - z;
        const float h00 = Height(x, z);
        const float h10 = Height(x + 1, z);
        const float h01 = Height(x, z + 1);
        const float h11 = Height(x + 1, z + 1);
        // The diagonal is the line u + w = 1. On the near side the height is interpolated from
        // h00, beyond it from h11, because the flat triangles differ from the smooth wave between
        // vertices.
        if (u + w <= 1.0f) {
            return h00 + u * (h10 - h00) + w * (h01 - h00);
        }
        return h11 + (1.0f - u) * (h01 - h11) + (1.0f - w) * (h10 - h11);
    }

    /// Nearest front-facing hit by testing every triangle (Moller-Trumbore).
    std::optional<float> BruteForceHit(const Vector3& origin, const Vector3& direction) const {
        std::optional<float> best;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const Vector3& a = vertices[indices[i]];
            const Vector3& b = vertices[indices[i + 1]];
            const Vector3& c = vertices[indices[i + 2]];
            const Vector3 ab = b - a;
            const Vector3 ac = c - a;
            // This also drops triangles parallel to the ray and those without area. The
            // determinant below is the negative of this dot product, so what remains has a
            // positive divisor.
            if (glm::dot(glm::cross(ab, ac), direction) >= 0.0f) {
                continue; // seen from behind
            }
            const Vector3 p = glm::cross(direction, ac);
            const float determinant = glm::dot(ab, p);
            const Vector3 s = origin - a;
            const float u = glm::dot(s, p) / determinant;
            const Vector3 q = glm::cross(s, ab);
            const float v = glm::dot(direction, q) / determinant;
            const float t = glm::dot(ac, q) / determinant;
            // u and v are barycentric weights, so the first three conditions keep the hit inside
            // the triangle, and t > 0 keeps it ahead of the origin.
            if (u >= 0 && v >= 0 && u + v <= 1 && t > 0 && (!best || t < *best)) {
                best = t;
            }
        }
        return best;
    }
};

class MeshColliderTest : public velmora::test::PhysicsTest {
protected:
    static MeshCollider& MakeMesh(const std::string& name, const std::vector<Vector3>& vertices,
                                  const std::vector<std::uint32_t>& indices) {
        auto& mesh = GameObject::Create(name).AddComponent<MeshCollider>();
        mesh.SetMesh(vertices, indices);
        return mesh;
    }

    // A 2 x 2 square at height 1, facing up.
    const std::vector<Vector3> squareVertices{{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}};
    // Both triangles are wound so that their normals point up, which the facing tests depend on.
    const std::vector<std::uint32_t> squareIndices{0, 2, 1, 1, 2, 3};
};

TEST_F(MeshColliderTest, AThirteenThousandTriangleMeshIsCastCorrectlyAfterEveryRebuild) {
    auto& mesh = GameObject::Create("surface").AddComponent<MeshCollider>();
    engine::SeededRandom random(7);
    // The same topology three times, then a different triangle count.
    const std::array shapes{Surface::Make(65, 100, 0.0f), Surface::Make(65, 100, 0.7f), Surface::Make(65, 100, 1.9f),
                            Surface::Make(64, 100, 2.6f)};
    EXPECT_EQ(shapes[0].indices.size() / 3, 13000u);
    for (const Surface& surface : shapes) {
        mesh.SetMesh(surface.vertices, surface.indices);
        ASSERT_EQ(mesh.TriangleCount(), surface.indices.size() / 3);
        const float width = surface.columns * surface.spacing;
        const float depth = surface.rows * surface.spacing;
        for (int i = 0; i < 200; ++i) {
            // Staying 1 cm inside the border keeps rounding from sending a vertical ray past the
            // edge.
            const float x = random.Range(0.01f, width - 0.01f);
            const float z = random.Range(0.01f, depth - 0.01f);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray({x, 10, z}, {0, -1, 0}), 20, hit));
            EXPECT_EQ(hit.collider, &mesh);
            EXPECT_NEAR(hit.point.y, surface.HeightAt(x, z), 1e-3f);
            EXPECT_GT(hit.normal.y, 0.0f);
        }
        for (int i = 0; i < 40; ++i) {
            const Vector3 origin{random.Range(0.0f, width), 6.0f, random.Range(0.0f, depth)};
            const Vector3 direction = glm::normalize(
                Vector3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, -0.2f), random.Range(-1.0f, 1.0f)});
            const std::optional<float> expected = surface.BruteForceHit(origin, direction);
            RaycastHit hit;
            // Slanted rays may leave over the border, so a miss must agree with the reference too.
            // The sheet is about 16 by 25 m, so the limit of 50 cuts off no hit.
            ASSERT_EQ(Physics::Raycast(Ray(origin, direction), 50, hit), expected.has_value());
            if (expected) {
                EXPECT_NEAR(hit.distance, *expected, 1e-3f);
            }
        }
    }
}

TEST_F(MeshColliderTest, TrianglesAreHitOnlyFromTheSideTheyFace) {
    MakeMesh("square", squareVertices, squareIndices);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 5, 0.3f}, {0, -1, 0}), 10, hit));
    ExpectVectorNear(hit.point, {0.2f, 1, 0.3f}, 1e-5f);
    ExpectVectorNear(hit.normal, {0, 1, 0}, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(Ray({0.2f, -5, 0.3f}, {0, 1, 0}), 10, hit));
    ASSERT_TRUE(Physics::SphereCast(Ray({0.2f, 5, 0.3f}, {0, -1, 0}), 0.25f, 10, hit));
    // The sphere's centre stops one radius above the surface: 5 - 1 - 0.25 = 3.75.
    EXPECT_NEAR(hit.distance, 3.75f, 2e-3f);
    EXPECT_FALSE(Physics::SphereCast(Ray({0.2f, -5, 0.3f}, {0, 1, 0}), 0.25f, 10, hit));
}

TEST_F(MeshColliderTest, TheObjectsScaleAppliesToTheVerticesAndAMirrorKeepsTheFacing) {
    MeshCollider& mesh = MakeMesh("square", squareVertices, squareIndices);
    mesh.GetGameObject().GetTransform().SetLocalScale({2, 3, 2});
    RaycastHit hit;
    // x = 1.8 lies outside the unscaled square, which ends at 1, so a hit here proves that the
    // width was scaled as well as the height.
    ASSERT_TRUE(Physics::Raycast(Ray({1.8f, 5, 0}, {0, -1, 0}), 10, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-5f);
    // Negating one axis reverses the winding of the transformed triangles; unless that is
    // compensated, the square would face down and this ray would miss.
    mesh.GetGameObject().GetTransform().SetLocalScale({-1, 1, 1});
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 5, 0}, {0, -1, 0}), 10, hit));
    ExpectVectorNear(hit.normal, {0, 1, 0}, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, -5, 0}, {0, 1, 0}), 10, hit));
}

TEST_F(MeshColliderTest, ClosestPointsAndOverlapsUseTheSurface) {
    MeshCollider& mesh = MakeMesh("square", squareVertices, squareIndices);
    ExpectVectorNear(mesh.ClosestPoint({0.5f, 4, -0.25f}), {0.5f, 1, -0.25f}, 1e-5f);
    // A point beyond two edges is clamped to the corner between them.
    ExpectVectorNear(mesh.ClosestPoint({5, 1, 3}), {1, 1, 1}, 1e-5f);
    std::array<engine::Collider*, 2> found{};
    // The sphere's lowest point is 1.2 - 0.25 = 0.95, below the surface at 1; from 1.3 it is 1.05
    // and does not touch.
    EXPECT_EQ(Physics::OverlapSphere({0, 1.2f, 0}, 0.25f, found), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 1.3f, 0}, 0.25f, found), 0u);
}

TEST_F(MeshColliderTest, AConvexMeshCollidesWithTheHullOfItsVertices) {
    std::vector<Vector3> cube;
    for (const float x : {-0.5f, 0.5f}) {
        for (const float y : {-0.5f, 0.5f}) {
            for (const float z : {-0.5f, 0.5f}) {
                cube.push_back({x, y, z});
            }
        }
    }
    cube.push_back({0.1f, 0.2f, 0.0f}); // an inner point changes nothing
    auto& hull = GameObject::Create("hull").AddComponent<MeshCollider>();
    hull.GetGameObject().GetTransform().SetPosition({0, 2, 0});
    hull.SetConvex(true);
    // No indices are needed, because the hull is built from the vertices alone.
    hull.SetMesh(cube, {});
    EXPECT_EQ(hull.Kind(), engine::ColliderKind::ConvexMesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 5, 0.1f}, {0, -1, 0}), 10, hit));
    ExpectVectorNear(hit.point, {0.2f, 2.5f, 0.1f}, 1e-5f);
    ExpectVectorNear(hit.normal, {0, 1, 0}, 1e-5f);
    // A hull is solid, so a point inside it is its own closest point; an open mesh would return a
    // point on its surface.
    ExpectVectorNear(hull.ClosestPoint({0.1f, 2.1f, 0}), {0.1f, 2.1f, 0}, 1e-6f);
    ExpectVectorNear(hull.ClosestPoint({3, 2, 0}), {0.5f, 2, 0}, 1e-5f);
    // The sphere lies wholly inside, away from all the faces, and still counts as touching.
    EXPECT_TRUE(Physics::CheckSphere({0, 2, 0}, 0.1f));
}

TEST_F(MeshColliderTest, AFlatConvexMeshStaysOutOfTheSceneWithAWarning) {
    int warnings = 0;
    // The lambda refers to the local counter, so the subscription is declared after it and
    // destroyed before it.
    const engine::Subscription listening = engine::Log::MessageLogged().Subscribe(
        [&warnings](engine::LogType type, const std::string&) { warnings += type == engine::LogType::Warning; });
    auto& flat = GameObject::Create("flat").AddComponent<MeshCollider>();
    flat.SetConvex(true);
    // All four vertices lie in one plane, so their hull has no volume.
    flat.SetMesh(squareVertices, squareIndices);
    EXPECT_FALSE(flat.IsInPhysicsScene());
    EXPECT_EQ(warnings, 1);
}

TEST_F(MeshColliderTest, AnEmptyMeshTakesTheColliderOutOfTheSceneUntilTrianglesReturn) {
    MeshCollider& mesh = MakeMesh("square", squareVertices, squareIndices);
    EXPECT_TRUE(mesh.IsInPhysicsScene());
    mesh.ClearMesh();
    EXPECT_FALSE(mesh.IsInPhysicsScene());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, hit));
    mesh.SetMesh(squareVertices, squareIndices);
    EXPECT_TRUE(mesh.IsInPhysicsScene());
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, hit));
}

TEST_F(MeshColliderTest, MalformedMeshesAreRefusedAndTheOldMeshStays) {
    MeshCollider& mesh = MakeMesh("square", squareVertices, squareIndices);
    const std::vector<std::uint32_t> partial{0, 1};
    // Four vertices allow indices 0 to 3, so 4 is the first invalid one; the list above fails
    // because its length is not a multiple of three.
    const std::vector<std::uint32_t> outOfRange{0, 1, 4};
    const std::vector<Vector3> notFinite{{0, 0, 0}, {1, std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0, 1}};
    const std::vector<std::uint32_t> one{0, 1, 2};
    EXPECT_THROW(mesh.SetMesh(squareVertices, partial), std::invalid_argument);
    EXPECT_THROW(mesh.SetMesh(squareVertices, outOfRange), std::invalid_argument);
    EXPECT_THROW(mesh.SetMesh(notFinite, one), std::invalid_argument);
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    RaycastHit hit;
    // The count alone could survive a half-finished replacement; the cast shows that the old
    // triangles are still in the scene.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, hit));
}

} // namespace

TEST_F(MeshColliderTest, AMeshPreparedOnAnotherThreadReplacesTheOldOneAndIsCastLikeASetMesh) {
    MeshCollider& mesh = MakeMesh("surface", squareVertices, squareIndices);
    const Surface surface = Surface::Make(65, 100, 0.7f);
    std::optional<engine::PreparedTriangleMesh> prepared;
    std::thread worker([&] { prepared.emplace(surface.vertices, surface.indices, Vector3{1, 1, 1}); });
    // The worker writes to prepared by reference, so it has to finish before this thread reads it.
    worker.join();
    // The new mesh is moved into a collider that already holds the square, so the checks below
    // also show that the old triangles are gone.
    mesh.SetMesh(std::move(*prepared));
    ASSERT_EQ(mesh.TriangleCount(), 13000u);
    engine::SeededRandom random(11);
    for (int i = 0; i < 200; ++i) {
        const float x = random.Range(0.01f, surface.columns * surface.spacing - 0.01f);
        const float z = random.Range(0.01f, surface.rows * surface.spacing - 0.01f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({x, 10, z}, {0, -1, 0}), 20, hit));
        EXPECT_EQ(hit.collider, &mesh);
        EXPECT_NEAR(hit.point.y, surface.HeightAt(x, z), 1e-3f);
    }
}

TEST_F(MeshColliderTest, APreparedMeshFollowsAScaleThatChangedAfterItWasPrepared) {
    auto& mesh = GameObject::Create("square").AddComponent<MeshCollider>();
    engine::PreparedTriangleMesh prepared(squareVertices, squareIndices, Vector3{1, 1, 1});
    // The mesh was prepared for a scale of 1, so using it unchanged would miss at x = 1.8, beyond
    // the unscaled edge; the hit at height 3 shows that the current scale counts.
    mesh.GetGameObject().GetTransform().SetLocalScale({2, 3, 2});
    mesh.SetMesh(std::move(prepared));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({1.8f, 5, 0}, {0, -1, 0}), 10, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-5f);
}

TEST_F(MeshColliderTest, APreparedMeshIsCheckedWhenPreparedAndAnEmptyOneLeavesTheScene) {
    const std::vector<std::uint32_t> outOfRange{0, 1, 4};
    // Bad indices are rejected by the constructor, before a collider is involved, so the error
    // appears where the mesh is prepared.
    EXPECT_THROW(engine::PreparedTriangleMesh(squareVertices, outOfRange, Vector3{1, 1, 1}), std::invalid_argument);
    MeshCollider& mesh = MakeMesh("square", squareVertices, squareIndices);
    // An empty mesh is valid input here and acts like clearing the collider; the next SetMesh
    // brings it back.
    mesh.SetMesh(engine::PreparedTriangleMesh({}, {}, Vector3{1, 1, 1}));
    EXPECT_FALSE(mesh.IsInPhysicsScene());
    mesh.SetMesh(engine::PreparedTriangleMesh(squareVertices, squareIndices, Vector3{1, 1, 1}));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, hit));
}
