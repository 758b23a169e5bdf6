#include "GameInputTestFixture.h"

#include "input/InputPrompts.h"
#include "presentation/text/GameLocalization.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::ScriptedInput;

/// Prompt texts through small catalogs of the test's own, on the keyboard and on scripted pads.
class InputPromptsFormatTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        InputPrompts::ResetCaches();
        GameLocalization::ResetRuntime();
        Catalog("de", R"([{"en": "Left click to dig", "text": "Linksklick zum Graben"},)"
                      R"({"en": "Right-click to pin", "text": "Mit rechte Maustaste anheften"}])");
        Catalog("ru", R"([{"en": "Left click to dig", "text": "ЛКМ — копать, ЛКМК не трогать"},)"
                      R"({"en": "Press E to open", "text": "Нажмите E, чтобы открыть, ELEVATOR"}])");
        Catalog("zh-Hans", R"([{"en": "Press E to open", "text": "按E打开Eagle面板"},)"
                           R"({"en": "Left click to dig", "text": "鼠标左键挖掘"}])");
    }
    void TearDown() override {
        GameLocalization::ResetRuntime();
        engine::Resources::ClearGenerators();
        InputPrompts::ResetCaches();
        GameInputTest::TearDown();
    }
    static void Catalog(const std::string& language, const std::string& items) {
        const std::string document = R"({"id": ")" + language + R"(", "items": )" + items + "}";
        engine::Resources::RegisterGenerator<engine::TextAsset>("Localization/" + language, [language, document] {
            return std::make_shared<engine::TextAsset>(engine::TextAsset{language, document});
        });
    }
    static void UsePad(std::string_view layout) {
        engine::InputDevice& pad = ScriptedInput::ConnectGamepad(layout);
        TapButton(pad, "buttonNorth");
    }
};

struct FormatCase {
    const char* english;
    const char* keyboard;
    const char* xbox;
};

TEST_F(InputPromptsFormatTest, EnglishTokensBecomeTheLabelsOfTheDeviceInUse) {
    const FormatCase cases[] = {
        {"Hold {Primary} to dig", "Hold LMB to dig", "Hold RT to dig"},
        {"{secondary} to aim", "RMB to aim", "LT to aim"},
        {"[E] Open the final coin lid", "[E] Open the final coin lid", "[X] Open the final coin lid"},
        {"Press Space to hover", "Press Space to hover", "Press A to hover"},
        {"hold e to deposit", "hold E to deposit", "hold X to deposit"},
        {"[1] Hands", "[1] Hands", "[LB / RB] Hands"},
        {"{Tool2} Shovel", "2 Shovel", "LB / RB Shovel"},
        {"SHIFT+R learns the pin; shift  +  r again", "Shift + R learns the pin; Shift + R again",
         "D-pad down learns the pin; D-pad down again"},
        {"Equip with 2.", "Equip with 2.", "Equip with LB / RB."},
        {"Equip with I or the mouse wheel", "Equip with Wheel down / Wheel up", "Equip with LB / RB"},
        {"Use LMB or left-mouse, RMB or right mouse", "Use LMB or LMB, RMB or RMB", "Use RT or RT, LT or LT"},
        {"Slot {0}: RELMB", "Slot {0}: RELMB", "Slot {0}: RELMB"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(InputPrompts::FormatText(c.english), c.keyboard) << c.english;
    }
    UsePad("XboxGamepad");
    for (const FormatCase& c : cases) {
        EXPECT_EQ(InputPrompts::FormatText(c.english), c.xbox) << c.english;
    }
}

TEST_F(InputPromptsFormatTest, AFormattedTextFollowsEveryChangeOfBindingsDeviceAndLanguage) {
    const char* text = "Left click to dig";
    EXPECT_EQ(InputPrompts::FormatText("{Primary} digs"), "LMB digs");
    ASSERT_TRUE(GameInput::SetBinding(GameInput::FindBinding("Primary", false), "<Keyboard>/k", false));
    EXPECT_EQ(InputPrompts::FormatText("{Primary} digs"), "K digs");
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(InputPrompts::FormatText(text), "K zum Graben");
    UsePad("SwitchProController");
    EXPECT_EQ(InputPrompts::FormatText(text), "ZR zum Graben");
    GameLocalization::SetLanguage("en");
    EXPECT_EQ(InputPrompts::FormatText(text), text);
}

TEST_F(InputPromptsFormatTest, PressSpaceReadsPressCrossOnAPlayStationPad) {
    UsePad("DualSenseGamepad");
    EXPECT_EQ(InputPrompts::FormatText("Press Space to hover"), "Press Cross to hover");
}

TEST_F(InputPromptsFormatTest, GermanMouseWordsBecomeTheMouseLabels) {
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(InputPrompts::FormatText("Left click to dig"), "LMB zum Graben");
    EXPECT_EQ(InputPrompts::FormatText("Right-click to pin"), "Mit RMB anheften");
    UsePad("XboxGamepad");
    EXPECT_EQ(InputPrompts::FormatText("Left click to dig"), "RT zum Graben");
    EXPECT_EQ(InputPrompts::FormatText("Right-click to pin"), "Mit LT anheften");
}

TEST_F(InputPromptsFormatTest, RussianMouseWordsAndLoneKeyLettersBecomeTokens) {
    GameLocalization::SetLanguage("ru");
    EXPECT_EQ(InputPrompts::FormatText("Left click to dig"), "LMB — копать, ЛКМК не трогать");
    EXPECT_EQ(InputPrompts::FormatText("Press E to open"), "Нажмите [E], чтобы открыть, ELEVATOR");
    UsePad("XboxGamepad");
    EXPECT_EQ(InputPrompts::FormatText("Press E to open"), "Нажмите [X], чтобы открыть, ELEVATOR");
}

TEST_F(InputPromptsFormatTest, ChineseLoneKeyLettersAreBracketedButLettersInsideLatinWordsStay) {
    GameLocalization::SetLanguage("zh-Hans");
    EXPECT_EQ(InputPrompts::FormatText("Press E to open"), "按[E]打开Eagle面板");
    EXPECT_EQ(InputPrompts::FormatText("Left click to dig"), "LMB挖掘");
    UsePad("XboxGamepad");
    EXPECT_EQ(InputPrompts::FormatText("Press E to open"), "按[X]打开Eagle面板");
    EXPECT_EQ(InputPrompts::FormatText("Left click to dig"), "RT挖掘");
}

TEST_F(InputPromptsFormatTest, ActionCaptionsTakeTheTextAfterTheKey) {
    EXPECT_EQ(InputPrompts::GetActionCaption("[E]   Open the lid"), "Open the lid");
    EXPECT_EQ(InputPrompts::GetActionCaption("E  •  Open the final coin lid"), "Open the final coin lid");
    EXPECT_EQ(InputPrompts::GetActionCaption("HOLD E • Deposit coins"), "Hold · Deposit coins");
    EXPECT_EQ(InputPrompts::GetActionCaption("Q • Skills"), std::nullopt);
    EXPECT_EQ(InputPrompts::GetActionCaption("Deposit coins"), std::nullopt);
    EXPECT_EQ(InputPrompts::GetActionCaption(""), std::nullopt);
}

} // namespace
} // namespace velmora::test
