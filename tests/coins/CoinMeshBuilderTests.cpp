/*
 * Checks the coin's meshes and material as the resource system hands them out, so registration has
 * to come before any load by path. Two parameterised tests run against each of four mesh paths,
 * covering winding, normals, UVs and placement. Plain tests then compare triangle counts across
 * those paths, try the builder with too few sides and look at the material's colour and
 * instancing.
 */
#include "coins/CoinMeshBuilder.h"

#include "coins/CoinAssets.h"
#include "coins/MobileCoinGeometry.h"

#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

class CoinMeshBuilderTest : public ::testing::TestWithParam<const char*> {
protected:
    // Runs before every parameterised case, so registering repeatedly in one process has to be
    // harmless.
    void SetUp() override { CoinAssets::Register(); }
};

TEST_P(CoinMeshBuilderTest, EveryTriangleFacesTheWayItsNormalsPoint) {
    const std::shared_ptr<engine::Mesh> mesh = engine::Resources::Load<engine::Mesh>(GetParam());
    ASSERT_NE(mesh, nullptr);
    const std::vector<engine::Vector3>& vertices = mesh->Vertices();
    const std::vector<engine::Vector3>& normals = mesh->Normals();
    // Stops here on a mismatch, because the loop below indexes the normals with vertex indices.
    ASSERT_EQ(normals.size(), vertices.size());
    ASSERT_EQ(mesh->UVs().size(), vertices.size());
    const std::span<const std::uint32_t> triangles = mesh->GetTriangles(0);
    ASSERT_GT(triangles.size(), 0u);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const engine::Vector3& a = vertices[triangles[i]];
        const engine::Vector3& b = vertices[triangles[i + 1]];
        const engine::Vector3& c = vertices[triangles[i + 2]];
        // Front faces wind clockwise, so (b - a) x (c - a) points out of them.
        const engine::Vector3 face = glm::cross(b - a, c - a);
        // Only the sign of the dot product matters, so the sum is left unnormalised. A triangle of
        // zero area gives 0 and fails the strict comparison.
        const engine::Vector3 normal = normals[triangles[i]] + normals[triangles[i + 1]] + normals[triangles[i + 2]];
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3;
    }
    for (const engine::Vector2& uv : mesh->UVs()) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
}

TEST_P(CoinMeshBuilderTest, TheCoinStandsUprightInTheXYPlaneAroundTheOrigin) {
    const std::shared_ptr<engine::Mesh> mesh = engine::Resources::Load<engine::Mesh>(GetParam());
    ASSERT_NE(mesh, nullptr);
    const engine::Bounds& bounds = mesh->GetBounds();
    EXPECT_NEAR(bounds.center.x, 0.0f, 0.01f);
    EXPECT_NEAR(bounds.center.y, 0.0f, 0.01f);
    EXPECT_NEAR(bounds.center.z, 0.0f, 1e-6f);
    EXPECT_NEAR(bounds.extents.y, CoinMeshBuilder::Radius, 0.01f);
    // Upper bound only, since a rim with few sides may have no corner on the x axis: a hexagon
    // with a corner at the top reaches just 0.87 of its radius sideways.
    EXPECT_LE(bounds.extents.x, CoinMeshBuilder::Radius + 1e-6f);
    EXPECT_LE(bounds.extents.z, CoinMeshBuilder::HalfThickness + 1e-6f);
    EXPECT_LT(bounds.extents.z, bounds.extents.y * 0.2f) << "a coin is flat";
}

INSTANTIATE_TEST_SUITE_P(Meshes, CoinMeshBuilderTest,
                         ::testing::Values(CoinAssets::CoinMeshPath, MobileCoinGeometry::MediumPath,
                                           MobileCoinGeometry::DistantPath, MobileCoinGeometry::FarPath),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // Test names can't contain a slash, so "Mobile/Coin16" becomes
                             // "Coin16". Without a slash, npos + 1 wraps to 0 and the whole path
                             // is kept.
                             return name.substr(name.find('/') + 1);
                         });

TEST(CoinMeshBuilder, TheLowDetailMeshesHaveEverFewerTriangles) {
    CoinAssets::Register();
    // Starting from 0 makes even the coarsest mesh need at least one triangle. The list runs from
    // coarse to fine, and equal counts fail.
    int previous = 0;
    for (const char* path : {MobileCoinGeometry::FarPath, MobileCoinGeometry::DistantPath,
                             MobileCoinGeometry::MediumPath, CoinAssets::CoinMeshPath}) {
        const int triangles = static_cast<int>(engine::Resources::Load<engine::Mesh>(path)->GetTriangles(0).size()) / 3;
        EXPECT_GT(triangles, previous) << path;
        previous = triangles;
    }
}

TEST(CoinMeshBuilder, FewerThanThreeSidesAreRefused) {
    EXPECT_THROW(CoinMeshBuilder::Build("Coin", CoinMeshDetail{.sides = 2}), std::invalid_argument);
}

TEST(CoinAssets, TheCoinMaterialIsGoldAndInstanced) {
    CoinAssets::Register();
    const std::shared_ptr<engine::Material> material =
        engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->EnableInstancing());
    const engine::Color gold = material->MainColor();
    EXPECT_GT(gold.r, gold.g);
    // The margin rules out pale tints: green 0.8 with blue 0.6 would fail.
    EXPECT_GT(gold.g, gold.b + 0.3f);
}

} // namespace
} // namespace velmora
