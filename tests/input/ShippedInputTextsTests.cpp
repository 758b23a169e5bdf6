// The shipped catalogs translate every text the input layer shows: slot labels, binding messages, key and pad
// button names and the controller hints.
#include "GameInputTestFixture.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The chosen language is shared state behind static calls, so it is reset on both sides of a test.
// Neither an earlier test's language nor the one set here reaches another test.
class ShippedInputTextsTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        GameLocalization::ResetRuntime();
    }
    void TearDown() override {
        // The reset runs before the base class tears down, the reverse of the order in SetUp.
        GameLocalization::ResetRuntime();
        GameInputTest::TearDown();
    }
};

// The English texts double as lookup keys, so a wording changed in the input layer has to be
// changed here and in the catalogs too.
const char* const ShownTexts[] = {"Rebinding cancelled.",
                                  "Default controls restored.",
                                  "Saved controls could not be read. Defaults restored.",
                                  "Unsupported input for this binding.",
                                  "Unbound",
                                  "Space",
                                  "Esc",
                                  "Up",
                                  "Down",
                                  "Left",
                                  "Right",
                                  "Wheel up",
                                  "Wheel down",
                                  "Arrows",
                                  "Numpad Enter",
                                  "Cross",
                                  "Circle",
                                  "Square",
                                  "Triangle",
                                  "Options",
                                  "Create",
                                  "Share",
                                  "Menu",
                                  "View",
                                  "Plus",
                                  "Minus",
                                  "South",
                                  "East",
                                  "West",
                                  "North",
                                  "Start",
                                  "Select",
                                  "D-pad",
                                  "D-pad up",
                                  "D-pad down",
                                  "D-pad left",
                                  "D-pad right",
                                  "Back",
                                  "Navigate",
                                  "Scroll"};

TEST_F(ShippedInputTextsTest, EverySlotLabelMessageAndButtonNameIsTranslated) {
    for (const char* language : {"de", "ru", "zh-Hans"}) {
        SCOPED_TRACE(language);
        GameLocalization::SetLanguage(language);
        // The list is copied for each language because the slot texts are appended to it below.
        std::vector<std::string> texts(std::begin(ShownTexts), std::end(ShownTexts));
        // Slot labels are read from the live bindings, so a new slot is tested without touching
        // the list above.
        for (const GameInput::BindingSlot& slot : GameInput::Bindings()) {
            texts.push_back(slot.Label);
            // The message is built from the label, for example "Jump / Hover updated.", and must
            // be translated as a whole.
            texts.push_back(slot.Label + " updated.");
        }
        for (const std::string& english : texts) {
            const std::string shown = GameLocalization::Text(english);
            // A text without a translation comes back in English. A translation spelt exactly like
            // the English fails as well, so such a word cannot be listed here.
            EXPECT_NE(shown, english) << english;
            // Russian and Chinese must also show their own script, which catches an entry that
            // differs from English but belongs to another language. German has no script of its
            // own to look for, so it gets the comparison alone.
            if (std::string(language) == "ru") {
                EXPECT_TRUE(LocalizationFonts::ContainsCyrillic(shown)) << shown;
            } else if (std::string(language) == "zh-Hans") {
                EXPECT_TRUE(LocalizationFonts::ContainsChinese(shown)) << shown;
            }
        }
    }
}

// These texts are composed, and the exact results show that both the frame and the label inside it
// are translated.
TEST_F(ShippedInputTextsTest, MessagesAndCaptionsFillTheirTranslatedLabels) {
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(GameLocalization::Text("Jump / Hover updated."), "Springen / Schweben aktualisiert.");
    // The parts on the two sides of the dot are translated one by one and the dot stays between
    // them.
    EXPECT_EQ(GameLocalization::Text("Move · Up"), "Bewegen · Hoch");
    EXPECT_EQ(GameLocalization::Text("Hold · Open skill tree"), "Halten · Fertigkeitenbaum öffnen");
    GameLocalization::SetLanguage("zh-Hans");
    // In Chinese the words for "updated" come before the label. The label therefore has to be
    // placed into a translated pattern; adding a translated ending would give the wrong order.
    EXPECT_EQ(GameLocalization::Text("Interact / Deposit updated."), "已更新：互动 / 存入");
}

} // namespace
} // namespace velmora::test
