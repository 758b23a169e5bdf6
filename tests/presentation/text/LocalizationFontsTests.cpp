#include "presentation/text/LocalizationTestSupport.h"

#include "engine/gui/text/Font.h"

#include <string>

namespace velmora::test {
namespace {

using engine::gui::Font;
using engine::gui::FontStyle;
using engine::gui::GUIStyle;

class LocalizationFontsTest : public LocalizationTest {};

struct ScriptCase {
    const char* text;
    bool cyrillic;
    bool chinese;
};

TEST_F(LocalizationFontsTest, ScriptsAreFoundByTheirCharacterRanges) {
    const ScriptCase cases[] = {
        {"Hello 42", false, false}, {"Привет", true, false},   {"\u0400", true, false}, {"\u04FF", true, false},
        {"\u0500", false, false},   {"金库", false, true},     {"\u3400", false, true}, {"\u33FF", false, false},
        {"\u9FFF", false, true},    {"\uF900", false, true},   {"\uFAFF", false, true}, {"\uFB00", false, false},
        {"かな", false, false},     {"Gold и 金", true, true}, {"", false, false},
    };
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(LocalizationFonts::ContainsCyrillic(c.text), c.cyrillic) << c.text;
        EXPECT_EQ(LocalizationFonts::ContainsChinese(c.text), c.chinese) << c.text;
    }
}

struct FontCase {
    const char* language;
    const char* baseFont;
    FontStyle weight;
    const char* text;
    const char* expected;
};

TEST_F(LocalizationFontsTest, TheFontForATextFollowsItsScriptAndTheLanguage) {
    const FontCase cases[] = {
        {"zh-Hans", "UI/Fonts/DejaVuSans", FontStyle::Normal, "Score 42", "NotoSansSC-Regular"},
        {"zh-Hans", "UI/Fonts/DejaVuSans", FontStyle::Normal, "Счёт 42", "Oswald-Regular"},
        {"de", "UI/Fonts/DejaVuSans", FontStyle::Normal, "金币", "NotoSansSC-Regular"},
        {"de", "UI/Fonts/DejaVuSans", FontStyle::Normal, "Münzen", "DejaVuSans"},
        {"ru", "UI/Fonts/DejaVuSans", FontStyle::Normal, "Score", "Oswald-Regular"},
        {"en", "UI/Fonts/DejaVuSans", FontStyle::Bold, "Счёт", "Oswald-Bold"},
        {"en", "UI/Fonts/DejaVuSans", FontStyle::BoldAndItalic, "金币", "NotoSansSC-Bold"},
        {"en", "UI/Fonts/Rajdhani-Bold", FontStyle::Normal, "Счёт", "Oswald-Bold"},
        {"en", "UI/Fonts/Rajdhani-SemiBold", FontStyle::Normal, "Счёт", "Oswald-Bold"},
        {"en", "UI/Fonts/Bangers-Regular", FontStyle::Normal, "金币", "NotoSansSC-Bold"},
        {"en", "UI/Fonts/DejaVuSans", FontStyle::Normal, "Score", "DejaVuSans"},
    };
    for (const FontCase& c : cases) {
        GameLocalization::SetLanguage(c.language);
        const std::shared_ptr<Font> font = LocalizationFonts::ForText(LoadFont(c.baseFont), c.text, c.weight);
        ASSERT_NE(font, nullptr) << c.text;
        EXPECT_EQ(font->Name(), c.expected) << c.language << " " << c.text;
    }
}

TEST_F(LocalizationFontsTest, ABoldNamedFontGetsTheBoldSubstituteInANormalWeightClone) {
    GUIStyle base;
    base.font = LoadFont("UI/Fonts/Rajdhani-Bold");
    base.fontSize = 22;
    base.fontStyle = FontStyle::Bold;
    base.wordWrap = true;
    const auto clone = LocalizationFonts::Style(base, "Привет");
    ASSERT_NE(clone.get(), &base);
    EXPECT_EQ(clone->font->Name(), "Oswald-Bold");
    EXPECT_EQ(clone->fontStyle, FontStyle::Normal);
    EXPECT_EQ(clone->fontSize, 22);
    EXPECT_TRUE(clone->wordWrap);

    base.fontStyle = FontStyle::BoldAndItalic;
    base.normal.textColor = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
    const auto again = LocalizationFonts::Style(base, "Привет");
    EXPECT_EQ(again.get(), clone.get()) << "one clone per style and font";
    EXPECT_EQ(again->fontStyle, FontStyle::Italic);
    EXPECT_EQ(again->normal.textColor, base.normal.textColor) << "changes to the base show at once";
}

TEST_F(LocalizationFontsTest, AStyleWithoutSubstituteIsTheBaseStyleItself) {
    GUIStyle base;
    base.font = LoadFont("UI/Fonts/Rajdhani-SemiBold");
    EXPECT_EQ(LocalizationFonts::Style(base, "Score").get(), &base);
    GUIStyle defaultFont;
    EXPECT_EQ(LocalizationFonts::Style(defaultFont, "Score").get(), &defaultFont);
}

TEST_F(LocalizationFontsTest, AClonedStyleOutlivesTheCacheBeingEmptied) {
    GUIStyle held;
    held.fontSize = 17;
    const auto clone = LocalizationFonts::Style(held, "Привет");
    std::vector<GUIStyle> others(LocalizationFonts::StyleCacheCapacity + 1);
    for (const GUIStyle& other : others) {
        (void)LocalizationFonts::Style(other, "Привет");
    }
    EXPECT_EQ(clone->fontSize, 17);
    EXPECT_EQ(clone->font->Name(), "Oswald-Regular");
}

} // namespace
} // namespace velmora::test
