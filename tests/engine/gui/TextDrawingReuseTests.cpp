/*
 * Draws a label, changes something, draws it again and compares the result vertex by vertex with a
 * draw made after the layout cache was emptied. The changes are a cleared atlas, a grown atlas, or
 * one property of the style or placement. The order of calls matters: Drawn has to run before
 * DrawnAfresh, which throws away the kept layout that the test is about. The last test instead
 * compares two copies of one text within a single pass.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/text/FontFace.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/TextLayout.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace velmora {
namespace {

using engine::gui::GuiVertex;

// Texts keep their glyph cells and quads between draws; whatever changed in between, a text must draw exactly as
// a freshly laid-out copy of it does.
class TextDrawingReuseTest : public test::GuiTest {
protected:
    // What DrawLook applies besides the style. Tests change these members between draws, and both
    // Drawn and DrawnAfresh then use the changed values.
    struct Look {
        engine::Rect rect{40.0f, 30.0f, 300.0f, 40.0f};
        engine::Color tint = engine::Color::White;
        engine::Matrix4x4 matrix{1.0f};
        std::string text = "Tresor öffnen";
    };

    // LoadFont needs the loaders registered by the base SetUp. A missing font only records a
    // failure there, so each test asserts on font before it draws.
    void SetUp() override {
        GuiTest::SetUp();
        font = LoadFont("UI/Fonts/Rajdhani-SemiBold");
        style.font = font;
        style.fontSize = 22;
    }

    // Paint calls this for Layout and again for Repaint, so matrix and tint are set the same way
    // in both passes.
    void DrawLook() {
        engine::gui::GUI::setMatrix(look.matrix);
        engine::gui::GUI::setColor(look.tint);
        engine::gui::GUI::Label(look.rect, look.text, style);
    }

    // Returns a copy of the vertices. Paint hands out a reference to a list that its next call
    // clears, so a result kept as "before" would otherwise be overwritten.
    std::vector<GuiVertex> Drawn() {
        return Paint([this] { DrawLook(); }).Vertices();
    }

    // The same look laid out anew: nothing kept from earlier draws (the atlas keeps its glyphs).
    std::vector<GuiVertex> DrawnAfresh() {
        engine::gui::ClearTextLayoutCache();
        return Drawn();
    }

    // Puts a glyph into the font's atlas without drawing any text. The atlas takes sizes in 64ths
    // of a pixel, so 90 becomes 5760. A null result means there was no room, which the filling
    // loop below waits for.
    const engine::gui::AtlasGlyph* Rasterise(char32_t c, int pixels) {
        const engine::gui::FontFace& face = *font->Faces().front();
        return font->Atlas().Glyph(face, face.GlyphIndex(c), pixels * 64, false, false);
    }

    // Compares exactly, with no tolerance. The sizes are asserted first because the loop indexes
    // both lists; that assertion leaves only this helper, and the calling test goes on.
    static void ExpectSameVertices(const std::vector<GuiVertex>& actual, const std::vector<GuiVertex>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].position, expected[i].position) << "vertex " << i;
            EXPECT_EQ(actual[i].uv, expected[i].uv) << "vertex " << i;
            EXPECT_EQ(actual[i].color, expected[i].color) << "vertex " << i;
        }
    }

    std::shared_ptr<engine::gui::Font> font;
    engine::gui::GUIStyle style;
    Look look;
};

TEST_F(TextDrawingReuseTest, ATextDrawnAfterItsAtlasWasClearedUsesItsGlyphsNewPlaces) {
    ASSERT_NE(font, nullptr);
    const std::vector<GuiVertex> before = Drawn();
    ASSERT_FALSE(before.empty());
    // Large letters at ever larger sizes until the largest atlas has no room left.
    for (int i = 0; Rasterise(U'A' + static_cast<char32_t>(i % 26), 300 + 9 * (i / 26)) != nullptr; ++i) {
        // The letter cycles with i % 26 and the size grows by 9 after each alphabet: i = 25 is Z
        // at 300 and i = 26 is A at 309. Each step therefore asks for a new glyph, and this limit
        // ends the loop if the atlas never reports itself full.
        ASSERT_LT(i, 4000) << "the atlas never filled";
    }
    // The text's layout is still cached at this point, while the places it refers to have just
    // been given up.
    ASSERT_TRUE(font->Atlas().ClearIfFull());
    // Other glyphs take the first places of the cleared atlas, so the text's glyphs land elsewhere.
    for (char32_t c = U'K'; c <= U'Z'; ++c) {
        // Sixteen letters at a size the text does not use, so none of them can stand in for its
        // own glyphs.
        ASSERT_NE(Rasterise(c, 90), nullptr);
    }
    const std::vector<GuiVertex> after = Drawn();
    // "after" was drawn with the old layout still cached; only now does DrawnAfresh drop it to
    // give the reference.
    ExpectSameVertices(after, DrawnAfresh());
    // Without this check the test could pass with outdated coordinates, if the glyph had happened
    // to return to its old place.
    EXPECT_NE(after.front().uv, before.front().uv) << "the cleared atlas holds the glyph somewhere new";
}

TEST_F(TextDrawingReuseTest, ATextDrawnAfterItsAtlasGrewSamplesTheGrownTexture) {
    ASSERT_NE(font, nullptr);
    const std::vector<GuiVertex> before = Drawn();
    const int width = font->Atlas().Width();
    // Each size is a new glyph that takes more room, until the atlas has to widen. The assertion
    // inside stops the test if a glyph finds no place first.
    for (int pixels = 120; font->Atlas().Width() == width; ++pixels) {
        ASSERT_NE(Rasterise(U'M', pixels), nullptr);
    }
    const std::vector<GuiVertex> after = Drawn();
    ExpectSameVertices(after, DrawnAfresh());
    // A coordinate is the texel divided by the width, so doubling the width halves it: texel 64
    // goes from 64 / 512 = 0.125 to 64 / 1024 = 0.0625.
    EXPECT_EQ(after[1].uv.x * 2.0f, before[1].uv.x) << "the glyph stays at its texel in a texture twice as wide";
    // Matching vertices do not show which texture they sample, so the last draw command is checked
    // for the atlas's current one.
    EXPECT_EQ(_painted.Commands().back().texture, font->Atlas().Texture());
}

// One named change, applied through references to the fixture's own style, rectangle, tint and
// matrix between the first and second draw.
struct Change {
    const char* what;
    std::function<void(engine::gui::GUIStyle&, engine::Rect&, engine::Color&, engine::Matrix4x4&)> apply;
};

class TextDrawingChangeTest : public TextDrawingReuseTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TextDrawingChangeTest, ATextDrawsWithWhatChangedSinceItsLastDraw) {
    ASSERT_NE(font, nullptr);
    const std::vector<GuiVertex> before = Drawn();
    GetParam().apply(style, look.rect, look.tint, look.matrix);
    const std::vector<GuiVertex> after = Drawn();
    ExpectSameVertices(after, DrawnAfresh());
    ASSERT_FALSE(after.empty());
    // Comparing the vertex count and the first vertex is enough, since each change in the table
    // resizes, moves or recolours the first glyph.
    const bool unchanged = after.size() == before.size() && after.front().position == before.front().position &&
                           after.front().uv == before.front().uv && after.front().color == before.front().color;
    // If the change had no visible effect, an outdated layout would also match the fresh one and
    // the comparison above would prove nothing.
    EXPECT_FALSE(unchanged) << "the change shows in the drawn glyphs";
}

// Each lambda names only the argument it changes, so a failure points to a single property. The
// strings become test names and must be unique, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, TextDrawingChangeTest,
    ::testing::Values(Change{"FontSize", [](auto& style, auto&, auto&, auto&) { style.fontSize = 30; }},
                      Change{"Bold",
                             [](auto& style, auto&, auto&, auto&) { style.fontStyle = engine::gui::FontStyle::Bold; }},
                      Change{"TextColour",
                             [](auto& style, auto&, auto&, auto&) {
                                 style.normal.textColor = engine::Color{1.0f, 0.8f, 0.2f, 1.0f};
                             }},
                      Change{"Tint",
                             [](auto&, auto&, auto& tint, auto&) {
                                 tint = engine::Color{0.5f, 0.5f, 1.0f, 0.5f};
                             }},
                      Change{"Alignment", [](auto& style, auto&, auto&,
                                             auto&) { style.alignment = engine::gui::TextAnchor::MiddleRight; }},
                      Change{"HalfAPixelAlong", [](auto&, auto& rect, auto&, auto&) { rect.x += 0.5f; }},
                      Change{"MatrixScale",
                             [](auto&, auto&, auto&, auto& matrix) {
                                 // Built from the identity, not from the current matrix, so the
                                 // scale is the whole transform.
                                 matrix = glm::scale(engine::Matrix4x4{1.0f}, engine::Vector3{1.5f, 1.5f, 1.0f});
                             }},
                      Change{"MatrixMove",
                             [](auto&, auto&, auto&, auto& matrix) {
                                 matrix = glm::translate(engine::Matrix4x4{1.0f}, engine::Vector3{12.25f, 3.0f, 0.0f});
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

TEST_F(TextDrawingReuseTest, OneTextDrawnInTwoPlacesInOnePassDrawsAtBoth) {
    ASSERT_NE(font, nullptr);
    const auto draw = [this] {
        engine::gui::GUI::Label(engine::Rect{40.0f, 30.0f, 300.0f, 40.0f}, look.text, style);
        engine::gui::GUI::Label(engine::Rect{140.0f, 70.0f, 300.0f, 40.0f}, look.text, style);
    };
    // The second frame repeats the draw with whatever the first one kept, so the text has to land
    // in both places from reused data too.
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<GuiVertex> vertices = Paint(draw).Vertices();
        ASSERT_EQ(vertices.size() % 2, 0u);
        // Both labels show the same text, so the first half of the vertices belongs to the first
        // label and the rest to the second.
        const std::size_t half = vertices.size() / 2;
        for (std::size_t i = 0; i < half; ++i) {
            // The offset is the difference between the rectangles: 140 - 40 = 100 across and 70 -
            // 30 = 40 down. The texture coordinates must not differ, because both copies use the
            // same glyph cells.
            EXPECT_EQ(vertices[half + i].position, (vertices[i].position + engine::Vector2{100.0f, 40.0f}));
            EXPECT_EQ(vertices[half + i].uv, vertices[i].uv);
        }
    }
}

} // namespace
} // namespace velmora
