/*
 * Draws labels containing markup and checks the coloured and styled runs, the visible text, the
 * measured size and the vertex colours that result. Most tests go through Runs or Shown, which
 * paint one label and read back the first text item. The fixture's style supplies the defaults
 * that runs without a tag must keep: white, size 20.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"

#include <algorithm>

namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIContent;
using engine::gui::GuiDrawnKind;
using engine::gui::GUIStyle;
using engine::gui::GuiTextRun;

class RichTextTest : public velmora::test::GuiTest {
protected:
    // The base SetUp comes first because it registers the loaders that LoadFont depends on.
    void SetUp() override {
        GuiTest::SetUp();
        _style.font = LoadFont("UI/Fonts/Rajdhani-SemiBold");
        _style.fontSize = 20;
        _style.normal.textColor = Color::White;
    }

    // When nothing was drawn this returns an empty list, so the caller's check on the run count
    // fails before it indexes a run.
    std::vector<GuiTextRun> Runs(const std::string& text) {
        Paint([&] { GUI::Label(Rect{0.0f, 0.0f, 800.0f, 100.0f}, GUIContent(text), _style); });
        const auto texts = Painted(GuiDrawnKind::Text);
        return texts.empty() ? std::vector<GuiTextRun>{} : texts.front().runs;
    }

    // Reads the item's text after markup has been taken out, so a tag that is still visible here
    // was treated as plain text.
    std::string Shown(const std::string& text) {
        Paint([&] { GUI::Label(Rect{0.0f, 0.0f, 800.0f, 100.0f}, GUIContent(text), _style); });
        const auto texts = Painted(GuiDrawnKind::Text);
        return texts.empty() ? std::string{} : texts.front().text;
    }

    GUIStyle _style;
};

// The tolerance lets rounded decimals match 8-bit channels: orange's green is 165 / 255 = 0.64706,
// written as 0.647 in the tests.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
    EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

TEST_F(RichTextTest, ColourTagsSplitTheTextIntoColourRuns) {
    const auto runs = Runs("<color=#ff0000>Red</color> and <color=#00ff0080>green</color>");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Red");
    ExpectColorNear(runs[0].color, Color::Red);
    EXPECT_EQ(runs[1].text, " and ");
    ExpectColorNear(runs[1].color, Color::White);
    EXPECT_EQ(runs[2].text, "green");
    // The last two hex digits are alpha: 80 is 128 in decimal, hence 128 / 255.
    ExpectColorNear(runs[2].color, Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f});
}

TEST_F(RichTextTest, TagsNestAndTheInnermostColourWins) {
    // The colour value may stand with or without quotes. Closing the inner tag brings orange back
    // for "c", not the style's white.
    const auto runs = Runs("<color=orange>a<color=\"#0000ff\">b</color>c</color>");
    ASSERT_EQ(runs.size(), 3u);
    ExpectColorNear(runs[0].color, Color{1.0f, 0.647f, 0.0f, 1.0f});
    ExpectColorNear(runs[1].color, Color::Blue);
    ExpectColorNear(runs[2].color, Color{1.0f, 0.647f, 0.0f, 1.0f});
}

TEST_F(RichTextTest, BoldItalicAndSizeTagsMarkTheirRuns) {
    const auto runs = Runs("<b>Bold</b> <i>slanted</i> <size=32>big</size>");
    // The spaces between the tagged words are runs of their own, 1 and 3, so the tagged words are
    // runs 0, 2 and 4.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].italic);
    EXPECT_TRUE(runs[2].italic);
    // This run has no size tag and keeps the style's 20.
    EXPECT_FLOAT_EQ(runs[2].fontSize, 20.0f);
    EXPECT_FLOAT_EQ(runs[4].fontSize, 32.0f);
    EXPECT_FALSE(runs[4].bold);
}

TEST_F(RichTextTest, SyntheticBoldWidensTheTextAndLargerSizesRaiseTheLine) {
    const float plain = _style.CalcSize(GUIContent("Vault")).x;
    EXPECT_GT(_style.CalcSize(GUIContent("<b>Vault</b>")).x, plain);
    // Both texts show "ab"; one glyph at 40 instead of 20 is enough to make the whole line taller.
    EXPECT_GT(_style.CalcSize(GUIContent("a<size=40>b</size>")).y, _style.CalcSize(GUIContent("ab")).y);
}

// One row of the table below: name becomes the test's name, richText is copied into the style, and
// shown is the text expected on screen.
struct LiteralCase {
    const char* name;
    const char* text;
    bool richText;
    const char* shown;
};

class LiteralMarkup : public RichTextTest, public ::testing::WithParamInterface<LiteralCase> {};

TEST_P(LiteralMarkup, TagsThatAreNotUnderstoodStandAsWritten) {
    _style.richText = GetParam().richText;
    EXPECT_EQ(Shown(GetParam().text), GetParam().shown);
}

// A rejected opening tag leaves its closing tag visible too, as BadColour shows. KnownTags is the
// counterpart, where every tag disappears.
INSTANTIATE_TEST_SUITE_P(Cases, LiteralMarkup,
                         ::testing::Values(LiteralCase{"UnknownTag", "<u>x</u>", true, "<u>x</u>"},
                                           LiteralCase{"ClosingWithoutOpening", "a</b>b", true, "a</b>b"},
                                           LiteralCase{"BadColour", "<color=#12>x</color>", true,
                                                       "<color=#12>x</color>"},
                                           LiteralCase{"LessThanSign", "1 < 2", true, "1 < 2"},
                                           LiteralCase{"MarkupOff", "<b>x</b>", false, "<b>x</b>"},
                                           LiteralCase{"KnownTags", "<b>x</b><size=3>y</size>", true, "xy"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextTest, GlyphVerticesCarryTheirRunColourTimesTheInterfaceTint) {
    auto draw = [&] {
        // The tint halves alpha: 0.5 * 255 = 127.5, stored as 128 in both colours expected below.
        GUI::setColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
        GUI::Label(Rect{0.0f, 0.0f, 800.0f, 100.0f}, GUIContent("<color=#ff0000>R</color>W"), _style);
    };
    const auto& list = Paint(draw);
    // Holds each colour once, in order of first appearance. The order matters because the
    // comparison expects the red R before the white W.
    std::vector<engine::Color32> colours;
    for (const auto& vertex : list.Vertices()) {
        if (std::find(colours.begin(), colours.end(), vertex.color) == colours.end()) {
            colours.push_back(vertex.color);
        }
    }
    EXPECT_EQ(colours, (std::vector<engine::Color32>{{255, 0, 0, 128}, {255, 255, 255, 128}}));
}

} // namespace
