#include "GuiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/TextMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;
using engine::gui::TextAnchor;
using engine::gui::TextMesh;

class TextMeshTest : public velmora::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine::SceneManager::Reset();
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        GuiTest::TearDown();
    }

    // A text mesh in the default font at 100 pixels per em and 1 cm per pixel, so an em is 1 m.
    static TextMesh& MakeText(const std::string& text, TextAnchor anchor = TextAnchor::UpperLeft) {
        TextMesh& mesh = GameObject::Create("Sign").AddComponent<TextMesh>();
        mesh.SetFontSize(100);
        mesh.SetCharacterSize(0.01f);
        mesh.SetAnchor(anchor);
        mesh.SetText(text);
        return mesh;
    }
};

TEST_F(TextMeshTest, EachVisibleGlyphIsOneQuadFacingMinusZAndSpacesAddNone) {
    ASSERT_NE(engine::gui::Font::Default(), nullptr);
    TextMesh& text = MakeText("Ab c");
    const Mesh& mesh = text.GeneratedMesh();
    ASSERT_EQ(mesh.VertexCount(), 3 * 4);
    ASSERT_EQ(mesh.Indices().size(), 3u * 6u);
    const auto& v = mesh.Vertices();
    const auto indices = mesh.GetTriangles(0);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vector3 face = glm::cross(v[indices[i + 1]] - v[indices[i]], v[indices[i + 2]] - v[indices[i]]);
        EXPECT_LT(face.z, 0.0f) << "triangle " << i / 3 << " is seen from -Z";
    }
    for (const Vector3& vertex : v) {
        EXPECT_EQ(vertex.z, 0.0f);
    }
    EXPECT_EQ(MakeText("   ").GeneratedMesh().VertexCount(), 0);
    EXPECT_EQ(MakeText("").GeneratedMesh().VertexCount(), 0);
}

TEST_F(TextMeshTest, UVsLieInsideTheAtlasAndColoursAreTheTextColour) {
    TextMesh& text = MakeText("Vault 7");
    text.SetColor(engine::Color{1.0f, 0.8f, 0.0f, 1.0f});
    const Mesh& mesh = text.GeneratedMesh();
    ASSERT_EQ(mesh.UVs().size(), static_cast<std::size_t>(mesh.VertexCount()));
    for (const engine::Vector2& uv : mesh.UVs()) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    // Each quad samples a cell of some size: its top-left and bottom-right UVs differ on both axes.
    EXPECT_NE(mesh.UVs()[0].x, mesh.UVs()[2].x);
    EXPECT_NE(mesh.UVs()[0].y, mesh.UVs()[2].y);
    ASSERT_EQ(mesh.Colors().size(), mesh.UVs().size());
    for (const engine::Color& color : mesh.Colors()) {
        EXPECT_NEAR(color.r, 1.0f, 1.0f / 255.0f);
        EXPECT_NEAR(color.g, 0.8f, 1.0f / 255.0f);
        EXPECT_NEAR(color.b, 0.0f, 1.0f / 255.0f);
    }
}

TEST_F(TextMeshTest, AnEmIsTheFontSizeTimesTheCharacterSize) {
    // DejaVu Sans's capital H is 0.73 em tall.
    TextMesh& text = MakeText("H");
    EXPECT_NEAR(text.GeneratedMesh().GetBounds().Size().y, 0.73f, 0.03f);
    text.SetCharacterSize(0.02f);
    EXPECT_NEAR(text.GeneratedMesh().GetBounds().Size().y, 1.46f, 0.06f);
}

TEST_F(TextMeshTest, BoundsGrowWithTheTextAndLinesStackDownwards) {
    const Bounds one = MakeText("Gold").GeneratedMesh().GetBounds();
    const Bounds longer = MakeText("Gold coins").GeneratedMesh().GetBounds();
    EXPECT_GT(longer.Size().x, one.Size().x);
    TextMesh& two = MakeText("Gold\nGold");
    const Bounds twoLines = two.GeneratedMesh().GetBounds();
    EXPECT_NEAR(twoLines.Size().x, one.Size().x, 0.02f);
    EXPECT_GT(twoLines.Size().y, one.Size().y * 2.0f);
    two.SetLineSpacing(2.0f);
    EXPECT_GT(two.GeneratedMesh().GetBounds().Size().y, twoLines.Size().y + 0.9f) << "one more line height of ~1.16 m";
}

struct AnchorCase {
    TextAnchor anchor;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 upper, 1 middle, 2 lower
};

class TextMeshAnchorTest : public TextMeshTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextMeshAnchorTest, TheAnchorPutsTheOriginOnThatPointOfTheBlock) {
    const AnchorCase& c = GetParam();
    const Bounds bounds = MakeText("HH", c.anchor).GeneratedMesh().GetBounds();
    const float pixel = 0.011f; // glyphs snap to whole font pixels of 1 cm
    switch (c.column) {
    case 0:
        EXPECT_GE(bounds.Min().x, -pixel);
        EXPECT_GT(bounds.Max().x, 1.0f);
        break;
    case 1:
        EXPECT_NEAR(bounds.center.x, 0.0f, 2.0f * pixel);
        break;
    default:
        EXPECT_LE(bounds.Max().x, pixel);
        EXPECT_LT(bounds.Min().x, -1.0f);
        break;
    }
    switch (c.row) {
    case 0:
        EXPECT_LE(bounds.Max().y, pixel) << "the block's top is at the origin";
        break;
    case 1:
        EXPECT_LT(bounds.Min().y, 0.0f);
        EXPECT_GT(bounds.Max().y, 0.0f);
        break;
    default:
        EXPECT_GE(bounds.Min().y, -pixel) << "the block's bottom is at the origin";
        break;
    }
}

std::string AnchorName(const ::testing::TestParamInfo<AnchorCase>& info) {
    static const char* const names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return names[static_cast<int>(info.param.anchor)];
}

INSTANTIATE_TEST_SUITE_P(
    AllAnchors, TextMeshAnchorTest,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 1, 0},
                      AnchorCase{TextAnchor::UpperRight, 2, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                      AnchorCase{TextAnchor::MiddleCenter, 1, 1}, AnchorCase{TextAnchor::MiddleRight, 2, 1},
                      AnchorCase{TextAnchor::LowerLeft, 0, 2}, AnchorCase{TextAnchor::LowerCenter, 1, 2},
                      AnchorCase{TextAnchor::LowerRight, 2, 2}),
    AnchorName);

TEST_F(TextMeshTest, ChangesAndAtlasRebuildsRebuildTheMeshButUnchangedSettingsDoNot) {
    TextMesh& text = MakeText("Vault");
    const std::uint64_t first = text.GeneratedMesh().Revision();
    text.SetText("Vault");
    EXPECT_EQ(text.GeneratedMesh().Revision(), first);
    text.SetText("Vault 12");
    EXPECT_EQ(text.GeneratedMesh().VertexCount(), 7 * 4);
    const std::uint64_t second = text.GeneratedMesh().Revision();
    EXPECT_GT(second, first);
    text.SetFontSize(50);
    const std::uint64_t third = text.GeneratedMesh().Revision();
    EXPECT_GT(third, second);
    engine::gui::Font::Default()->TextureReplaced().Raise();
    EXPECT_GT(text.GeneratedMesh().Revision(), third);
}

TEST_F(TextMeshTest, TextMeshesOfOneFontShareOneTransparentMaterialOfItsAtlas) {
    TextMesh& a = MakeText("North");
    TextMesh& b = MakeText("South");
    a.GeneratedMesh();
    b.GeneratedMesh();
    const std::shared_ptr<engine::Material> material = a.SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(b.SharedMaterial(), material);
    EXPECT_EQ(material->MainTexture(), engine::gui::Font::Default()->Texture());
    EXPECT_TRUE(material->ResolveRenderState().IsTransparent());
}

TEST_F(TextMeshTest, AnEnabledTextMeshDrawsEveryFrameAndAnEmptyOneDoesNot) {
    engine::RenderSystem::StartHeadless();
    GameObject& view = GameObject::Create("Camera");
    view.GetTransform().SetPosition(Vector3{0.0f, 0.0f, -10.0f});
    view.AddComponent<engine::Camera>();
    TextMesh& text = MakeText("Exit", TextAnchor::MiddleCenter);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().drawCalls, 1);
    text.SetText(" ");
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().drawCalls, 0);
    engine::RenderSystem::Reset();
}

TEST_F(TextMeshTest, GlyphsFaceTheReaderAndAMaterialOverrideOutlastsRebuilds) {
    TextMesh& text = MakeText("Sign");
    const engine::Mesh& mesh = text.GeneratedMesh();
    ASSERT_EQ(mesh.Normals().size(), mesh.Vertices().size());
    for (const Vector3& normal : mesh.Normals()) {
        EXPECT_EQ(normal, (Vector3{0.0f, 0.0f, -1.0f}));
    }
    auto paint = std::make_shared<engine::Material>(*text.SharedMaterial());
    text.SetMaterialOverride(paint);
    EXPECT_EQ(text.SharedMaterial(), paint);
    text.SetText("Sign board");
    text.GeneratedMesh();
    EXPECT_EQ(text.SharedMaterial(), paint);
    text.SetMaterialOverride(nullptr);
    text.SetText("Sign");
    text.GeneratedMesh();
    EXPECT_NE(text.SharedMaterial(), paint);
}

} // namespace
