/*
 * Checks that fonts load under the names the game passes in, hold the characters its languages
 * need, and turn text into glyphs and widths. Lookups go through LoadFont to a Font, whose faces
 * feed LayoutText, while painting a label fills that font's glyph atlas. The early tests ask fonts
 * and faces directly; the later ones measure laid-out text or watch the atlas count, size and
 * texture change. The atlas tests depend on their order of calls, since each expected count builds
 * on what was drawn before.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/text/FontFace.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/gui/text/TextLayout.h"

namespace {

using engine::gui::Font;
using engine::gui::LayoutText;
using engine::gui::TextLayoutSettings;

class FontTest : public velmora::test::GuiTest {
protected:
    // Sets the font and size and leaves the other layout settings at their defaults, so two
    // results differ only by text, font or size.
    static float Width(const Font& font, const std::string& text, float size = 40.0f) {
        TextLayoutSettings settings;
        settings.font = &font;
        settings.fontSize = size;
        return LayoutText(text, settings)->width;
    }
};

class InterfaceFonts : public FontTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InterfaceFonts, LoadByTheNamesTheGameUses) {
    const std::string path = std::string("UI/Fonts/") + GetParam();
    auto font = LoadFont(path);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name(), GetParam());
    EXPECT_TRUE(font->HasCharacter(U'A'));
    // A loose lower bound: line height differs between these families, so the check just rules out
    // metrics that are missing or scaled wrongly.
    EXPECT_GT(font->LineHeight(20.0f), 15.0f);
}

INSTANTIATE_TEST_SUITE_P(Resources, InterfaceFonts,
                         ::testing::Values("Rajdhani-SemiBold", "Rajdhani-Bold", "Bangers-Regular", "Oswald-Regular",
                                           "Oswald-Bold", "NotoSansSC-Regular", "NotoSansSC-Bold", "DejaVuSans"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so the hyphen has to go: "Oswald-Bold" becomes
                             // "OswaldBold". The results must also stay unique within the suite.
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(FontTest, OswaldJoinsItsCyrillicSubsetWhileTheThemeFacesAreLatinOnly) {
    auto oswald = LoadFont("UI/Fonts/Oswald-Regular");
    auto rajdhani = LoadFont("UI/Fonts/Rajdhani-SemiBold");
    auto bangers = LoadFont("UI/Fonts/Bangers-Regular");
    ASSERT_TRUE(oswald && rajdhani && bangers);
    EXPECT_GE(oswald->Faces().size(), 3u) << "latin, latin-ext and cyrillic files";
    EXPECT_TRUE(oswald->HasCharacter(U'Ж'));
    EXPECT_TRUE(oswald->HasCharacter(U'ä'));
    // HasCharacter answers for the font's own faces. The fallback test below still gets a glyph
    // for this letter out of the same font, so false here does not mean the letter cannot be
    // drawn.
    EXPECT_FALSE(rajdhani->HasCharacter(U'Ж'));
    EXPECT_FALSE(bangers->HasCharacter(U'Ж'));
    EXPECT_TRUE(rajdhani->HasCharacter(U'ß'));
}

TEST_F(FontTest, TheChineseFontIsTheSimplifiedChineseFaceOfTheCollection) {
    auto regular = LoadFont("UI/Fonts/NotoSansSC-Regular");
    auto bold = LoadFont("UI/Fonts/NotoSansSC-Bold");
    ASSERT_TRUE(regular && bold);
    // The first face identifies the font, so this fails if another regional face of the collection
    // is picked, even one that has the same characters.
    EXPECT_EQ(regular->Faces().front()->FamilyName(), "Noto Sans CJK SC");
    EXPECT_EQ(bold->Faces().front()->FamilyName(), "Noto Sans CJK SC");
    EXPECT_TRUE(bold->Faces().front()->IsBold());
    EXPECT_TRUE(regular->HasCharacter(U'简'));
}

TEST_F(FontTest, CharactersAFontLacksAreDrawnFromTheFallbackFonts) {
    auto rajdhani = LoadFont("UI/Fonts/Rajdhani-SemiBold");
    ASSERT_NE(rajdhani, nullptr);
    TextLayoutSettings settings;
    settings.font = rajdhani.get();
    settings.fontSize = 20.0f;
    // Three code points of one, two and three UTF-8 bytes: the expected three glyphs show that
    // layout steps by character and not by byte.
    const auto layout = LayoutText("AЖ中", settings);
    ASSERT_EQ(layout->glyphs.size(), 3u);
    EXPECT_EQ(layout->glyphs[0].face, rajdhani->Faces().front().get());
    EXPECT_EQ(layout->glyphs[1].face->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(layout->glyphs[2].face->FamilyName(), "Noto Sans CJK SC");
    // Glyph index 0 is a font's "missing character" box, so a non-zero index shows that the
    // fallback face really has the letter.
    EXPECT_NE(layout->glyphs[1].glyph, 0u);
    EXPECT_NE(layout->glyphs[2].glyph, 0u);
}

TEST_F(FontTest, KerningPairsSitCloserThanTheirLettersApart) {
    for (const char* path : {"UI/Fonts/Bangers-Regular", "UI/Fonts/Oswald-Regular", "UI/Fonts/DejaVuSans"}) {
        auto font = LoadFont(path);
        ASSERT_NE(font, nullptr);
        // Single letters have no neighbour to kern against, so their sum is the unkerned width.
        // The comparison is strict because equal widths would mean that the pair adjustment was
        // not applied.
        EXPECT_LT(Width(*font, "AV"), Width(*font, "A") + Width(*font, "V")) << path;
    }
}

TEST_F(FontTest, MeasuredWidthsScaleExactlyWithTheSize) {
    auto font = LoadFont("UI/Fonts/Rajdhani-Bold");
    ASSERT_NE(font, nullptr);
    // Advances rounded to whole pixels at 19 and at 38 would not double exactly, so the small
    // tolerance also guards against rounding at layout time.
    EXPECT_NEAR(Width(*font, "Vault Plush", 38.0f), 2.0f * Width(*font, "Vault Plush", 19.0f), 1e-3f);
}

TEST_F(FontTest, GlyphsEnterTheAtlasTheFirstTimeTheyAreDrawnOnly) {
    auto font = LoadFont("UI/Fonts/NotoSansSC-Regular");
    ASSERT_NE(font, nullptr);
    engine::gui::GUIStyle style;
    style.font = font;
    style.fontSize = 24;
    std::string text = "简体中文";
    // The lambda holds text by reference, so assigning a new string below changes what the next
    // Paint draws.
    auto draw = [&] { engine::gui::GUI::Label(engine::Rect{0.0f, 0.0f, 400.0f, 40.0f}, text, style); };
    EXPECT_EQ(font->Atlas().Count(), 0u);
    Paint(draw);
    // Four different characters give four entries. Painting them again adds none, and the two new
    // characters drawn later bring the count to 4 + 2 = 6.
    EXPECT_EQ(font->Atlas().Count(), 4u);
    Paint(draw);
    EXPECT_EQ(font->Atlas().Count(), 4u);
    text = "设置";
    Paint(draw);
    EXPECT_EQ(font->Atlas().Count(), 6u);
}

TEST_F(FontTest, AGrownAtlasKeepsEveryGlyphWhereItWas) {
    auto font = LoadFont("UI/Fonts/NotoSansSC-Regular");
    ASSERT_NE(font, nullptr);
    engine::gui::GlyphAtlas& atlas = font->Atlas();
    const auto& face = *font->Faces().front();
    // Taken as a copy, so that the position is kept for comparison while later calls add glyphs
    // and grow the atlas.
    const engine::gui::AtlasGlyph first = *atlas.Glyph(face, face.GlyphIndex(U'中'), 64 * 64, false, false);
    const auto firstTexture = atlas.Texture();
    // Walks up the code points until a request makes the atlas leave its starting width of 512.
    // The null check ends the test if a glyph cannot be placed.
    for (char32_t c = U'一'; atlas.Width() == 512; ++c) {
        ASSERT_NE(atlas.Glyph(face, face.GlyphIndex(c), 64 * 64, false, false), nullptr);
    }
    EXPECT_EQ(atlas.Width(), 1024);
    EXPECT_NE(atlas.Texture(), firstTexture) << "a grown atlas is a new texture; the old one still draws old geometry";
    // The key must match the first request exactly (face, glyph, size and both flags), otherwise
    // this would add a new entry instead of finding the old one.
    const engine::gui::AtlasGlyph* again = atlas.Glyph(face, face.GlyphIndex(U'中'), 64 * 64, false, false);
    EXPECT_EQ(again->x, first.x);
    EXPECT_EQ(again->y, first.y);
}

} // namespace
