/*
 * Tests how a style measures, wraps, aligns and paints, and that its measurements agree with what
 * is drawn. Sizes from CalcSize and CalcHeight include the padding, while the painted text
 * rectangle does not, so the comparisons subtract it. TextStyle builds the common style and Lines
 * exposes the wrapped lines; the wrapping tests choose a width from measured or known text so that
 * the break falls in a definite place. The last tests leave text aside and check the choice of a
 * state face and the geometry of a stretched background.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/text/TextLayout.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIContent;
using engine::gui::GuiDrawnKind;
using engine::gui::GUIStyle;

class GuiStyleTest : public velmora::test::GuiTest {
protected:
    GUIStyle TextStyle(const std::string& font, int size) {
        GUIStyle style;
        style.font = LoadFont(font);
        style.fontSize = size;
        style.wordWrap = true;
        // Left 6, right 4, top 3, bottom 5: all different, so that mixed-up sides show in the
        // results. Together that is 10 across and 8 down, the numbers used in the tests below.
        style.padding = engine::gui::RectOffset(6, 4, 3, 5);
        style.alignment = engine::gui::TextAnchor::UpperLeft;
        return style;
    }

    // Takes the outer width, as CalcSize returns it, and removes the horizontal padding before
    // laying out, so a measured width can be passed straight in.
    std::vector<std::string> Lines(const GUIStyle& style, const std::string& text, float width) {
        std::vector<std::string> lines;
        for (const auto& line : style.Layout(text, width - static_cast<float>(style.padding.Horizontal()))->lines) {
            lines.push_back(line.text);
        }
        return lines;
    }
};

// A text sample with a font that has its script.
struct WrappedCase {
    const char* name;
    const char* font;
    const char* text;
};

class WrappedText : public GuiStyleTest, public ::testing::WithParamInterface<WrappedCase> {};

TEST_P(WrappedText, CalcHeightEqualsTheHeightDrawnAndCalcSizeTheWidthDrawn) {
    const WrappedCase& sample = GetParam();
    GUIStyle style = TextStyle(sample.font, 19);
    ASSERT_NE(style.font, nullptr);
    const GUIContent content(sample.text);
    const float height = style.CalcHeight(content, 240.0f);
    EXPECT_GT(height, 2.0f * style.font->LineHeight(19.0f)) << "the sample wraps to three lines or more";
    // The label gets exactly the height calculated for the same width of 240, so drawing has to
    // wrap the text as measuring did.
    Paint([&] { GUI::Label(Rect{10.0f, 20.0f, 240.0f, height}, content, style); });
    const auto texts = Painted(GuiDrawnKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // Padding takes 8 off the height, and the text starts at 20 + 3 = 23. Its width may reach at
    // most 240 - 10 = 230.
    EXPECT_NEAR(texts[0].rect.height, height - static_cast<float>(style.padding.Vertical()), 1e-3f);
    EXPECT_NEAR(texts[0].rect.y, 20.0f + static_cast<float>(style.padding.top), 1e-3f);
    EXPECT_LE(texts[0].rect.width, 240.0f - static_cast<float>(style.padding.Horizontal()) + 1e-3f);

    // The second half covers unwrapped text: a label of exactly the measured size must give the
    // text its full width and height.
    style.wordWrap = false;
    const engine::Vector2 size = style.CalcSize(GUIContent("One line"));
    Paint([&] { GUI::Label(Rect{0.0f, 0.0f, size.x, size.y}, GUIContent("One line"), style); });
    const auto line = Painted(GuiDrawnKind::Text);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0].rect.width, size.x - static_cast<float>(style.padding.Horizontal()), 1e-3f);
    EXPECT_NEAR(line[0].rect.height, size.y - static_cast<float>(style.padding.Vertical()), 1e-3f);
}

// The first three samples break at spaces. The Chinese one has none, so it has to break between
// characters, which takes a different rule to reach the same agreement of heights.
INSTANTIATE_TEST_SUITE_P(
    Languages, WrappedText,
    ::testing::Values(WrappedCase{"English", "UI/Fonts/Rajdhani-SemiBold",
                                  "Collected coins earn skill points on a fixed coin-threshold table."},
                      WrappedCase{"German", "UI/Fonts/Rajdhani-SemiBold",
                                  "Gesammelte Münzen bringen Fähigkeitspunkte nach einer festen Schwellentabelle."},
                      WrappedCase{"Russian", "UI/Fonts/Oswald-Regular",
                                  "Собранные монеты приносят очки навыков по фиксированной таблице порогов."},
                      WrappedCase{"Chinese", "UI/Fonts/NotoSansSC-Regular",
                                  "收集的金币会按照固定的金币门槛表获得技能点，用来学习熟练度。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiStyleTest, WordsWrapAtSpacesAndTheSwallowedSpaceTakesNoRoom) {
    GUIStyle style = TextStyle("UI/Fonts/DejaVuSans", 20);
    const float one = style.CalcSize(GUIContent("alpha beta")).x;
    // The width is exactly that of "alpha beta", so a counted space after "beta" would overflow
    // and push that word down. The space appears in neither line.
    EXPECT_EQ(Lines(style, "alpha beta gamma", one), (std::vector<std::string>{"alpha beta", "gamma"}));
}

TEST_F(GuiStyleTest, AWordLongerThanTheLineBreaksWhereItOverflows) {
    GUIStyle style = TextStyle("UI/Fonts/DejaVuSans", 20);
    const auto lines = Lines(style, "Kettenfahrzeugbeschleunigung", 120.0f);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& line : lines) {
        joined += line;
    }
    // Joining the pieces must give back the word: breaking loses no letter and inserts no hyphen.
    EXPECT_EQ(joined, "Kettenfahrzeugbeschleunigung");
}

TEST_F(GuiStyleTest, ChineseWrapsBetweenCharactersButNeverBeforeClosingPunctuation) {
    GUIStyle style = TextStyle("UI/Fonts/NotoSansSC-Regular", 20);
    // Eight characters fit a line of 8 x 20 units (plus padding); the ninth is a comma, which may not start the
    // next line, so the eighth character goes down with it.
    const float width = 8.0f * 20.0f + static_cast<float>(style.padding.Horizontal()) + 1.0f;
    const auto lines = Lines(style, "收集的金币会按照，固定的金币门槛表获得。", width);
    ASSERT_GE(lines.size(), 2u);
    // Checks all lines and not just the first, so the full stop at the end is covered too.
    for (const auto& line : lines) {
        EXPECT_FALSE(line.starts_with("，") || line.starts_with("。")) << line;
    }
    // Seven characters, although the width has room for eight plus one unit to spare.
    EXPECT_EQ(lines[0], "收集的金币会按");
}

TEST_F(GuiStyleTest, ExplicitLineBreaksAlwaysBreak) {
    GUIStyle style = TextStyle("UI/Fonts/Oswald-Regular", 18);
    // With wrapping off and a very wide line, the newline is the one thing left that can cause a
    // break.
    style.wordWrap = false;
    EXPECT_EQ(Lines(style, "Вверх\nВниз", 1000.0f), (std::vector<std::string>{"Вверх", "Вниз"}));
    // Two lines are exactly two line heights, with no extra spacing between or after them.
    EXPECT_NEAR(style.CalcSize(GUIContent("a\nb")).y - static_cast<float>(style.padding.Vertical()),
                2.0f * style.font->LineHeight(18.0f), 1e-3f);
}

TEST_F(GuiStyleTest, AlignmentPlacesTheTextInsideThePaddedRectangle) {
    GUIStyle style = TextStyle("UI/Fonts/Rajdhani-SemiBold", 20);
    style.wordWrap = false;
    style.alignment = engine::gui::TextAnchor::MiddleCenter;
    const engine::Vector2 size = style.CalcSize(GUIContent("Play"));
    const Rect button{100.0f, 100.0f, 300.0f, 60.0f};
    Paint([&] { GUI::Label(button, GUIContent("Play"), style); });
    const auto text = Painted(GuiDrawnKind::Text).at(0);
    const float innerWidth = 300.0f - static_cast<float>(style.padding.Horizontal());
    const float innerHeight = 60.0f - static_cast<float>(style.padding.Vertical());
    // 106 is the button's left edge plus the left padding, and size.x - 10 is the bare text width.
    // Text 40 wide would start at 106 + (290 - 40) / 2 = 231. The unequal padding puts the centre
    // at 251, not at the button's own 250.
    EXPECT_NEAR(text.rect.x, 106.0f + (innerWidth - (size.x - 10.0f)) * 0.5f, 1e-3f);
    EXPECT_NEAR(text.rect.y, 103.0f + (innerHeight - (size.y - 8.0f)) * 0.5f, 1e-3f);
}

TEST_F(GuiStyleTest, FixedSizesOverrideTheMeasurement) {
    GUIStyle style = TextStyle("UI/Fonts/DejaVuSans", 20);
    style.fixedWidth = 28.0f;
    style.fixedHeight = 8.0f;
    // Fixed sizes are returned as they are, with no padding added and no minimum from the text: 8
    // is less than one line at size 20, and the width of 3 passed below has no effect.
    EXPECT_EQ(style.CalcSize(GUIContent("anything")), (engine::Vector2{28.0f, 8.0f}));
    EXPECT_EQ(style.CalcHeight(GUIContent("anything at all"), 3.0f), 8.0f);
}

TEST_F(GuiStyleTest, TheFacePriorityIsPressedThenFocusedThenHoverThenNormal) {
    // A state counts only if it has a background, so the three special states share this one. The
    // text colours tell them apart.
    auto face = std::make_shared<engine::Texture2D>(4, 4);
    GUIStyle style;
    style.normal.textColor = engine::Color::Red;
    style.hover = {face, engine::Color::Green};
    style.active = {face, engine::Color::Blue};
    style.focused = {face, engine::Color::Yellow};
    EXPECT_EQ(style.StateFor(false, false, false, false).textColor, engine::Color::Red);
    EXPECT_EQ(style.StateFor(true, false, false, false).textColor, engine::Color::Green);
    // In these calls the first argument is the pointer being over the control, the second is
    // pressed and the fourth is focused. Focus wins over hover here, and the next check adds the
    // press, which wins over both.
    EXPECT_EQ(style.StateFor(true, false, false, true).textColor, engine::Color::Yellow);
    EXPECT_EQ(style.StateFor(true, true, false, true).textColor, engine::Color::Blue);
    EXPECT_EQ(style.StateFor(false, true, false, false).textColor, engine::Color::Red) << "pressed but not over it";
    style.hover.background.reset();
    EXPECT_EQ(style.StateFor(true, false, false, false).textColor, engine::Color::Red)
        << "a face without a background falls back";
}

TEST_F(GuiStyleTest, BackgroundsAreDrawnNineSliceWithTheBorderKeptAtItsSize) {
    auto face = std::make_shared<engine::Texture2D>(32, 32);
    GUIStyle style;
    style.normal.background = face;
    // Leaves 32 - 28 = 4 texels in the middle of the texture to be stretched over the 172 x 32
    // units inside the border.
    style.border = engine::gui::RectOffset::All(14);
    const auto& list = Paint([&] { style.Draw(Rect{0.0f, 0.0f, 200.0f, 60.0f}, false, false, false, false); });
    ASSERT_EQ(list.Vertices().size(), 36u) << "nine quads";
    // The top-left quad spans the border's 14 units and samples the texture's top-left 14 texels.
    EXPECT_EQ(list.Vertices()[2].position, (engine::Vector2{14.0f, 14.0f}));
    // Texture v runs upwards while GUI y runs downwards, so 14 texels from the top is 1 - 14 / 32
    // = 0.5625.
    EXPECT_NEAR(list.Vertices()[2].uv.x, 14.0f / 32.0f, 1e-6f);
    EXPECT_NEAR(list.Vertices()[2].uv.y, 1.0f - 14.0f / 32.0f, 1e-6f);
    // Each quad has four vertices, and index 2 is its bottom-right corner. Index 34 is 8 x 4 + 2,
    // the same corner of the ninth quad, so it must meet the rectangle's far corner.
    EXPECT_EQ(list.Vertices()[34].position, (engine::Vector2{200.0f, 60.0f}));
}

} // namespace
