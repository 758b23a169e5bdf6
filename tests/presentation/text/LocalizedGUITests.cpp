#include "presentation/text/LocalizationTestSupport.h"

#include "presentation/text/LocalizedGUI.h"

#include <string>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::gui::GUIContent;
using engine::gui::GuiDrawnKind;
using engine::gui::GUIStyle;

constexpr const char* LongGerman = "Königliche Umhängetasche";

class LocalizedGUITest : public LocalizationTest {
protected:
    GUIStyle Style(int size) {
        GUIStyle style;
        style.font = LoadFont("UI/Fonts/DejaVuSans");
        style.fontSize = size;
        return style;
    }

    // The one-line width of `text` in `style`, padding included.
    static float Width(const GUIStyle& style, const std::string& text) {
        return LocalizationFonts::Style(style, text)->CalcSize(GUIContent(text)).x;
    }

    // The font size `text` is drawn at by a fitted label in `rect`.
    float DrawnSize(const Rect& rect, const std::string& text, const GUIStyle& style) {
        Paint([&] { LocalizedGUI::Label(rect, GUIContent(text), style); });
        const auto texts = Painted(GuiDrawnKind::Text);
        return texts.empty() ? -1.0f : texts.front().fontSize;
    }
};

struct FitCase {
    const char* what;
    const char* language;
    int fontSize;
    /// The rectangle's width as a share of the text's measured width.
    float widthShare;
    float height;
    bool wordWrap;
    float expectedSize;
};

TEST_F(LocalizedGUITest, LongTranslationsShrinkToFitDownToTwelvePoints) {
    const FitCase cases[] = {
        {"twice the width", "de", 30, 0.5f, 40.0f, false, 15.0f},
        {"four times the width overflows at 12", "de", 30, 0.25f, 40.0f, false, 12.0f},
        {"a text that fits", "de", 30, 1.0f, 40.0f, false, 30.0f},
        {"12 points never shrink", "de", 12, 0.5f, 40.0f, false, 12.0f},
        {"English never shrinks", "en", 30, 0.5f, 40.0f, false, 30.0f},
        {"a wrapping label 1.7 sizes tall wraps", "de", 20, 0.5f, 34.0f, true, 20.0f},
        {"a wrapping label under 1.7 sizes tall shrinks", "de", 20, 0.5f, 33.0f, true, 12.0f},
        {"a wrapping label shrinks by the same rule", "de", 30, 0.5f, 50.0f, true, 15.0f},
    };
    for (const FitCase& c : cases) {
        GameLocalization::SetLanguage(c.language);
        GUIStyle style = Style(c.fontSize);
        style.wordWrap = c.wordWrap;
        const Rect rect{10.0f, 10.0f, Width(style, LongGerman) * c.widthShare, c.height};
        EXPECT_EQ(DrawnSize(rect, LongGerman, style), c.expectedSize) << c.what;
        EXPECT_EQ(LocalizedGUI::Fit(rect, LongGerman, style)->fontSize, static_cast<int>(c.expectedSize)) << c.what;
    }
}

TEST_F(LocalizedGUITest, LabelsAndButtonsDrawTheTranslationInAFontForItsScript) {
    GameLocalization::SetLanguage("ru");
    const GUIStyle style = Style(20);
    Paint([&] {
        LocalizedGUI::Label(Rect{0.0f, 0.0f, 400.0f, 30.0f}, "Learned", style);
        LocalizedGUI::Button(Rect{0.0f, 40.0f, 400.0f, 30.0f}, std::string("Empty slot"), style);
    });
    const auto texts = Painted(GuiDrawnKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Изучено");
    EXPECT_EQ(texts[0].font, "Oswald-Regular");
    EXPECT_EQ(texts[1].text, "Пустая ячейка");
}

TEST_F(LocalizedGUITest, AButtonIsPressedByAClickInsideItsRectangle) {
    GameLocalization::SetLanguage("de");
    const GUIStyle style = Style(30);
    const Rect rect{100.0f, 100.0f, 120.0f, 40.0f};
    int presses = 0;
    const auto draw = [&] { presses += LocalizedGUI::Button(rect, std::string(LongGerman), style) ? 1 : 0; };
    Pass(engine::gui::Event::MouseDown({150.0f, 120.0f}, 0), draw);
    Pass(engine::gui::Event::MouseUp({160.0f, 125.0f}, 0), draw);
    EXPECT_EQ(presses, 1);
    Pass(engine::gui::Event::MouseDown({300.0f, 120.0f}, 0), draw);
    Pass(engine::gui::Event::MouseUp({300.0f, 125.0f}, 0), draw);
    EXPECT_EQ(presses, 1);
}

TEST_F(LocalizedGUITest, ContentTranslatesTextAndTooltipAndMeasurementsAreNeverFitted) {
    GameLocalization::SetLanguage("de");
    const GUIContent content = LocalizedGUI::Content("Learned", "Empty slot");
    EXPECT_EQ(content.text, "Erlernt");
    EXPECT_EQ(content.tooltip, "Leerer Platz");
    const GUIStyle style = Style(30);
    EXPECT_EQ(LocalizedGUI::Size(style, "Royal Satchel").x, Width(style, LongGerman));
    EXPECT_EQ(LocalizedGUI::Height(style, "Royal Satchel", 1000.0f), style.CalcHeight(GUIContent(LongGerman), 1000.0f));
}

TEST_F(LocalizedGUITest, AFittedStyleOutlivesTheCacheBeingEmptied) {
    GameLocalization::SetLanguage("de");
    const GUIStyle style = Style(30);
    const float width = Width(style, LongGerman);
    const auto held = LocalizedGUI::Fit(Rect{0.0f, 0.0f, width * 0.5f, 40.0f}, LongGerman, style);
    std::vector<GUIStyle> others(LocalizedGUI::FittedCacheCapacity + 1, style);
    for (const GUIStyle& other : others) {
        (void)LocalizedGUI::Fit(Rect{0.0f, 0.0f, width * 0.5f, 40.0f}, LongGerman, other);
    }
    EXPECT_EQ(held->fontSize, 15);
}

} // namespace
} // namespace velmora::test
