// Walks the pause screen, its leave confirmation and its settings in German, Russian and Simplified Chinese and
// checks that each text fits the rectangle it is drawn in, with its margins.
#include "HudTestFixture.h"

#include "screens/support/TextFit.h"

namespace velmora::test {
namespace {

class HudTextFitTest : public HudTest, public ::testing::WithParamInterface<const char*> {
protected:
    static std::string T(const char* english) { return GameLocalization::Text(english); }
};

TEST_P(HudTextFitTest, ThePauseScreensFitTheirTexts) {
    GameLocalization::SetLanguage(GetParam());
    VelmoraHUD& display = OpenLevel();
    ExpectTextsFit("play");
    Tap("escape");
    ASSERT_TRUE(display.Screens().State().paused);
    ExpectTextsFit("pause");
    ClickText(T("Main menu"));
    ASSERT_TRUE(display.Screens().State().leaveConfirmation);
    ExpectTextsFit("leave confirmation");
    Tap("escape");
    Frame();
    ClickText(T("Settings"));
    ASSERT_TRUE(display.Screens().State().optionsOpen);
    ExpectTextsFit("pause settings");
}

INSTANTIATE_TEST_SUITE_P(Languages, HudTextFitTest, ::testing::Values("de", "ru", "zh-Hans"));

} // namespace
} // namespace velmora::test
