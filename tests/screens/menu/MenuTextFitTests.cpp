// Walks every screen of the main menu in German, Russian and Simplified Chinese and checks that each text fits the
// rectangle it is drawn in, with its margins.
#include "screens/menu/MenuTestFixture.h"
#include "screens/support/TextFit.h"

#include "run/SaveSlots.h"

#include "engine/io/File.h"
#include "engine/io/InvariantFormat.h"

#include <filesystem>
#include <string>

namespace velmora::test {
namespace {

using engine::gui::KeyCode;

class MenuTextFitTest : public MenuTest, public ::testing::WithParamInterface<const char*> {
protected:
    static std::string T(const char* english) { return GameLocalization::Text(english); }
};

TEST_P(MenuTextFitTest, EveryMenuScreenFitsItsTexts) {
    const auto path = SaveSlots::GamePath(LevelCatalog::Vault().get(), 1);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::File::WriteAllText(path, "{}"));
    GameLocalization::SetLanguage(GetParam());
    MainMenuUI& menu = OpenMenu();
    ExpectTextsFit("main menu");

    ClickText(MainMenuUI::SkillVersionLabel("vault-1.2") + "   ▾");
    ASSERT_TRUE(menu.RulesetDropdownOpen());
    ExpectTextsFit("skill-version dropdown");
    Back();

    menu.OpenSaveSlots();
    ExpectTextsFit("save slots");
    ClickText(T("Rename"));
    ASSERT_EQ(menu.RenameSlot(), 1);
    ExpectTextsFit("rename");
    Back();
    Back();

    ClickText(T("New Game"));
    ASSERT_TRUE(menu.ConfirmNewGameOpen());
    ExpectTextsFit("new-game confirmation");
    Back();

    ClickText(T("Credits"));
    ASSERT_TRUE(menu.CreditsOpen());
    ExpectTextsFit("credits");
    Back();

    ClickText(T("Leaderboards"));
    ASSERT_TRUE(menu.LeaderboardsOpen());
    ExpectTextsFit("leaderboards");
    Back();

    ClickText(T("Settings"));
    ASSERT_TRUE(menu.SettingsOpen());
    for (const char* tab : SettingsPanel::TabNames) {
        ClickText(T(tab));
        ExpectTextsFit(std::string("settings, ") + tab);
    }
    PresentationSettings::SetWindowMode(engine::FullScreenMode::Windowed);
    ClickText(T("Video"));
    PresentationSettings::PreviewResolution(engine::Vector2Int{1024, 768});
    ASSERT_TRUE(PresentationSettings::DisplayChangePending());
    ExpectTextsFit("resolution preview");
    EXPECT_NE(Drawn(T("Keep this resolution?")), nullptr);
    EXPECT_NE(Drawn(engine::Invariant::Format(T("{0} × {1}\nReverting in {2} seconds."), 1024, 768, 15)), nullptr);
    PresentationSettings::RevertResolution();
    Frame();
    ClickText(T("General"));
    ClickText(T("Controls"));
    ASSERT_TRUE(SettingsPanel::ControlsOpen());
    for (const char* device : {"Keyboard & mouse", "Controller"}) {
        ClickText(T(device));
        for (const char* category : {"Gameplay", "Menus & skill tree"}) {
            ClickText(T(category));
            ExpectTextsFit(std::string("controls, ") + device + ", " + category);
        }
    }
    ClickText(T("Reset all bindings"));
    ExpectTextsFit("reset bindings");
}

TEST_P(MenuTextFitTest, TheDeveloperModeMenuFitsItsTexts) {
    engine::Application::SetEditorForTests(true);
    GameLocalization::SetLanguage(GetParam());
    OpenMenu();
    ExpectTextsFit("developer main menu");
    engine::Application::SetEditorForTests(false);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuTextFitTest, ::testing::Values("de", "ru", "zh-Hans"));

} // namespace
} // namespace velmora::test
