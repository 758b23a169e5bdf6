/*
 * Checks the shapes, colours and child objects of the touch controls by reading the meshes they
 * build, without drawing them. Node supplies a centred rectangle on a canvas of known scale, a
 * graphic is added to it, and BuiltMesh returns the vertices to inspect. Many checks rely on fixed
 * vertex positions within a mesh, so a change in the order of plates, bands or strokes breaks them
 * even if the picture looks the same. Flags are plain fields: they are set before the first build,
 * or followed by SetVerticesDirty as RimTop does.
 */
#include "input/touch/art/MobileControlArt.h"
#include "input/touch/art/VaultControlGlyph.h"
#include "input/touch/art/VaultControlGraphic.h"
#include "input/touch/art/VaultRadialGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/CanvasScaler.h"
#include "engine/gui/canvas/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::test {
namespace {

using engine::gui::RectTransform;

/// A node of `size` units centred on an overlay canvas drawn at `pixelsPerUnit` screen pixels per unit.
class MobileControlArtTest : public ::testing::Test {
protected:
    // Node creates objects in the shared scene, so it is emptied before and after each test.
    void SetUp() override { engine::SceneManager::Reset(); }
    void TearDown() override { engine::SceneManager::Reset(); }

    static RectTransform& Node(engine::Vector2 size, float pixelsPerUnit = 1.0f) {
        engine::GameObject& root = engine::GameObject::Create("Canvas");
        root.AddComponent<engine::gui::Canvas>();
        auto& scaler = root.AddComponent<engine::gui::CanvasScaler>();
        // With a constant pixel size the scale factor alone decides the pixels per unit, whatever
        // the screen measures.
        scaler.SetUiScaleMode(engine::gui::CanvasScaler::ScaleMode::ConstantPixelSize);
        scaler.SetScaleFactor(pixelsPerUnit);
        RectTransform& node = RectTransform::Of(root.CreateChild("Node"));
        // Centred anchors make the size delta the node's real size, and its mesh runs from minus
        // half to plus half of it.
        node.SetAnchors({0.5f, 0.5f});
        node.SetSizeDelta(size);
        return node;
    }

    /// The mesh's vertex colour of the rim plate's top-left perimeter point (the second plate's sixth vertex).
    static engine::Color32 RimTop(VaultControlGraphic& plate) {
        // The tests change fields directly, so the mesh has to be marked as out of date or the
        // colours of the last build could be read.
        plate.SetVerticesDirty();
        return plate.BuiltMesh().vertices.at(9 + 6).color;
    }
};

TEST_F(MobileControlArtTest, MeshesHaveTheirBudgetedVertexCounts) {
    // A plate has 9 vertices, a centre and 8 perimeter points. Four stacked plates make 36, and a
    // badge has three, which makes 27.
    VaultControlGraphic& plate = Node({100.0f, 100.0f}).GetGameObject().AddComponent<VaultControlGraphic>();
    EXPECT_EQ(plate.BuiltMesh().vertices.size(), 36u);
    VaultControlGraphic& badge = Node({25.0f, 23.0f}).GetGameObject().AddComponent<VaultControlGraphic>();
    badge.badge = true;
    EXPECT_EQ(badge.BuiltMesh().vertices.size(), 27u);
    VaultRadialGraphic& disc = Node({92.0f, 92.0f}).GetGameObject().AddComponent<VaultRadialGraphic>();
    // A band of the disc or ring takes 512 vertices. The filled disc has two bands, and the
    // outline has a third for its soft inner edge, which gives 1536.
    EXPECT_EQ(disc.BuiltMesh().vertices.size(), 1024u);
    VaultRadialGraphic& ring = Node({224.0f, 224.0f}).GetGameObject().AddComponent<VaultRadialGraphic>();
    ring.outline = true;
    EXPECT_EQ(ring.BuiltMesh().vertices.size(), 1536u);
    VaultControlGlyph& glyph = Node({34.0f, 34.0f}).GetGameObject().AddComponent<VaultControlGlyph>();
    glyph.symbol = "NextTool";
    // This symbol consists of two strokes, each a quad of four vertices.
    EXPECT_EQ(glyph.BuiltMesh().vertices.size(), 2u * 4u);
}

TEST_F(MobileControlArtTest, AnEightUnitPlateCutsItsCornersByAQuarterOfItsHeight) {
    VaultControlGraphic& plate = Node({100.0f, 8.0f}).GetGameObject().AddComponent<VaultControlGraphic>();
    const auto& vertices = plate.BuiltMesh().vertices;
    // The rim plate (second of four) starts at vertex 9: its centre, then (x + c, y) and (x + w - c, y).
    const float left = vertices.at(9 + 1).position.x;
    // The cut is 8 / 4 = 2 units, so the first perimeter point lies at -50 + 2 = -48.
    EXPECT_FLOAT_EQ(left, -50.0f + 2.0f);
}

TEST_F(MobileControlArtTest, GlyphLinesAreWholePixelsWideAndAtLeastTwo) {
    const struct {
        float pixelsPerUnit;
        float pixels;
    } cases[] = {{3.0f, 7.0f}, {0.5f, 2.0f}};
    // At 3 pixels per unit a line is 7 pixels, or about 2.33 units, wide. At 0.5 it would become
    // too thin, so the minimum of 2 pixels applies, which is 4 units.
    for (const auto& c : cases) {
        VaultControlGlyph& glyph =
            Node({40.0f, 40.0f}, c.pixelsPerUnit).GetGameObject().AddComponent<VaultControlGlyph>();
        glyph.symbol = "Jump";
        // The first stroke is vertical, so its quad's width runs along x.
        const auto& vertices = glyph.BuiltMesh().vertices;
        const float width = std::abs(vertices.at(1).position.x - vertices.at(0).position.x);
        // Mesh positions are in canvas units, so the width is scaled back to pixels before
        // comparing.
        EXPECT_NEAR(width * c.pixelsPerUnit, c.pixels, 1e-3f) << c.pixelsPerUnit << " pixels per unit";
    }
}

// The flags are never cleared, so each step adds one to those already set and the new colour shows
// which flag wins. At the end all four are set and the rim still shows the invalid colour.
TEST_F(MobileControlArtTest, TheRimTellsInvalidOverSelectedOverPrimary) {
    VaultControlGraphic& plate = Node({100.0f, 100.0f}).GetGameObject().AddComponent<VaultControlGraphic>();
    // The expected colours go through the same conversion to bytes as a mesh colour, so rounding
    // cannot make them differ.
    const auto rgb = [](float r, float g, float b) { return engine::Color32::FromColor(engine::Color{r, g, b, 1.0f}); };
    EXPECT_EQ(RimTop(plate), rgb(0.58f, 0.48f, 0.28f));
    plate.primary = true;
    EXPECT_EQ(RimTop(plate), rgb(0.88f, 0.73f, 0.35f));
    plate.selected = true;
    EXPECT_EQ(RimTop(plate), rgb(0.38f, 0.87f, 0.77f));
    plate.invalid = true;
    plate.pressed = true;
    EXPECT_EQ(RimTop(plate), rgb(0.95f, 0.32f, 0.22f));
}

TEST_F(MobileControlArtTest, ARingThickerThanItsRadiusIsAFilledDisc) {
    VaultRadialGraphic& ring = Node({20.0f, 20.0f}).GetGameObject().AddComponent<VaultRadialGraphic>();
    ring.outline = true;
    // The radius is 20 / 2 = 10, so a thickness of 15 would put the inner edge at -5. It has to
    // stop at 0, or the band would turn inside out.
    ring.thickness = 15.0f;
    const auto& vertices = ring.BuiltMesh().vertices;
    ASSERT_EQ(vertices.size(), 1536u);
    // The first band's inner vertex sits on the centre; the inner soft band has zero width.
    EXPECT_FLOAT_EQ(vertices.at(0).position.x, 0.0f);
    EXPECT_FLOAT_EQ(vertices.at(0).position.y, 0.0f);
    // Two bands of 512 vertices come first, so index 1024 starts the soft inner band.
    const engine::gui::UIVertex& innerEdge = vertices.at(1024);
    const engine::gui::UIVertex& innerEdgeOuter = vertices.at(1025);
    // Equal positions mean the band has no width. The vertices remain, so the count is the same
    // for any thickness.
    EXPECT_EQ(innerEdge.position, innerEdgeOuter.position);
}

TEST_F(MobileControlArtTest, APrimaryButtonHasALargerSymbolAndLabel) {
    RectTransform& node = Node({148.0f, 148.0f});
    VaultControlGraphic& plate = MobileControlArt::Button(node, "Primary", "使用", nullptr, false);
    EXPECT_TRUE(plate.primary);
    EXPECT_TRUE(plate.RaycastTarget());
    const engine::GameObject* icon = node.GetGameObject().FindChild("Engraved icon");
    ASSERT_NE(icon, nullptr);
    // The const_cast is needed because Of takes a mutable object while the pointer was declared
    // const.
    EXPECT_EQ(RectTransform::Of(const_cast<engine::GameObject&>(*icon)).SizeDelta(), (engine::Vector2{46.0f, 46.0f}));
    RectTransform& interact = Node({104.0f, 104.0f});
    MobileControlArt::Button(interact, "Interact", "存钱", nullptr, false);
    // The Interact control gets an extra child that the test finds by name, so renaming it breaks
    // this check.
    EXPECT_NE(interact.GetGameObject().FindChild("E key"), nullptr);
}

} // namespace
} // namespace velmora::test
