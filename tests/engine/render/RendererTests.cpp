#include "RenderTestFixture.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace velmora::test {
namespace {

using namespace engine;

// Shows what a renderer hands the draws of each material slot.
class InspectedRenderer : public MeshRenderer {
public:
    using Renderer::PropertiesFor;
};

class RendererTest : public RenderTest {
protected:
    std::shared_ptr<Material> Lit() { return std::make_shared<Material>(Shader::Find("Velmora/Lit")); }
};

TEST_F(RendererTest, ASlotBlockOverridesTheRendererWideBlockForThatSlotOnly) {
    InspectedRenderer& renderer = Object("Thing").AddComponent<InspectedRenderer>();
    renderer.SetSharedMaterials({Lit(), Lit()});
    MaterialPropertyBlock all;
    all.SetColor("_BaseColor", Color::Red);
    all.SetFloat("_Metallic", 1.0f);
    MaterialPropertyBlock second;
    second.SetColor("_BaseColor", Color::Blue);
    renderer.SetPropertyBlock(all);
    renderer.SetPropertyBlock(second, 1);
    const int color = ShaderPropertyId::Of("_BaseColor");
    const int metallic = ShaderPropertyId::Of("_Metallic");
    ASSERT_NE(renderer.PropertiesFor(0), nullptr);
    EXPECT_EQ(renderer.PropertiesFor(0)->Find(color)->vector, Color::Red.ToVector4());
    EXPECT_EQ(renderer.PropertiesFor(1)->Find(color)->vector, Color::Blue.ToVector4());
    EXPECT_NE(renderer.PropertiesFor(1)->Find(metallic), nullptr);
    renderer.ClearPropertyBlocks();
    EXPECT_EQ(renderer.PropertiesFor(0), nullptr);
    EXPECT_THROW(renderer.SetPropertyBlock(second, -1), std::out_of_range);
}

TEST_F(RendererTest, AMaterialInstanceIsTheRenderersOwnCopy) {
    const std::shared_ptr<Material> shared = Lit();
    MeshRenderer& first = Object("First").AddComponent<MeshRenderer>(shared);
    MeshRenderer& second = Object("Second").AddComponent<MeshRenderer>(shared);
    first.GetMaterialInstance()->SetMainColor(Color::Green);
    EXPECT_EQ(first.GetMaterialInstance(), first.SharedMaterial());
    EXPECT_NE(first.SharedMaterial(), shared);
    EXPECT_EQ(second.SharedMaterial()->MainColor(), Color::White);
}

TEST_F(RendererTest, BlendShapeWeightsMoveTheDrawnVerticesInProportion) {
    auto mesh = std::make_shared<Mesh>(*Primitives::SharedMesh(PrimitiveType::Quad));
    std::vector<Vector3> lift(static_cast<std::size_t>(mesh->VertexCount()), Vector3{0.0f, 0.0f, 2.0f});
    mesh->AddBlendShapeFrame("Push", lift, {});
    SkinnedMeshRenderer& skinned = Object("Skinned").AddComponent<SkinnedMeshRenderer>();
    skinned.SetSharedMesh(mesh);
    EXPECT_EQ(skinned.DrawnMesh(), mesh.get()) << "at zero weight the shared mesh is drawn";
    EXPECT_TRUE(skinned.SetBlendShapeWeight("Push", 25.0f));
    EXPECT_FALSE(skinned.SetBlendShapeWeight("Pull", 25.0f));
    const Mesh* drawn = skinned.DrawnMesh();
    EXPECT_NEAR(drawn->Vertices()[0].z, mesh->Vertices()[0].z + 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(skinned.GetBlendShapeWeight(0), 25.0f);
    EXPECT_THROW(skinned.SetBlendShapeWeight(3, 1.0f), std::out_of_range);
}

TEST_F(RendererTest, APrimitiveObjectDrawsTheSharedMeshWithTheDefaultMaterial) {
    GameObject& cube = Primitives::CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(cube.Name(), "Cube");
    ASSERT_NE(cube.GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(cube.GetComponent<MeshFilter>()->SharedMesh(), Primitives::SharedMesh(PrimitiveType::Cube));
    ASSERT_NE(cube.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(cube.GetComponent<MeshRenderer>()->SharedMaterial(), Primitives::DefaultMaterial());
    EXPECT_EQ(cube.GetComponent<MeshRenderer>()->WorldBounds().Size(), Vec3::One);
}

} // namespace
} // namespace velmora::test
