#include "screens/menu/MenuTestFixture.h"

#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/VaultUI.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class CreditsPanelTest : public MenuTest {};

TEST_F(CreditsPanelTest, TwoRecordsWithoutLinksThenFiveFontsWithSourceAndLicence) {
    const auto& credits = CreditsPanel::Credits();
    for (std::size_t i = 0; i < credits.size(); ++i) {
        EXPECT_FALSE(credits[i].Title.empty());
        EXPECT_FALSE(credits[i].Text.empty());
        if (i < 2) {
            EXPECT_TRUE(credits[i].Source.empty()) << credits[i].Title;
            EXPECT_TRUE(credits[i].License.empty()) << credits[i].Title;
        } else {
            EXPECT_EQ(credits[i].Source.rfind("https://", 0), 0u) << credits[i].Title;
            EXPECT_EQ(credits[i].License.rfind("https://", 0), 0u) << credits[i].Title;
            EXPECT_FALSE(credits[i].SourceLabel.empty());
            EXPECT_FALSE(credits[i].LicenseLabel.empty());
        }
    }
    const std::vector<std::string> fonts{"Rajdhani", "Bangers", "Oswald", "Noto Sans SC", "DejaVu"};
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_EQ(credits[i + 2].Title, fonts[i]);
    }
}

TEST_F(CreditsPanelTest, ARecordTakesItsHeadingTextAndGapsAndFortyFourMoreWithLinks) {
    VaultUI::Ensure();
    VaultTheme& theme = VaultUI::Theme();
    const float width = 820.0f - 84.0f;
    engine::gui::GUIStyle heading = theme.Heading();
    heading.fontSize = 22;
    heading.wordWrap = true;
    engine::gui::GUIStyle body = theme.Body();
    body.fontSize = 17;
    body.richText = false;
    body.wordWrap = true;
    float expected = 0.0f;
    for (const auto& credit : CreditsPanel::Credits()) {
        expected += LocalizedGUI::Height(heading, credit.Title, width) + 6.0f +
                    LocalizedGUI::Height(body, credit.Text, width) + 10.0f + 22.0f;
        expected += credit.Source.empty() ? 0.0f : 44.0f;
    }
    EXPECT_NEAR(CreditsPanel::ContentHeight(width, theme), expected, 0.01f);
}

TEST_F(CreditsPanelTest, ALinkHandsItsAddressToTheBrowser) {
    std::vector<std::string> opened;
    engine::Application::SetURLOpenerForTests([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    MainMenuUI& menu = OpenMenu();
    ClickText("Credits");
    ASSERT_TRUE(menu.CreditsOpen());
    Frame();
    EXPECT_NE(Drawn("Thank you to the creators whose work is included here."), nullptr);
    ClickText("Font source");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CreditsPanel::Credits()[2].Source);
    ClickText("Licence");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], CreditsPanel::Credits()[2].License);
    const auto backs = TextsReading("Back  [Esc]");
    ASSERT_FALSE(backs.empty());
    Click(Centre(backs.back()));
    EXPECT_FALSE(menu.CreditsOpen());
}

} // namespace
} // namespace velmora::test
